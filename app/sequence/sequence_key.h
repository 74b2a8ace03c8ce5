// A sequence's key and its chords' functions in it: the key the user set,
// kept in the file's extension block, or else the one estimated from the
// chords (music/keys.h says how).
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <vector>

#include "keys.h"
#include "tuning.h"

class AppState;
class CChord;
class CQuorDoc;
struct SequenceKey;

// What the thumbnails show under them, and the tuning that finds each
// chord's bass.
struct ChordFunctionOptions {
    std::optional<music::NumeralStyle> style; // none: nothing is shown
    std::array<int, 6> openNotes = voicing::kStandardOpenNotes;
    // The sequence's key when the caller has found it already (once for a
    // paint of many regions); none to find it from the document.
    std::optional<music::Key> key;
};

// The options the view flags and the tuning in force give.
ChordFunctionOptions chordFunctionOptions(const AppState &state);
// The style of a stored labels value (0 none, 1 Roman, 2 Nashville).
std::optional<music::NumeralStyle> numeralStyleOf(int labels);

// The chord as the key finder sees it: its root, its type's tones, the
// lowest note of its stored position and its pattern length. No tones for
// a root or type the catalogue does not know.
music::KeyChord keyChordOf(const CChord &chord,
                           const std::array<int, 6> &openNotes = voicing::kStandardOpenNotes);

// The key estimated from the chords; none for a sequence without chords.
std::optional<music::Key> estimatedKey(const CQuorDoc &doc);
// The key the user set, else the estimated one.
std::optional<music::Key> sequenceKey(const CQuorDoc &doc);

// Sets the key the file keeps, or none to leave it to the estimate. A key
// that is not a key (its tonic outside 0..11) is refused and nothing
// changes. Returns whether the key changed; the document is then marked
// modified.
bool setSequenceKey(CQuorDoc &doc, const std::optional<SequenceKey> &key);

// "Bb major" for a key, "" for none.
QString keyText(const std::optional<music::Key> &key);

// The functions of the chords first..last-1 in the sequence's key, as
// options.style writes them; empty texts without a style or a key.
std::vector<QString> chordFunctionTexts(const CQuorDoc &doc, const ChordFunctionOptions &options, int first,
                                        int last);
