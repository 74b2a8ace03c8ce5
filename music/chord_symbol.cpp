/*
 * Reads typed chord symbols into a root, a type and a bass, and writes chords back as symbols and
 * spelled notes. Reading takes the root off the front and a bass off the end, normalizes the
 * quality between them and looks it up in kSpellings, where many spellings lead to one type.
 * Writing goes the other way through kCatalogueSymbols and kWiderVocabulary, which give each type
 * one suffix. The tables have to agree: a suffix, once normalized, needs a kSpellings entry for
 * its type, or a written symbol does not read back. Triads share a suffix among their revolutions,
 * and the bass tells them apart in both directions.
 */
#include "chord_symbol.h"

#include <array>

#include "intervals.h"
#include "text.h"

namespace music {
namespace {

// Common chords the catalogue lacks, in the catalogue's spelling. Each
// differs in its tones from every catalogue type and from the others.
const std::vector<VocabularyEntry> kWiderVocabulary = {
    {"sus2", "1 , 2 , 5"},
    {"7sus2", "1 , 2 , 5 , 7b"},
    {"6sus2", "1 , 2 , 5 , 6"},
    {"maj7sus2", "1 , 2 , 5 , 7"},
    {"9sus4", "1 , 4 , 5 , 7b , 9"},
    {"13sus4", "1 , 4 , 5 , 7b , 9 , 13"},
    {"add11", "1 , 3 , 5 , 11"},
    {"maj9", "1 , 3 , 5 , 7 , 9"},
    {"maj11", "1 , 3 , 5 , 7 , 9 , 11"},
    {"maj13", "1 , 3 , 5 , 7 , 9 , 11 , 13"},
    {"maj7#11", "1 , 3 , 5 , 7 , 11#"},
    {"maj7#5", "1 , 3 , 5# , 7"},
    {"m(maj7)", "1 , 3b , 5 , 7"},
    {"m(maj7)b5", "1 , 3b , 5b , 7"},
    {"m(maj9)", "1 , 3b , 5 , 7 , 9"},
    {"m13", "1 , 3b , 5 , 7b , 9 , 11 , 13"},
    {"m9b5", "1 , 3b , 5b , 7b , 9"},
    {"9b5", "1 , 3 , 5b , 7b , 9"},
    {"9#11", "1 , 3 , 5 , 7b , 9 , 11#"},
    {"7#11", "1 , 3 , 5 , 7b , 11#"},
    {"13#11", "1 , 3 , 5 , 7b , 9 , 11# , 13"},
    {"7b13", "1 , 3 , 5 , 7b , 13b"},
};

// How the writer spells each catalogue type. A triad's revolution is the
// triad over its third or fifth: the bass is written, and read back into the
// type.
struct CatalogueSymbol {
    // The full catalogue name. Lookups by catalogueSymbol need it letter for letter, while a typed
    // name may differ in case.
    std::string_view type;
    // The three revolutions of a triad carry the same suffix; readChordSymbol relies on this to
    // find the sisters of a triad.
    std::string_view suffix;
    // Chooses the minor or major key for spelling the root and the other notes. The diminished
    // types and m7b5 set it as well.
    bool minor;
    int triadBass; // semitones above the root of a triad's bass; -1 for other types
};

// The size must follow the rows. A row removed without lowering 46 leaves an empty one at the end,
// and its empty type would match the empty quality of a plain "C" before kSpellings is asked.
constexpr std::array<CatalogueSymbol, 46> kCatalogueSymbols = {{
    {"Minor (m)", "m", true, -1},
    {"Major", "", false, -1},
    {"Minor 7th (m7)", "m7", true, -1},
    {"Major 7th (maj7)", "maj7", false, -1},
    {"7th (7)", "7", false, -1},
    // The catalogue's "dim" holds the diminished seventh.
    {"Diminished (dim)", "dim7", true, -1},
    {"Add 9th (add9)", "add9", false, -1},
    {"Minor add 9th (m add9)", "madd9", true, -1},
    {"Augmented (5+)", "+", false, -1},
    {"Sustained 4th (sus4)", "sus4", false, -1},
    {"7th add 6th (7/6)", "7/6", false, -1},
    {"Minor 9th (m9)", "m9", true, -1},
    {"9th (9)", "9", false, -1},
    {"6th add 9th (6/9)", "6/9", false, -1},
    {"6th (6)", "6", false, -1},
    {"Minor 6th (m6)", "m6", true, -1},
    {"Minor 6th add 9th (m6/9)", "m6/9", true, -1},
    {"11th (11)", "11", false, -1},
    {"Minor 11th (m11)", "m11", true, -1},
    {"Minor 7th add 11th (m7 add11)", "m7add11", true, -1},
    {"13th (13)", "13", false, -1},
    {"Minor 7th b5th (m7b5)", "m7b5", true, -1},
    {"7th augmented (7+)", "7#5", false, -1},
    {"9th augmented (9+)", "9#5", false, -1},
    {"7th b5th (7b5)", "7b5", false, -1},
    {"Major 7th b5th (maj7b5)", "maj7b5", false, -1},
    {"7th add #9th (7#9)", "7#9", false, -1},
    {"7th aug. add #9th (7#9+)", "7#5#9", false, -1},
    {"13th b9th (13b9)", "13b9", false, -1},
    {"7th b9th (7b9)", "7b9", false, -1},
    {"7th sus. 4th (7sus4)", "7sus4", false, -1},
    {"13th #9th (13#9)", "13#9", false, -1},
    {"Triad:Major", "(triad)", false, 0},
    {"Triad:Major,1st revolution", "(triad)", false, 4},
    {"Triad:Major,2nd revolution", "(triad)", false, 7},
    {"Triad:Minor", "m(triad)", true, 0},
    {"Triad:Minor,1st revolution", "m(triad)", true, 3},
    {"Triad:Minor,2nd revolution", "m(triad)", true, 7},
    {"Triad:Diminished", "dim(triad)", true, 0},
    {"Triad:Diminished,1st rev.", "dim(triad)", true, 3},
    {"Triad:Diminished,2nd rev.", "dim(triad)", true, 6},
    {"Triad:Augmented", "+(triad)", false, 0},
    {"Triad:Augmented,1st rev.", "+(triad)", false, 4},
    {"Triad:Augmented,2nd rev.", "+(triad)", false, 8},
    {"7th aug. add b9th (7b9+)", "7#5b9", false, -1},
    {"No 3rd (5)", "5", false, -1},
}};

// The qualities the reader knows, as normalize() leaves them: no blanks or
// parentheses, "maj" for M, Maj and Δ, "m" for a leading min, mi or -, "b"
// for any other -, "#" for a + before a digit after the start, "+" for
// aug, "dim" for ° and a leading o, "m7b5" for ø. A type named here without
// a vocabulary mark is a catalogue type.
struct Spelling {
    // Must be in normalized form or it can never match: "m(maj7)" is listed as "mmaj7".
    std::string_view quality;
    std::string_view type;
    // Becomes the opposite of inCatalogue in the result, so it has to be set for exactly those
    // types that come from kWiderVocabulary.
    bool vocabulary = false;
};

// spellingOf takes the first match, so a quality listed twice would never reach its second entry.
constexpr Spelling kSpellings[] = {
    {"", "Major"},
    {"maj", "Major"},
    {"m", "Minor (m)"},
    {"m7", "Minor 7th (m7)"},
    {"maj7", "Major 7th (maj7)"},
    {"7", "7th (7)"},
    {"dim", "Diminished (dim)"},
    {"dim7", "Diminished (dim)"},
    {"add9", "Add 9th (add9)"},
    {"add2", "Add 9th (add9)"},
    {"madd9", "Minor add 9th (m add9)"},
    {"madd2", "Minor add 9th (m add9)"},
    {"+", "Augmented (5+)"},
    {"+5", "Augmented (5+)"},
    {"#5", "Augmented (5+)"},
    {"sus4", "Sustained 4th (sus4)"},
    {"sus", "Sustained 4th (sus4)"},
    {"7/6", "7th add 6th (7/6)"},
    {"7add6", "7th add 6th (7/6)"},
    {"m9", "Minor 9th (m9)"},
    {"9", "9th (9)"},
    {"6/9", "6th add 9th (6/9)"},
    {"69", "6th add 9th (6/9)"},
    {"6add9", "6th add 9th (6/9)"},
    {"6", "6th (6)"},
    {"m6", "Minor 6th (m6)"},
    {"m6/9", "Minor 6th add 9th (m6/9)"},
    {"m69", "Minor 6th add 9th (m6/9)"},
    {"m6add9", "Minor 6th add 9th (m6/9)"},
    {"11", "11th (11)"},
    {"m11", "Minor 11th (m11)"},
    {"m7add11", "Minor 7th add 11th (m7 add11)"},
    {"m7/11", "Minor 7th add 11th (m7 add11)"},
    {"13", "13th (13)"},
    {"m7b5", "Minor 7th b5th (m7b5)"},
    {"7#5", "7th augmented (7+)"},
    {"7+", "7th augmented (7+)"},
    {"+7", "7th augmented (7+)"},
    {"9#5", "9th augmented (9+)"},
    {"9+", "9th augmented (9+)"},
    {"+9", "9th augmented (9+)"},
    {"7b5", "7th b5th (7b5)"},
    {"maj7b5", "Major 7th b5th (maj7b5)"},
    {"7#9", "7th add #9th (7#9)"},
    {"7#5#9", "7th aug. add #9th (7#9+)"},
    {"7#9#5", "7th aug. add #9th (7#9+)"},
    {"7#9+", "7th aug. add #9th (7#9+)"},
    {"+7#9", "7th aug. add #9th (7#9+)"},
    {"13b9", "13th b9th (13b9)"},
    {"7b9", "7th b9th (7b9)"},
    {"7sus4", "7th sus. 4th (7sus4)"},
    {"7sus", "7th sus. 4th (7sus4)"},
    {"13#9", "13th #9th (13#9)"},
    {"triad", "Triad:Major"},
    {"mtriad", "Triad:Minor"},
    {"dimtriad", "Triad:Diminished"},
    {"+triad", "Triad:Augmented"},
    {"7#5b9", "7th aug. add b9th (7b9+)"},
    {"7b9#5", "7th aug. add b9th (7b9+)"},
    {"7b9+", "7th aug. add b9th (7b9+)"},
    {"+7b9", "7th aug. add b9th (7b9+)"},
    {"5", "No 3rd (5)"},
    {"sus2", "sus2", true},
    {"7sus2", "7sus2", true},
    {"6sus2", "6sus2", true},
    {"maj7sus2", "maj7sus2", true},
    {"9sus4", "9sus4", true},
    {"9sus", "9sus4", true},
    {"13sus4", "13sus4", true},
    {"13sus", "13sus4", true},
    {"add11", "add11", true},
    {"add4", "add11", true},
    {"maj9", "maj9", true},
    {"maj11", "maj11", true},
    {"maj13", "maj13", true},
    {"maj7#11", "maj7#11", true},
    {"maj7#5", "maj7#5", true},
    {"+maj7", "maj7#5", true},
    {"mmaj7", "m(maj7)", true},
    {"mmaj7b5", "m(maj7)b5", true},
    {"mmaj9", "m(maj9)", true},
    {"m13", "m13", true},
    {"m9b5", "m9b5", true},
    {"9b5", "9b5", true},
    {"9#11", "9#11", true},
    {"7#11", "7#11", true},
    {"13#11", "13#11", true},
    {"7b13", "7b13", true},
};

// Longer qualities are refused outright: nothing the reader knows comes near.
constexpr std::size_t kLongestQuality = 40;

// A fixed buffer for the normalized quality. No rule in normalize() turns one byte into more than
// three ("M" to "maj"), so the 40 bytes let through make at most 120 of the 160 characters. A rule
// that grows text more needs this sum done again.
struct Normalized {
    std::array<char, 4 * kLongestQuality> text{};
    std::size_t size = 0;
    bool overflow = false;

    std::string_view view() const { return {text.data(), size}; }
    // Without room it keeps what fits and sets overflow, which ends the loop in normalize() and
    // makes typeOfQuality refuse instead of looking up a cut text.
    void append(std::string_view s) {
        for (char c : s) {
            if (size == text.size()) {
                overflow = true;
                return;
            }
            text[size++] = c;
        }
    }
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Brings the usual spellings of a quality to the one kSpellings lists.
Normalized normalize(std::string_view q) {
    // The first test that fits wins, so longer spellings stand before their own beginnings: with
    // "mi" before "min", "min7" would become "mn7".
    Normalized out;
    std::size_t i = 0;
    while (i < q.size() && !out.overflow) {
        const std::string_view rest = q.substr(i);
        // Looks at the output, not at the input position, so skipped blanks and parentheses do not
        // end the start: "(-7)" still becomes "m7".
        const bool atStart = out.size == 0;
        const char c = q[i];
        if (c == ' ' || c == '\t' || c == '(' || c == ')') {
            ++i;
        } else if (rest.starts_with("\xE2\x99\xAF")) { // ♯
            out.append("#");
            i += 3;
        } else if (rest.starts_with("\xE2\x99\xAD")) { // ♭
            out.append("b");
            i += 3;
        } else if (rest.starts_with("\xCE\x94") || rest.starts_with("\xE2\x96\xB3") ||
                   rest.starts_with("\xE2\x88\x86")) { // Δ △ ∆: a major seventh alone, "maj" before a number
            // Delta takes two bytes in UTF-8, the two triangle signs three. The step comes first
            // because the next line looks at the character behind the sign: "Δ9" gives "maj9", "Δ"
            // alone "maj7".
            i += rest[0] == '\xCE' ? 2 : 3;
            out.append(i < q.size() && isDigit(q[i]) ? "maj" : "maj7");
        } else if (rest.starts_with("\xC3\xB8") || rest.starts_with("\xC3\x98")) { // ø Ø
            i += 2;
            // A 7 after the sign is already part of "m7b5"; left in, "ø7" would end as "m7b57" and
            // match nothing.
            if (i < q.size() && q[i] == '7')
                ++i;
            out.append("m7b5");
        } else if (rest.starts_with("\xC2\xB0") || rest.starts_with("\xC2\xBA")) { // ° º
            out.append("dim");
            i += 2;
        } else if (startsWithIgnoringCase(rest, "maj")) {
            out.append("maj");
            i += 3;
        } else if (startsWithIgnoringCase(rest, "aug")) {
            // No digit test here, so "aug7" becomes "+7" and "7aug" becomes "7+"; kSpellings lists
            // both orders.
            out.append("+");
            i += 3;
        } else if (atStart && rest.starts_with("min")) {
            out.append("m");
            i += 3;
        } else if (atStart && rest.starts_with("mi")) {
            out.append("m");
            i += 2;
        } else if (c == 'M' || (atStart && rest.starts_with("Ma"))) {
            // Case decides between major and minor: "M7" becomes "maj7", while "m7" reaches the
            // last branch and stays as it is.
            out.append("maj");
            i += rest.starts_with("Ma") ? 2 : 1;
        } else if (c == '-') {
            // "-7" becomes "m7", but "7-5" becomes "7b5".
            out.append(atStart ? "m" : "b");
            ++i;
        } else if (c == '+' && !atStart && i + 1 < q.size() && isDigit(q[i + 1])) {
            // Only a plus between a quality and a number is a sharp: "7+5" becomes "7#5", while
            // "7+" and "+7" keep their plus.
            out.append("#");
            ++i;
        } else if (atStart && c == 'o') {
            out.append("dim");
            ++i;
        } else {
            // Unknown characters pass through unchanged; they are refused later, when the lookup
            // finds no entry.
            out.append(std::string_view(&q[i], 1));
            ++i;
        }
    }
    return out;
}

const Spelling *spellingOf(std::string_view normalized) {
    for (const Spelling &s : kSpellings) {
        if (s.quality == normalized)
            return &s;
    }
    return nullptr;
}

// Returns null for types of the wider vocabulary too, so callers treat null as "not a catalogue
// type" and not as an error.
const CatalogueSymbol *catalogueSymbol(std::string_view type) {
    for (const CatalogueSymbol &c : kCatalogueSymbols) {
        if (c.type == type)
            return &c;
    }
    return nullptr;
}

// The catalogue type a quality names: a catalogue name in any letter case,
// else one of the spellings.
std::optional<ChordSymbol> typeOfQuality(std::string_view quality) {
    // Full names are tried on the text as typed, before normalize() would take out the blanks and
    // parentheses that belong to them. "C Minor 7th (m7)" reads this way.
    const std::string_view bare = trimmed(quality);
    for (const CatalogueSymbol &c : kCatalogueSymbols) {
        if (sameIgnoringCase(bare, c.type)) {
            ChordSymbol s;
            s.type = c.type;
            return s;
        }
    }
    // Measures the raw quality with its blanks, before any of it is normalized.
    if (quality.size() > kLongestQuality)
        return std::nullopt;
    const Normalized n = normalize(quality);
    const Spelling *spelling = n.overflow ? nullptr : spellingOf(n.view());
    if (spelling == nullptr)
        return std::nullopt;
    ChordSymbol s;
    s.type = spelling->type;
    s.inCatalogue = !spelling->vocabulary;
    return s;
}

// How far into the quality the reader got: the end of its longest start
// that is a quality of its own.
std::size_t readablePart(std::string_view quality) {
    // Tries every length and does not stop at the first failure, because a readable start may
    // follow an unreadable one: of "maj7q", "m" reads, "ma" does not, "maj" and "maj7" do, so the
    // result is 4. It stays 0 when no start reads.
    std::size_t best = 0;
    for (std::size_t end = 1; end <= quality.size() && end <= kLongestQuality; ++end) {
        // Only whole characters: UTF-8 continuation bytes do not end one.
        if (end < quality.size() && (static_cast<unsigned char>(quality[end]) & 0xC0) == 0x80)
            continue;
        if (typeOfQuality(quality.substr(0, end)))
            best = end;
    }
    return best;
}

// Leaves the symbol empty, which is how a caller tells a refusal from a reading. The position
// counts bytes in the text as the caller passed it, leading blanks included.
SymbolReading refuse(std::size_t at, std::string reason) {
    SymbolReading r;
    r.refusal = {at, std::move(reason)};
    return r;
}

std::string quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

} // namespace

const std::vector<VocabularyEntry> &widerVocabulary() {
    return kWiderVocabulary;
}

SymbolReading readChordSymbol(std::string_view text) {
    const std::string_view symbol = trimmed(text);
    // The trimmed view points into text, so the difference of the two pointers is the number of
    // bytes skipped in front. An empty result is not relied on to point there.
    const std::size_t offset = symbol.empty() ? 0 : static_cast<std::size_t>(symbol.data() - text.data());
    if (symbol.empty())
        return refuse(0, "no chord symbol given");
    // Has to come before the root is read, as N is not a note letter and "NC" would be refused.
    for (std::string_view noChord : {"N.C.", "N.C", "NC", "N/C"}) {
        if (sameIgnoringCase(symbol, noChord)) {
            SymbolReading r;
            r.symbol = ChordSymbol{};
            r.symbol->noChord = true;
            return r;
        }
    }
    const std::optional<ReadNote> root = readNoteName(symbol);
    if (!root)
        return refuse(offset, "a chord symbol starts with its root, A to G, not " + quoted(symbol.substr(0, 1)));
    // May be empty: for "C" the lookup of "" gives Major.
    std::string_view quality = symbol.substr(root->length);
    std::optional<int> bass;
    // Counts from the start of the quality, not of the symbol, and is used only where a bass was
    // read.
    std::size_t bassAt = std::string_view::npos;
    // A slash before a note is the bass; before a number it is part of the
    // quality ("6/9", "7/6").
    if (const std::size_t slash = quality.rfind('/'); slash != std::string_view::npos) {
        // The search runs from the end, so "C6/9/E" gives the quality "6/9" and the bass E.
        const std::string_view after = trimmed(quality.substr(slash + 1));
        const std::optional<ReadNote> note = readNoteName(after);
        // The note has to fill everything behind the slash; otherwise the slash stays in the
        // quality and the lookup decides.
        if (note && note->length == after.size()) {
            bass = note->pitchClass;
            bassAt = slash;
            quality = quality.substr(0, slash);
        }
    }
    std::optional<ChordSymbol> chord = typeOfQuality(quality);
    const std::size_t qualityAt = offset + root->length;
    if (!chord) {
        // The refusal points at the first part that does not read. For "Cmaj7q" the root takes 1
        // byte and "maj7" 4, so it stands at 5 and quotes "q".
        const std::size_t readable = readablePart(quality);
        const std::string_view stop = symbol.substr(root->length + readable);
        return refuse(qualityAt + readable, "cannot read " + quoted(stop) + " of the chord symbol " + quoted(symbol));
    }
    chord->root = root->pitchClass;
    // Without a slash the bass equals the root, so it holds a pitch class in either case.
    chord->bass = bass.value_or(root->pitchClass);
    // Only triads tie their type to the bass. Other types, and those of the wider vocabulary, for
    // which c is null, keep whatever bass was written.
    const CatalogueSymbol *c = catalogueSymbol(chord->type);
    if (c != nullptr && c->triadBass >= 0 && !bass) {
        // A revolution named in full: its bass is its third or fifth.
        chord->bass = pitchClass(chord->root + c->triadBass);
    } else if (c != nullptr && c->triadBass >= 0) {
        // The revolution of the triad whose bass the slash names.
        const int above = pitchClass(chord->bass - chord->root);
        // For "C(triad)/E" the bass lies 4 above the root, which picks the first revolution. The
        // slash also wins over a revolution named in full: "C Triad:Major,1st revolution/G"
        // becomes the second, as G lies 7 above.
        const CatalogueSymbol *revolution = nullptr;
        for (const CatalogueSymbol &t : kCatalogueSymbols) {
            if (t.suffix == c->suffix && t.triadBass == above)
                revolution = &t;
        }
        // A bass outside the triad, such as D under C at 2 semitones, matches no row. The position
        // given is that of the slash, while the quoted text begins behind it.
        if (revolution == nullptr)
            return refuse(qualityAt + bassAt, "a triad's bass is its root, third or fifth, not " +
                                                  quoted(trimmed(symbol.substr(root->length + bassAt + 1))));
        chord->type = revolution->type;
    }
    SymbolReading r;
    r.symbol = chord;
    return r;
}

// Wider types are their own suffix. The empty optional means an unknown type, which differs from
// Major's empty suffix; callers must test the optional and not the text.
std::optional<std::string_view> symbolSuffix(std::string_view type) {
    if (const CatalogueSymbol *c = catalogueSymbol(type); c != nullptr)
        return c->suffix;
    for (const VocabularyEntry &v : kWiderVocabulary) {
        if (type == v.symbol)
            return std::string_view(v.symbol);
    }
    return std::nullopt;
}

// Types outside the catalogue carry no flag and are judged by their name: "m13" counts as minor,
// "maj9" does not.
bool spelledAsMinor(std::string_view type) {
    if (const CatalogueSymbol *c = catalogueSymbol(type); c != nullptr)
        return c->minor;
    return type.starts_with("m") && !type.starts_with("maj");
}

SpelledNote spelledRoot(int root, std::string_view type) {
    return keyTonic(root, spelledAsMinor(type));
}

// Spells the degree from the root, then gives up that spelling where it is hard to read: double
// accidentals, E#, B#, Cb and Fb. The flat third of Ab would be Cb, so it is spelled again from
// its pitch class in the key. The sound stays the same, only the name changes.
SpelledNote spelledChordTone(const SpelledNote &root, std::string_view degree, Accidentals key) {
    const SpelledNote tone = spellDegree(root, degree);
    const bool awkward = tone.accidental > 1 || tone.accidental < -1 ||
                         (tone.accidental == 1 && (tone.letter == 2 || tone.letter == 6)) ||
                         (tone.accidental == -1 && (tone.letter == 0 || tone.letter == 3));
    return awkward ? spelled(tone.pitchClass(), key) : tone;
}

// A negative bass stands for none. An unknown type is not refused: its name is written out behind
// a blank.
std::string chordSymbol(int root, std::string_view type, int bass) {
    const SpelledNote rootName = spelledRoot(root, type);
    const std::optional<std::string_view> suffix = symbolSuffix(type);
    std::string out = rootName.text();
    if (!suffix) {
        out += ' ';
        out += type;
    } else {
        out += *suffix;
    }
    const CatalogueSymbol *c = catalogueSymbol(type);
    // A first or second revolution fixes its own bass, so the argument is overridden: root 0 with
    // "Triad:Major,1st revolution" gives bass 4 and "C(triad)/E". Types with a triadBass of 0 or
    // -1 keep the bass passed in.
    if (c != nullptr && c->triadBass > 0)
        bass = root + c->triadBass;
    if (bass >= 0 && pitchClass(bass) != pitchClass(root)) {
        // The bass as a chord tone would be spelled from the root: the third
        // of C is E, the seventh Bb.
        static constexpr std::array<std::string_view, 12> kBassDegrees = {"1", "9b", "9", "3b", "3", "4",
                                                                           "4#", "5", "6b", "6", "7b", "7"};
        const Accidentals key = keyAccidentals(root, spelledAsMinor(type));
        out += '/';
        // The index is the distance in semitones from root to bass, folded into 0 to 11 because
        // the difference can be negative: root 9 and bass 1 give -8, so 4, the degree "3", and A
        // gets C#.
        out += spelledChordTone(rootName, kBassDegrees[static_cast<std::size_t>(pitchClass(bass - root))], key).text();
    }
    return out;
}

// Returns a name for each of the twelve pitch classes, indexed by pitch class and not by degree,
// so a caller can look up any note it meets.
std::array<SpelledNote, kPitchClasses> spelledChordNotes(int root, std::string_view type, std::string_view formula) {
    const Accidentals key = keyAccidentals(root, spelledAsMinor(type));
    const SpelledNote rootName = spelledRoot(root, type);
    std::array<SpelledNote, kPitchClasses> notes;
    // Fills the table with the key's spellings first; the chord tones then overwrite their own
    // places, and notes outside the formula keep these.
    for (int pc = 0; pc < kPitchClasses; ++pc)
        notes[static_cast<std::size_t>(pc)] = spelled(pc, key);
    // Takes one degree off the front per round. The last one has no comma behind it, so it takes
    // the rest and leaves the formula empty, which ends the loop.
    while (!formula.empty()) {
        const std::size_t comma = formula.find(',');
        const std::string_view degree = trimmed(formula.substr(0, comma));
        formula = comma == std::string_view::npos ? std::string_view() : formula.substr(comma + 1);
        // A degree that is not understood is skipped and its note keeps the key's spelling. The
        // sum is folded to a pitch class: root 7 with "7b" gives 17, so place 5.
        if (const std::optional<int> above = degreeSemitones(degree))
            notes[static_cast<std::size_t>(pitchClass(root + *above))] = spelledChordTone(rootName, degree, key);
    }
    return notes;
}

// "N.C." is one of the forms readChordSymbol accepts, so a symbol without a chord survives the
// round trip too.
std::string chordSymbol(const ChordSymbol &symbol) {
    if (symbol.noChord)
        return "N.C.";
    return chordSymbol(symbol.root, symbol.type, symbol.bass);
}

} // namespace music
