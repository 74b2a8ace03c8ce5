// MusicXML scores and .mxl archives: any bytes either read into chords the
// program can use or are refused with a message; what reads writes out and
// reads back to the same chords.
#include <QBuffer>

#include <cstddef>
#include <cstdint>

#include "data/chord.h"
#include "data/quor_doc.h"
#include "fuzz_support.h"
#include "sequence/musicxml_export.h"
#include "sequence/musicxml_import.h"
#include "settings/app_state.h"
#include "settings/current_chord_store.h"
#include "settings/sequence_defaults_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    silenceQt();
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    MusicXmlSequence sequence;
    // The marker title shows that a refused read leaves the caller's sequence alone: both the
    // title and the empty chord list must come back as they went in.
    sequence.title = QStringLiteral("untouched");
    if (!readMusicXml(bytes, sequence)) {
        FUZZ_CHECK(sequence.title == QStringLiteral("untouched") && sequence.chords.empty());
        return 0;
    }
    FUZZ_CHECK(!sequence.chords.empty() && static_cast<int>(sequence.chords.size()) <= kMaxImportedChords);
    FUZZ_CHECK(sequence.speed >= 0 && sequence.speed <= 100);
    for (const auto &chord : sequence.chords) {
        FUZZ_CHECK(chord->position >= 0 && chord->position < ZV_POSITIONS);
        // The chosen position must hold a voicing; an invalid one passes only when the chord has
        // no available position at all.
        FUZZ_CHECK(chord->voicing.positions[chord->position].valid != 0 || GetAvailablePositions(&chord->voicing) == 0);
        FUZZ_CHECK(chord->patternLength >= 1 && chord->patternLength <= 64);
        FUZZ_CHECK(CurrentChordStore::rootNames().contains(chord->rootName));
        ChordVoicing block{};
        // GetChord is asked only whether it knows the type name, so any root will do and the
        // voicing it fills is dropped.
        FUZZ_CHECK(GetChord(0, chord->typeName.toLatin1().constData(), &block) != 0);
        for (int s = 0; s < ZV_STRINGS; ++s) {
            const int fret = chord->voicing.positions[chord->position].frets[s];
            // Values from 25 to 198 and above 210 fail the check.
            FUZZ_CHECK(fret <= 24 || (fret >= 199 && fret <= 210));
        }
    }
    // Written out, the chords read back as they are.
    static AppState state{QStringLiteral("/nonexistent")};
    CQuorDoc doc(state.sequenceDefaults().values());
    // The chords move into the document, so every later comparison has to use doc.chords and not
    // sequence.chords.
    doc.chords = std::move(sequence.chords);
    QByteArray xml;
    QBuffer buffer(&xml);
    buffer.open(QIODevice::WriteOnly);
    FUZZ_CHECK(writeMusicXml(doc, buffer, {}));
    MusicXmlSequence again;
    FUZZ_CHECK(readMusicXml(xml, again));
    // The sizes must agree before the loop, which indexes both lists with the same i.
    FUZZ_CHECK(again.chords.size() == doc.chords.size());
    for (std::size_t i = 0; i < doc.chords.size(); ++i) {
        // Only type and root names are compared; a difference in position or pattern would pass
        // here.
        FUZZ_CHECK(again.chords[i]->typeName == doc.chords[i]->typeName);
        FUZZ_CHECK(again.chords[i]->rootName == doc.chords[i]->rootName);
    }
    return 0;
}
