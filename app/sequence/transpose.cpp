#include "sequence/transpose.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "data/chord.h"
#include "data/quor_doc.h"
#include "fingering_source.h"
#include "notes.h"
#include "voicing_search.h"
#include "sequence/sequence_editing.h"

int rootOfName(const QString &rootName) {
    const QByteArray name = rootName.toUtf8();
    return music::pitchClassOfStoredName(std::string_view(name.constData(), static_cast<std::size_t>(name.size())))
        .value_or(-1);
}

namespace {

constexpr int kLastFret = 24;
// A moved shape's lowest note goes from the 1st fret to here: twelve places.
constexpr int kLastShapeFret = 12;

bool sounds(std::uint8_t fret) {
    return fret <= kLastFret;
}

bool withOpenStrings(const ChordPosition &p) {
    return std::any_of(std::begin(p.frets), std::end(p.frets), [](std::uint8_t f) { return f == 0; });
}

// The frets of p with every played one moved by frets; false when the
// shape leaves its octave of the neck: its lowest note on the 1st to the
// 12th fret, nothing past the end of the neck above the capo. A moved
// shape stays a fretted shape, and twelve half steps up bring it back to
// its frets; only toNut lets it come down onto the nut.
bool movedFrets(const ChordPosition &p, int frets, int capo, bool toNut, std::uint8_t out[ZV_STRINGS]) {
    int lowest = kLastFret;
    for (int s = 0; s < ZV_STRINGS; ++s) {
        if (!sounds(p.frets[s])) {
            out[s] = p.frets[s];
            continue;
        }
        const int fret = p.frets[s] + frets;
        if (fret < (toNut ? 0 : 1) || fret > kLastFret - capo)
            return false;
        lowest = std::min(lowest, fret);
        out[s] = static_cast<std::uint8_t>(fret);
    }
    return lowest <= kLastShapeFret;
}

bool sameFrets(const ChordPosition &p, const std::uint8_t frets[ZV_STRINGS]) {
    for (int s = 0; s < ZV_STRINGS; ++s) {
        if (sounds(p.frets[s]) != sounds(frets[s]) || (sounds(frets[s]) && p.frets[s] != frets[s]))
            return false;
    }
    return true;
}

// The index of the block's position with these frets, -1 when none.
int positionWithFrets(const ChordVoicing &block, const std::uint8_t frets[ZV_STRINGS]) {
    for (int i = 0; i < ZV_POSITIONS; ++i) {
        if (block.positions[i].valid != 0 && sameFrets(block.positions[i], frets))
            return i;
    }
    return -1;
}

// The lowest pressed fret, 0 with none pressed.
int handFret(const ChordPosition &p) {
    int low = 0;
    for (int s = 0; s < ZV_STRINGS; ++s) {
        if (p.frets[s] >= 1 && p.frets[s] <= kLastFret && (low == 0 || p.frets[s] < low))
            low = p.frets[s];
    }
    return low;
}

// The valid position (open ones only, when asked) whose bass lies nearest
// target, of those the one whose hand lies nearest hand; -1 when there is
// none.
int nearestByBass(const ChordVoicing &block, int target, int hand, bool openOnly, const voicing::Tuning &tuning,
                  int capo) {
    int best = -1;
    int bestDistance = 0;
    for (int i = 0; i < ZV_POSITIONS; ++i) {
        const ChordPosition &p = block.positions[i];
        const int bass = soundingBass(p, tuning, capo);
        if (bass < 0 || (openOnly && !withOpenStrings(p)))
            continue;
        const int distance = std::abs(bass - target) * 100 + std::abs(handFret(p) - hand);
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

int soundingBass(const ChordPosition &position, const voicing::Tuning &tuning, int capo) {
    unsigned char pitch[ZV_STRINGS] = {};
    if (position.valid == 0 || voicing::soundingPitches(position, tuning, capo, pitch) == 0)
        return -1;
    int lowest = -1;
    for (int s = 0; s < ZV_STRINGS; ++s) {
        if (sounds(position.frets[s]) && (lowest < 0 || pitch[s] < lowest))
            lowest = pitch[s];
    }
    return lowest;
}

int transposedPosition(const ChordPosition &old, int semitones, ChordVoicing &block, const voicing::Tuning &tuning,
                       int capo) {
    const int oldBass = soundingBass(old, tuning, capo);
    if (oldBass < 0) {
        const int i = nearestByBass(block, 0, 0, false, tuning, capo);
        return i >= 0 ? i : 0;
    }
    const int target = oldBass + semitones;
    const int hand = std::max(handFret(old) + semitones, 0);
    if (withOpenStrings(old)) {
        if (const int i = nearestByBass(block, target, hand, true, tuning, capo); i >= 0)
            return i;
    }
    // The same hand: moved by the interval, else by it an octave the other
    // way, the block's own first. Down to the nut only where the block has
    // that open chord: the way back of a chord moved up whole. An open
    // chord without an open twin moves up whole, the barre taking the nut's
    // place.
    const int otherWay = semitones > 0 ? semitones - 12 : semitones + 12;
    std::uint8_t moved[2][ZV_STRINGS];
    std::uint8_t toNut[ZV_STRINGS];
    const bool fits[2] = {movedFrets(old, semitones, capo, false, moved[0]),
                          movedFrets(old, otherWay, capo, false, moved[1])};
    if (const int i = fits[0] ? positionWithFrets(block, moved[0]) : -1; i >= 0)
        return i;
    if (const int i = movedFrets(old, semitones, capo, true, toNut) ? positionWithFrets(block, toNut) : -1; i >= 0)
        return i;
    if (const int i = fits[1] ? positionWithFrets(block, moved[1]) : -1; i >= 0)
        return i;
    for (int k = 0; k < 2; ++k) {
        if (!fits[k])
            continue;
        // Not among the block's own: it takes the first free record, or
        // the place of the one whose bass lies nearest its own. A shape
        // keeps its fingers; an open chord moved up whole takes new ones,
        // and stays out where no hand can take it.
        std::array<std::uint8_t, ZV_STRINGS> frets, fingers;
        std::copy(moved[k], moved[k] + ZV_STRINGS, frets.begin());
        std::copy(std::begin(old.fingers), std::end(old.fingers), fingers.begin());
        if (withOpenStrings(old) && !voicing::assignFingers(frets, fingers, voicing::Reach::Stretched))
            continue;
        int slot = GetAvailablePositions(&block);
        if (slot >= ZV_POSITIONS)
            slot = std::max(nearestByBass(block, target, hand, false, tuning, capo), 0);
        ChordPosition &p = block.positions[slot];
        std::copy(frets.begin(), frets.end(), p.frets);
        std::copy(fingers.begin(), fingers.end(), p.fingers);
        p.valid = 1;
        p.moveable = 1; // no open string sounds: the shape slides
        return slot;
    }
    const int i = nearestByBass(block, target, hand, false, tuning, capo);
    return i >= 0 ? i : 0;
}

namespace {

// The new roots' blocks, each computed once: a long sequence in another
// tuning asks the engine for the same few chords again and again.
class BlockCache {
public:
    BlockCache(const voicing::Tuning &tuning, int capo) : m_tuning(tuning), m_capo(capo) {}

    // The block of root and type, or nullptr for a type outside the
    // catalogue or a chord without fingerings.
    const ChordVoicing *find(int root, const QByteArray &typeName) {
        auto [at, added] = m_blocks.try_emplace({root, typeName});
        Entry &e = at->second;
        if (added) {
            std::memset(&e.block, 0, sizeof e.block);
            e.known = voicing::fingeringsFor(root, typeName.constData(), m_tuning, m_capo, &e.block) != 0 &&
                      GetAvailablePositions(&e.block) > 0;
        }
        return e.known ? &e.block : nullptr;
    }

private:
    struct Entry {
        ChordVoicing block;
        bool known = false;
    };
    const voicing::Tuning &m_tuning;
    int m_capo;
    std::map<std::pair<int, QByteArray>, Entry> m_blocks;
};

bool transposeWith(CChord &chord, int semitones, const voicing::Tuning &tuning, int capo, BlockCache &blocks) {
    if (semitones == 0 || std::abs(semitones) > kMaxTransposeSemitones)
        return false;
    const int root = rootOfName(chord.rootName);
    if (root < 0)
        return false;
    const int newRoot = ((root + semitones) % 12 + 12) % 12;
    const ChordVoicing *fresh = blocks.find(newRoot, chord.typeName.toLatin1());
    if (fresh == nullptr)
        return false;
    // Written over the chord's own as the library writes a block: an empty
    // record keeps its other bytes.
    ChordVoicing block = chord.voicing;
    for (int i = 0; i < ZV_POSITIONS; ++i) {
        ChordPosition &p = block.positions[i];
        if (fresh->positions[i].valid != 0) {
            p = fresh->positions[i];
        } else {
            std::memset(p.frets, 0, sizeof p.frets);
            std::memset(p.fingers, 0, sizeof p.fingers);
            p.valid = 0;
        }
    }

    const int oldPosition = std::clamp(static_cast<int>(chord.position), 0, ZV_POSITIONS - 1);
    const ChordPosition &old = chord.voicing.positions[oldPosition];
    const int position = transposedPosition(old, semitones, block, tuning, capo);
    chord.voicing = block;
    chord.position = position;
    chord.rootName = QString::fromLatin1(music::storedNoteName(newRoot));
    if (block.positions[position].moveable == 0)
        chord.octaveShift = 0;
    return true;
}

} // namespace

bool transposeChord(CChord &chord, int semitones, const voicing::Tuning &tuning, int capo) {
    BlockCache blocks(tuning, capo);
    return transposeWith(chord, semitones, tuning, capo, blocks);
}

TransposeResult transposeSequence(CQuorDoc &doc, int semitones, bool selectedOnly, const voicing::Tuning &tuning,
                                  int capo) {
    TransposeResult result;
    BlockCache blocks(tuning, capo);
    const int count = static_cast<int>(doc.chords.size());
    const ChordRange selection = selectedRange(doc);
    for (int i = 0; i < count; ++i) {
        if (selectedOnly && !selection.contains(i))
            continue;
        if (transposeWith(*doc.chords[static_cast<std::size_t>(i)], semitones, tuning, capo, blocks))
            ++result.transposed;
        else
            ++result.skipped;
    }
    if (result.transposed > 0)
        doc.setModified();
    return result;
}
