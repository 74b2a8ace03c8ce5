#include "chordpanel/chord_info.h"

#include "fingering_source.h"

#include <QByteArray>

namespace {

constexpr int kHighestFret = 24;
constexpr int kMutedInterval = 120;
constexpr std::array<int, 6> kOpenNotes = {4, 9, 2, 7, 11, 4};
constexpr std::array<const char *, 6> kStringLabels = {"Low E", "A", "D", "G", "B", "High E"};

constexpr std::array<const char *, 24> kIntervalNames = {
    "Tonic",
    "2b",
    "2",
    "3b",
    "3",
    "4",
    "4#/5b",
    "5",
    "5#/6b",
    "6",
    "6#/7b",
    "7",
    "Octave",
    "9b",
    "9",
    "9#/10b (3b)",
    "10 (3)",
    "11 (4)",
    "11#/12b (4#/5b)",
    "12 (5)",
    "13b (5#/6b)",
    "13 (6)",
    "13#/14b (6#/7b)",
    "14 (7)",
};

constexpr std::array<const char *, 12> kNoteNames = {"C",      "C#\\Db", "D",      "D#\\Eb", "E",      "F",
                                                     "F#\\Gb", "G",      "G#\\Ab", "A",      "A#\\Bb", "B"};

QString pitchName(int note) {
    return note >= 0 && note < 12 ? QString::fromLatin1(kNoteNames[static_cast<std::size_t>(note)])
                                  : QString();
}

} // namespace

QString intervalName(int semitones) {
    while (semitones < 0)
        semitones += 12;
    while (semitones > 23)
        semitones -= 12;
    return QString::fromLatin1(kIntervalNames[static_cast<std::size_t>(semitones)]);
}

ChordInfo makeChordInfo(const QString &rootName, int root, const QString &typeName, const ChordVoicing &block,
                        int position, const voicing::Tuning &tuning, int capo) {
    const ChordPosition &p =
        block.positions[position >= 0 && position < 8 ? static_cast<std::size_t>(position) : 0];
    ChordInfo info;
    info.chordName = rootName + QLatin1Char(' ') + typeName;
    info.position = QString::number(position + 1);
    info.positionCount = QString::number(GetAvailablePositions(&block));
    info.moveable = p.moveable == 1 ? QStringLiteral("Moveable") : QStringLiteral("Fixed");
    char alchemy[40] = {};
    const QByteArray name = typeName.toLatin1();
    GetAlchemy(name.constData(), alchemy);
    info.alchemy = QString::fromLatin1(alchemy);

    const bool standard = tuning.isStandard() && capo == 0;
    int halftones[6] = {};
    if (standard) {
        GetHalftoneIntervals(p, halftones, root);
    } else {
        // From the lowest string that sounds the root, as the library counts.
        unsigned char pitch[6] = {};
        const bool valid = voicing::soundingPitches(p, tuning, capo, pitch) != 0;
        int base = -1;
        for (int s = 0; s < 6 && valid && base < 0; ++s) {
            if (pitch[s] != 0 && pitch[s] % 12 == root)
                base = pitch[s];
        }
        for (int s = 0; s < 6; ++s)
            halftones[s] = base < 0 || pitch[s] == 0 ? 200 : pitch[s] - base;
    }
    for (std::size_t i = 0; i < 6; ++i) {
        ChordInfoString &row = info.strings[i];
        row.label = standard ? QString::fromLatin1(kStringLabels[i])
                             : QString::fromStdString(voicing::noteText(tuning.open[i]));
        const int fret = p.frets[i];
        const bool muted = fret > kHighestFret;
        row.fret = muted ? kMuteText : QString::number(fret);
        row.pitch = muted ? kMuteText : pitchName(((standard ? kOpenNotes[i] : tuning.open[i] + capo) + fret) % 12);
        const int h = halftones[i];
        row.halftones = h >= kMutedInterval ? kMuteText : QString::number(h);
        row.interval = h >= kMutedInterval ? kMuteText : intervalName(h);
    }
    return info;
}
