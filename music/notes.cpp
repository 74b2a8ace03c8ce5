/*
 * Maps pitch classes to note names and back, in sharps, in flats, and in the stored form that
 * joins both spellings with a backslash. readNoteName parses the start of a text and reports how
 * many bytes it used, so callers can go on from there. SpelledNote keeps a letter and its
 * accidentals apart, which lets one pitch have several spellings; keyTonic picks one by the key's
 * flat or sharp side.
 */
#include "notes.h"

namespace music {
namespace {

constexpr std::array<std::string_view, kPitchClasses> kSharpNames = {"C",  "C#", "D",  "D#", "E",  "F",
                                                                     "F#", "G",  "G#", "A",  "A#", "B"};
constexpr std::array<std::string_view, kPitchClasses> kFlatNames = {"C",  "Db", "D",  "Eb", "E",  "F",
                                                                    "Gb", "G",  "Ab", "A",  "Bb", "B"};
constexpr std::array<std::string_view, kPitchClasses> kStoredNames = {
    "C", "C#\\Db", "D", "D#\\Eb", "E", "F", "F#\\Gb", "G", "G#\\Ab", "A", "A#\\Bb", "B"};

// Pitch classes of the letters C D E F G A B.
constexpr std::array<int, 7> kLetterPitch = {0, 2, 4, 5, 7, 9, 11};
// The order matches kLetterPitch, so a letter's position here is its index there and the value
// kept in SpelledNote::letter.
constexpr std::string_view kLetters = "CDEFGAB";

// The keys that write flats, by tonic.
constexpr std::array<bool, kPitchClasses> kFlatMajorKeys = {false, true,  false, true,  false, true,
                                                            false, false, true,  false, true,  false};
// Differs from the major table because a minor key writes the accidentals of the major key three
// semitones up: C minor takes the flats of Eb, C# minor the sharps of E.
constexpr std::array<bool, kPitchClasses> kFlatMinorKeys = {true,  false, true,  true,  false, true,
                                                            false, true,  false, false, true,  false};

// "♯" and "♭" in UTF-8.
constexpr std::string_view kSharpSign = "\xE2\x99\xAF";
constexpr std::string_view kFlatSign = "\xE2\x99\xAD";

} // namespace

std::string_view sharpName(int pc) {
    return kSharpNames[static_cast<std::size_t>(pitchClass(pc))];
}

std::string_view flatName(int pc) {
    return kFlatNames[static_cast<std::size_t>(pitchClass(pc))];
}

std::string_view noteName(int pc, Accidentals accidentals) {
    return accidentals == Accidentals::Flats ? flatName(pc) : sharpName(pc);
}

const std::array<std::string_view, kPitchClasses> &storedNoteNames() {
    return kStoredNames;
}

// Unlike sharpName and flatName, this does not wrap: a number outside 0..11 gives an empty name.
std::string_view storedNoteName(int pc) {
    return pc >= 0 && pc < kPitchClasses ? kStoredNames[static_cast<std::size_t>(pc)] : std::string_view();
}

std::string_view firstSpelling(std::string_view storedName) {
    // Without a backslash find gives npos, and substr then returns the whole name, so naturals
    // pass unchanged.
    return storedName.substr(0, storedName.find('\\'));
}

std::string_view secondSpelling(std::string_view storedName) {
    const std::size_t split = storedName.find('\\');
    return split == std::string_view::npos ? storedName : storedName.substr(split + 1);
}

std::optional<int> pitchClassOfStoredName(std::string_view text) {
    // An empty text is a prefix of every name and would otherwise read as C in the second loop.
    if (text.empty())
        return std::nullopt;
    for (int pc = 0; pc < kPitchClasses; ++pc) {
        if (kStoredNames[static_cast<std::size_t>(pc)] == text)
            return pc;
    }
    // A prefix match accepts the first spelling alone: "C#" gives 1. The second spelling is not at
    // the start, so "Db" finds nothing.
    for (int pc = 0; pc < kPitchClasses; ++pc) {
        if (kStoredNames[static_cast<std::size_t>(pc)].starts_with(text))
            return pc;
    }
    return std::nullopt;
}

std::optional<ReadNote> readNoteName(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    // Only a to g are raised; other characters stay as they are and fail the letter search.
    const char upper = text[0] >= 'a' && text[0] <= 'g' ? static_cast<char>(text[0] - 'a' + 'A') : text[0];
    const std::size_t letter = kLetters.find(upper);
    if (letter == std::string_view::npos)
        return std::nullopt;
    ReadNote note;
    note.letter = static_cast<int>(letter);
    note.length = 1;
    const std::string_view rest = text.substr(1);
    if (!rest.empty() && rest[0] == '#') {
        note.accidental = 1;
        note.length = 2;
    } else if (!rest.empty() && rest[0] == 'b') {
        // A "b" right after the letter is always taken as a flat, so "bb" reads as Bb. One
        // accidental at most is used; a second stays in the text after length.
        note.accidental = -1;
        note.length = 2;
    } else if (rest.starts_with(kSharpSign)) {
        note.accidental = 1;
        // The length is in bytes: the sign takes three, so a letter with it takes four.
        note.length = 1 + kSharpSign.size();
    } else if (rest.starts_with(kFlatSign)) {
        note.accidental = -1;
        note.length = 1 + kFlatSign.size();
    }
    // Wrapping matters at the octave's ends: Cb is 0 - 1, which becomes 11, and B# is 11 + 1,
    // which becomes 0.
    note.pitchClass = pitchClass(kLetterPitch[letter] + note.accidental);
    return note;
}

int SpelledNote::pitchClass() const {
    return music::pitchClass(kLetterPitch[static_cast<std::size_t>(letter)] + accidental);
}

std::string SpelledNote::text() const {
    std::string out(1, kLetters[static_cast<std::size_t>(letter)]);
    // The sign is tested before the cast, since a negative count turned into size_t would ask for
    // an enormous string.
    out.append(static_cast<std::size_t>(accidental > 0 ? accidental : 0), '#');
    out.append(static_cast<std::size_t>(accidental < 0 ? -accidental : 0), 'b');
    return out;
}

SpelledNote spelled(int pc, Accidentals accidentals) {
    const std::string_view name = noteName(pc, accidentals);
    SpelledNote note;
    note.letter = static_cast<int>(kLetters.find(name[0]));
    // Relies on the name tables holding a letter with at most one accidental, so a second
    // character other than "#" must be a flat.
    note.accidental = name.size() == 1 ? 0 : name[1] == '#' ? 1 : -1;
    return note;
}

Accidentals keyAccidentals(int tonic, bool minor) {
    const auto &flats = minor ? kFlatMinorKeys : kFlatMajorKeys;
    return flats[static_cast<std::size_t>(pitchClass(tonic))] ? Accidentals::Flats : Accidentals::Sharps;
}

SpelledNote keyTonic(int tonic, bool minor) {
    return spelled(tonic, keyAccidentals(tonic, minor));
}

std::string noteWithOctave(int midiNote, Accidentals accidentals) {
    // Integer division rounds toward zero, so -1 would get the same octave number as notes 0 to
    // 11. From 0 up the formula holds: 60 gives 60 / 12 - 1 = 4, "C4", and 0 gives "C-1".
    if (midiNote < 0)
        return "?";
    // B#3 is C4 and Cb4 is B3 only in spelling: the sharp and flat names
    // here never cross a C, so the octave is the MIDI note's.
    return std::string(noteName(midiNote, accidentals)) + std::to_string(midiNote / 12 - 1);
}

} // namespace music
