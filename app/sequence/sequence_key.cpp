/*
 * Finds the key of a sequence and labels its chords by their function in that key. A valid key
 * stored in the document wins; otherwise the key is estimated from the chords' roots, tones and
 * pattern lengths on each call, and the estimate is not stored. Labels need the fingering and the
 * open strings as well, because they also take the bass note into account.
 */
#include "sequence/sequence_key.h"

#include <QHash>

#include <algorithm>

#include "chord_formula.h"
#include "data/chord.h"
#include "data/quor_doc.h"
#include "notes.h"
#include "settings/app_state.h"
#include "settings/tuning_store.h"
#include "settings/view_flags_store.h"

namespace {

// Played frets of the fingering table; higher values mark a muted string.
constexpr int kFirstMutedFret = 30;

music::Key toKey(const SequenceKey &key) {
    return {key.tonic, key.minor};
}

} // namespace

// Returns a default KeyChord when the root name or the chord type is unknown.
music::KeyChord keyChordOf(const CChord &chord, const std::array<int, 6> &openNotes) {
    music::KeyChord out;
    const int root = rootNumberOfName(chord.rootName);
    const QByteArray type = chord.typeName.toLatin1();
    const voicing::ChordFormula *formula = voicing::formulaOf(type.constData());
    if (root < 0 || formula == nullptr)
        return out;
    out.root = root;
    out.tones = formula->allowed;
    out.length = std::max(1, chord.patternLength);
    // The stored position is clamped so that a value out of range cannot index past the array.
    const ChordPosition &p =
        chord.voicing.positions[static_cast<std::size_t>(std::clamp(chord.position, 0, ZV_POSITIONS - 1))];
    // The bass is the lowest pitch, not the lowest string: with strings open at 40 and 45 fretted
    // at 7 and 0, the pitches are 47 and 45, so 45 is the bass. -1 means no string has sounded
    // yet.
    int lowest = -1;
    for (std::size_t s = 0; s < openNotes.size(); ++s) {
        if (p.frets[s] >= kFirstMutedFret)
            continue;
        const int pitch = openNotes[s] + p.frets[s];
        if (lowest < 0 || pitch < lowest)
            lowest = pitch;
    }
    out.bass = lowest < 0 ? -1 : music::pitchClass(lowest);
    return out;
}

std::optional<music::Key> estimatedKey(const CQuorDoc &doc) {
    // A sequence has few types and many chords: each type is looked up once.
    QHash<QString, std::uint16_t> tonesOfType;
    std::vector<music::KeyChord> chords;
    chords.reserve(doc.chords.size());
    for (const auto &chord : doc.chords) {
        auto tones = tonesOfType.find(chord->typeName);
        if (tones == tonesOfType.end()) {
            const QByteArray type = chord->typeName.toLatin1();
            const voicing::ChordFormula *formula = voicing::formulaOf(type.constData());
            // An unknown type is stored as 0 tones, so a failed lookup is not repeated either.
            tones = tonesOfType.insert(chord->typeName, formula != nullptr ? formula->allowed : 0);
        }
        const int root = rootNumberOfName(chord->rootName);
        music::KeyChord c;
        // A chord with an unknown root keeps its place in the list but brings no tones. The bass
        // is not filled in, so the estimate does not depend on the tuning.
        c.root = std::max(root, 0);
        c.tones = root < 0 ? 0 : *tones;
        c.length = std::max(1, chord->patternLength);
        chords.push_back(c);
    }
    return music::estimateKey(chords);
}

// A stored key that music::isKey rejects is passed over as if none were set.
std::optional<music::Key> sequenceKey(const CQuorDoc &doc) {
    if (doc.extension.key && music::isKey(toKey(*doc.extension.key)))
        return toKey(*doc.extension.key);
    return estimatedKey(doc);
}

// Returns whether the document changed. An empty key removes the stored one, and setting the same
// key again does not mark the document modified.
bool setSequenceKey(CQuorDoc &doc, const std::optional<SequenceKey> &key) {
    if (key && !music::isKey(toKey(*key)))
        return false;
    if (doc.extension.key == key)
        return false;
    doc.extension.key = key;
    doc.setModified();
    return true;
}

QString keyText(const std::optional<music::Key> &key) {
    return key ? QString::fromStdString(music::keyName(*key)) : QString();
}

// The range is first up to but not including last, cut to the chords there are: with 10 chords, 8
// to 12 gives two texts, chord 8 at index 0. Without a style or a key the texts keep that count
// but stay empty.
std::vector<QString> chordFunctionTexts(const CQuorDoc &doc, const ChordFunctionOptions &options, int first,
                                        int last) {
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(doc.chords.size()));
    std::vector<QString> texts(static_cast<std::size_t>(std::max(0, last - first)));
    if (!options.style)
        return texts;
    // Settled once from the whole sequence, so a chord's label does not depend on the range asked
    // for.
    const std::optional<music::Key> key = options.key ? options.key : sequenceKey(doc);
    if (!key)
        return texts;
    for (int i = first; i < last; ++i) {
        const music::KeyChord chord = keyChordOf(*doc.chords[static_cast<std::size_t>(i)], options.openNotes);
        texts[static_cast<std::size_t>(i - first)] =
            QString::fromStdString(music::chordFunction(*key, chord, *options.style));
    }
    return texts;
}

// Any other number gives no style, which leaves the labels blank.
std::optional<music::NumeralStyle> numeralStyleOf(int labels) {
    switch (labels) {
    case static_cast<int>(ChordFunctionLabels::RomanNumerals):
        return music::NumeralStyle::Roman;
    case static_cast<int>(ChordFunctionLabels::NashvilleNumbers):
        return music::NumeralStyle::Nashville;
    default:
        return std::nullopt;
    }
}

// The key is left empty so that chordFunctionTexts falls back to the document's own.
ChordFunctionOptions chordFunctionOptions(const AppState &state) {
    return {numeralStyleOf(static_cast<int>(state.view().chordFunctions())), state.tuning().openNotes(), std::nullopt};
}
