/*
 * Turns one position of a chord block into the display strings of the chord info dialog. The
 * chord's name, spelling and formula come first, because the notes are spelled with the help of
 * the formula. Intervals are then counted from the lowest string that sounds the root, by the
 * library in standard tuning without capo and by hand otherwise. A last pass writes the six string
 * rows, with the mute word where nothing sounds.
 */
#include "chordpanel/chord_info.h"

#include "chord_symbol.h"
#include "fingering_source.h"
#include "intervals.h"

#include <QByteArray>

namespace {

constexpr int kHighestFret = 24;
constexpr int kMutedInterval = 120;
// Pitch classes of the open strings from low to high, with C as 0: E is 4, A is 9.
constexpr std::array<int, 6> kOpenNotes = {4, 9, 2, 7, 11, 4};
constexpr std::array<const char *, 6> kStringLabels = {"Low E", "A", "D", "G", "B", "High E"};

} // namespace

QString intervalName(int semitones) {
    return QString::fromLatin1(music::intervalName(semitones));
}

ChordInfo makeChordInfo(const QString &rootName, int root, const QString &typeName, const ChordVoicing &block,
                        int position, const voicing::Tuning &tuning, int capo) {
    // A position outside 0..7 falls back to the first one, so the array is not read out of bounds.
    const ChordPosition &p =
        block.positions[position >= 0 && position < 8 ? static_cast<std::size_t>(position) : 0];
    ChordInfo info;
    const QByteArray name = typeName.toLatin1();
    // The chord as its key spells it: "Bb Major", its tones Bb D F.
    const bool knownRoot = root >= 0 && root < 12;
    const std::string type = name.toStdString();
    info.chordName = (knownRoot ? QString::fromStdString(music::spelledRoot(root, type).text()) : rootName) +
                     QLatin1Char(' ') + typeName;
    info.position = QString::number(position + 1);
    info.positionCount = QString::number(GetAvailablePositions(&block));
    info.moveable = p.moveable == 1 ? QStringLiteral("Moveable") : QStringLiteral("Fixed");
    char alchemy[40] = {};
    GetAlchemy(name.constData(), alchemy);
    info.alchemy = QString::fromLatin1(alchemy);
    // GetAlchemy must have filled the buffer by now. An unknown root is spelled as if it were 0,
    // which keeps the lookup of notes possible.
    const std::array<music::SpelledNote, 12> notes = music::spelledChordNotes(knownRoot ? root : 0, type, alchemy);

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
        // 200 lies above kMutedInterval and so reads as mute, also for every string when no root
        // sounds. With the root at pitch 48, a string at 52 gives 4 and a lower one at 43 gives
        // -5.
        for (int s = 0; s < 6; ++s)
            halftones[s] = base < 0 || pitch[s] == 0 ? 200 : pitch[s] - base;
    }
    for (std::size_t i = 0; i < 6; ++i) {
        ChordInfoString &row = info.strings[i];
        row.label = standard ? QString::fromLatin1(kStringLabels[i])
                             : QString::fromStdString(tuning.spelledOpenNote(static_cast<int>(i)));
        const int fret = p.frets[i];
        const bool muted = fret > kHighestFret;
        row.fret = muted ? kMuteText : QString::number(fret);
        // Frets count from the capo, so it is added to the open note. In standard tuning, fret 3
        // on the A string is 9 + 3 = 12, pitch class 0, a C.
        const int note = music::pitchClass((standard ? kOpenNotes[i] : tuning.open[i] + capo) + fret);
        row.pitch = muted ? kMuteText : QString::fromStdString(notes[static_cast<std::size_t>(note)].text());
        const int h = halftones[i];
        row.halftones = h >= kMutedInterval ? kMuteText : QString::number(h);
        row.interval = h >= kMutedInterval ? kMuteText : intervalName(h);
    }
    return info;
}
