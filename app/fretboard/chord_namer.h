// Naming a shape found on the neck: which chords its sounding notes spell,
// best reading first. Plain C++ over the ZV_CHORD exports, with no Qt, so the
// command-line tool compiles the same file. The tone sets come from parsing
// the catalogue's own degree formulas (GetAlchemy) and, for the common chords
// the catalogue lacks (maj9, m(maj7), sus2, add11 ...), one table written in
// the same spelling beside that parser.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chord_symbol.h"
#include "intervals.h"
#include "tuning.h"
#include "zv_chord.h"

namespace chordnamer {

constexpr int kStrings = 6;
constexpr int kBoardFrets = 25;
// A string that does not sound.
constexpr int kMuted = -1;
// Open-string MIDI notes of standard tuning, low E first.
constexpr std::array<int, 6> kStandardOpenNotes = voicing::kStandardOpenNotes;

// One fret per string, string 0 = low E; kMuted where the string is silent.
using Shape = std::array<int, kStrings>;
// A free configuration's checked cells: string-major, fret 0 the open string.
using CheckedCells = std::array<std::array<std::int32_t, kBoardFrets>, kStrings>;

// On each string the highest checked fret sounds, as the finger nearest the
// bridge does on a guitar; an open string only when nothing else on it is
// checked. A string with no checked cell is muted.
Shape shapeOfCheckedCells(const CheckedCells &checked);

// Six values low E first: "x32010" (one character a string, "x" or "X" for
// muted), or six values split by commas or blanks for frets above 9
// ("x,10,12,12,11,x"). Frets run 0..24.
std::optional<Shape> parseShape(std::string_view text);

// "x 3 2 0 1 0": the shape as the tool and the dialog write it.
std::string shapeText(const Shape &shape);

// Semitones above the root of one degree as the formulas spell it.
using music::degreeSemitones;

struct Degree {
    std::string text; // as the formula spells it, e.g. "7b"
    int semitones = 0;
};

// One chord type as the namer reads it: a catalogue type, or one of the
// wider vocabulary that the chord panel does not list.
struct Formula {
    int typeIndex = 0; // catalogue index 0..45; -1 outside the catalogue
    // The catalogue name, or the usual symbol ("maj9", "m(maj7)") outside it.
    std::string name;
    std::vector<Degree> degrees;
    // Bit k set when the chord has the note k semitones above its root.
    std::uint16_t intervals = 0;
    // The tones a voicing may leave out: the perfect fifth of a chord with a
    // third, and the plain 9th and 11th under a higher extension (the 9th of
    // an 11th or 13th chord, the 11th of a 13th chord). The others name the
    // chord: its third, seventh, altered, added or top tones.
    std::uint16_t optional = 0;
    // Tones whose absence does not make a reading lack: the 11th of a 13th
    // chord, which players leave out.
    std::uint16_t unmissed = 0;
    // Whether the formula holds the perfect fifth ("5", 7 semitones).
    bool perfectFifth = false;
    // Interval bits of its third ("3", "3b"); 0 for a chord without one.
    std::uint16_t third = 0;
    // Degrees an inversion may have in the bass: the third, fifth and
    // seventh of any spelling.
    std::uint16_t inversionBass = 0;

    bool inCatalogue() const { return typeIndex >= 0; }
    std::uint16_t required() const { return static_cast<std::uint16_t>(intervals & ~optional); }
};

enum class ReadingKind {
    Exact,      // the notes are exactly the chord's tones
    NoFifth,    // all the chord's tones but its perfect fifth
    Omitted,    // all the tones that name the chord; the tones a voicing may leave out are missing
    OverBass,   // a chord of the notes above a bass that is not one of its tones: "C Major / F"
    WithExtras, // the tones that name the chord and notes it lacks
    Partial,    // every note is a chord tone, a tone that names the chord missing
};

// The reading's place in the order, best first (see ChordNamer::name).
enum class ReadingRank {
    RootInBass, // all the naming tones, no other note, the root lowest
    Inversion,  // the same with the third, fifth or seventh lowest
    OverBass,   // a chord over a foreign bass; ahead of a chord without a third
                // that spells the same notes from the bass
    OtherBass,  // all the naming tones, no other note, a 6th, 9th, 11th or 13th lowest
    WithExtras, // all the naming tones and other notes
    Partial,    // a tone that names the chord missing
};

struct Reading {
    int root = 0;    // note number 0..11, C = 0
    int formula = 0; // index into ChordNamer::formulas()
    int bass = 0;    // the lowest sounding note
    ReadingKind kind = ReadingKind::Exact;
    ReadingRank rank = ReadingRank::RootInBass;
    // Note bits (bit n = note n) of the chord tones not played, and of the
    // played notes the chord lacks (the foreign bass of an OverBass reading
    // is not extra: the reading names it).
    std::uint16_t missing = 0;
    std::uint16_t extra = 0;
};

// The wider vocabulary: the usual symbol and the degrees, spelled as the
// catalogue's formulas are ("1 , 3 , 5 , 7 , 9").
using music::VocabularyEntry;
using music::widerVocabulary;

class ChordNamer {
public:
    // Reads every catalogue type and its formula through ZV_CHORD, then the
    // wider vocabulary. Types whose tones repeat an earlier type's (the
    // "Triad:" entries repeat Major, Minor and Augmented) read as that
    // earlier type.
    ChordNamer();

    const std::vector<Formula> &formulas() const { return m_formulas; }

    // Every reading of the shape, best first by ReadingRank; within a rank
    // fewer missing and extra tones first, then one that keeps its third,
    // then a root in the bass, then the catalogue before the wider
    // vocabulary, each in its own order. A reading that lacks one of its
    // own tones (the 11th of a 13th chord aside) never comes before a whole
    // reading of the notes in root position or an inversion; when its own
    // root is not the bass it also comes after a whole chord over a foreign
    // bass. Its rank is then the one it was placed in. A reading's root
    // always sounds; one with extra notes keeps three chord tones or more,
    // more than its extras;
    // a chord over a foreign bass is one with a third whose tones are exactly
    // the notes above it. A shape with fewer than two different notes has no
    // reading.
    // openNotes: what each string sounds at fret 0 (another tuning, a capo).
    std::vector<Reading> name(const Shape &shape,
                              const std::array<int, kStrings> &openNotes = kStandardOpenNotes) const;

    // "C Major", "C Major / E" or "Cmaj9", with the note names given.
    std::string readingName(const Reading &reading, const std::array<std::string, 12> &noteNames) const;
    // "5 (G)" or "7b (A#), 9 (D)": the missing degrees with their notes; "" when none.
    std::string missingText(const Reading &reading, const std::array<std::string, 12> &noteNames) const;
    // "D, F#": the extra notes; "" when none.
    std::string extraText(const Reading &reading, const std::array<std::string, 12> &noteNames) const;
    // "not in the chord panel's list" for a type outside the catalogue, else "".
    std::string listNote(const Reading &reading) const;
    // The reading as one line: the name, then "  missing ...", "  extra ..."
    // and "  not in the chord panel's list".
    std::string readingLine(const Reading &reading, const std::array<std::string, 12> &noteNames) const;

private:
    void add(std::optional<Formula> formula);

    std::vector<Formula> m_formulas;
};

// The shared sharp spelling: "C", "C#", "D", ... "B".
const std::array<std::string, 12> &sharpNoteNames();

// The sounding MIDI pitch of each string, 0 for a muted one.
std::array<int, kStrings> shapePitches(const Shape &shape,
                                       const std::array<int, kStrings> &openNotes = kStandardOpenNotes);

// Index 0..7 of the valid position of block whose frets lie closest to the
// shape, each played fret raised by fretOffset (12 while the chord is shown
// an octave up): the sum over the strings of the fret distance, a string
// muted in one and played in the other costing more than any fret step. The
// lowest index wins a tie; 0 when no position is valid.
int closestPosition(const ChordVoicing &block, const Shape &shape, int fretOffset = 0);

} // namespace chordnamer
