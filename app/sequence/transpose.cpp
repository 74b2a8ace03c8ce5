#include "sequence/transpose.h"

#include <algorithm>
#include <cstdlib>

#include "data/chord.h"
#include "data/quor_doc.h"
#include "fingering_source.h"
#include "notes.h"
#include "sequence/sequence_editing.h"

int rootOfName(const QString &rootName) {
    const QByteArray name = rootName.toUtf8();
    return music::pitchClassOfStoredName(std::string_view(name.constData(), static_cast<std::size_t>(name.size())))
        .value_or(-1);
}

int neckFret(const ChordPosition &position) {
    if (position.valid == 0)
        return -1;
    int low = 99;
    for (int s = 0; s < ZV_STRINGS; ++s) {
        if (position.frets[s] <= 24)
            low = std::min(low, static_cast<int>(position.frets[s]));
    }
    return low == 99 ? 0 : low;
}

int nearestPosition(const ChordVoicing &block, int fret) {
    int best = 0;
    int bestDistance = 1000;
    for (int i = 0; i < ZV_POSITIONS; ++i) {
        const int at = neckFret(block.positions[i]);
        if (at < 0)
            continue;
        const int distance = std::abs(at - fret);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

bool transposeChord(CChord &chord, int semitones, const voicing::Tuning &tuning, int capo) {
    if (semitones == 0 || std::abs(semitones) > kMaxTransposeSemitones)
        return false;
    const int root = rootOfName(chord.rootName);
    if (root < 0)
        return false;
    const int newRoot = ((root + semitones) % 12 + 12) % 12;
    const QByteArray typeName = chord.typeName.toLatin1();
    ChordVoicing block = chord.voicing; // keeps the bytes GetChord leaves alone
    if (voicing::fingeringsFor(newRoot, typeName.constData(), tuning, capo, &block) == 0 ||
        GetAvailablePositions(&block) == 0)
        return false;

    const int oldPosition = std::clamp(static_cast<int>(chord.position), 0, ZV_POSITIONS - 1);
    const ChordPosition &old = chord.voicing.positions[oldPosition];
    const int position = nearestPosition(block, std::max(neckFret(old), 0));
    chord.voicing = block;
    chord.position = position;
    chord.rootName = QString::fromLatin1(music::storedNoteName(newRoot));
    if (block.positions[position].moveable == 0)
        chord.octaveShift = 0;
    return true;
}

TransposeResult transposeSequence(CQuorDoc &doc, int semitones, bool selectedOnly, const voicing::Tuning &tuning,
                                  int capo) {
    TransposeResult result;
    const int count = static_cast<int>(doc.chords.size());
    const ChordRange selection = selectedRange(doc);
    for (int i = 0; i < count; ++i) {
        if (selectedOnly && !selection.contains(i))
            continue;
        if (transposeChord(*doc.chords[static_cast<std::size_t>(i)], semitones, tuning, capo))
            ++result.transposed;
        else
            ++result.skipped;
    }
    if (result.transposed > 0)
        doc.setModified();
    return result;
}
