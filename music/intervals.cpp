/*
 * Converts between the degrees of chord formulas, semitone counts, labels and spelled notes.
 * degreeSemitones is the strict reader: spellDegree and chordDegreeLabel both go through it and
 * fall back when it gives nothing, the first to the root itself, the second to the scale's own
 * label. No state is kept, and each table index is brought into range or checked before it is
 * used.
 */
#include "intervals.h"

#include <array>

namespace music {
namespace {

constexpr std::array<std::string_view, 24> kIntervalNames = {
    "Tonic",      "2b",     "2",
    "3b",         "3",      "4",
    "4#/5b",      "5",      "5#/6b",
    "6",          "6#/7b",  "7",
    "Octave",     "9b",     "9",
    "9#/10b (3b)", "10 (3)", "11 (4)",
    "11#/12b (4#/5b)", "12 (5)", "13b (5#/6b)",
    "13 (6)",     "13#/14b (6#/7b)", "14 (7)",
};

// Semitones of the plain degrees 1..7 of a major scale.
constexpr std::array<int, 7> kPlainDegrees = {0, 2, 4, 5, 7, 9, 11};

} // namespace

std::string_view intervalName(int semitones) {
    // Whole octaves are added or taken only until the count fits, so compound intervals keep their
    // own names: 24 becomes 12, "Octave", not "Tonic", and -1 becomes 11, "7".
    while (semitones < 0)
        semitones += 12;
    while (semitones > 23)
        semitones -= 12;
    return kIntervalNames[static_cast<std::size_t>(semitones)];
}

std::optional<int> degreeSemitones(std::string_view degree) {
    std::size_t digits = 0;
    int number = 0;
    // At most two digits are taken; a third one reaches the accidental loop below and makes the
    // degree unreadable.
    while (digits < degree.size() && degree[digits] >= '0' && degree[digits] <= '9' && digits < 2) {
        number = number * 10 + (degree[digits] - '0');
        ++digits;
    }
    if (digits == 0 || number < 1 || number > 14)
        return std::nullopt;
    int shift = 0;
    for (std::size_t i = digits; i < degree.size(); ++i) {
        if (degree[i] == 'b')
            --shift;
        else if (degree[i] == '#')
            ++shift;
        else
            return std::nullopt;
    }
    // Degrees repeat every seven, so the count starts at zero: "13" gives 12 / 7 = 1 octave and 12
    // % 7 = 5, the plain sixth, hence 12 + 9 = 21.
    const int octaves = (number - 1) / 7;
    const int semitones = 12 * octaves + kPlainDegrees[static_cast<std::size_t>((number - 1) % 7)] + shift;
    // A flattened root such as "1b" would lie below the root and is refused.
    if (semitones < 0)
        return std::nullopt;
    return semitones;
}

int degreeNumber(std::string_view degree) {
    int number = 0;
    for (char c : degree) {
        if (c < '0' || c > '9')
            break;
        number = number * 10 + (c - '0');
    }
    return number;
}

SpelledNote spellDegree(const SpelledNote &root, std::string_view degree) {
    const int number = degreeNumber(degree);
    const std::optional<int> above = degreeSemitones(degree);
    if (number < 1 || !above)
        return root;
    SpelledNote note;
    // The letter depends on the number alone: "3" above F (index 3) is index 5, A, whatever the
    // accidentals.
    note.letter = (root.letter + number - 1) % 7;
    const int wanted = pitchClass(root.pitchClass() + *above);
    const SpelledNote natural{note.letter, 0};
    // The accidentals that carry the letter's natural note to the wanted
    // one, the short way round the octave.
    int shift = pitchClass(wanted - natural.pitchClass());
    if (shift > 6)
        shift -= 12;
    note.accidental = shift;
    return note;
}

std::string degreeLabel(std::string_view degree) {
    std::size_t digits = 0;
    while (digits < degree.size() && degree[digits] >= '0' && degree[digits] <= '9')
        ++digits;
    return std::string(degree.substr(digits)) + std::string(degree.substr(0, digits));
}

std::string_view scaleDegreeLabel(int semitones) {
    static constexpr std::string_view kLabels[] = {"1", "b2", "2", "b3", "3", "4", "b5", "5", "b6", "6", "b7", "7"};
    return kLabels[((semitones % 12) + 12) % 12];
}

std::string chordDegreeLabel(std::string_view formula, int semitones) {
    const int wanted = ((semitones % 12) + 12) % 12;
    while (!formula.empty()) {
        const std::size_t comma = formula.find(',');
        std::string_view token = formula.substr(0, comma);
        formula = comma == std::string_view::npos ? std::string_view() : formula.substr(comma + 1);
        while (!token.empty() && token.front() == ' ')
            token.remove_prefix(1);
        while (!token.empty() && token.back() == ' ')
            token.remove_suffix(1);
        // The first matching token wins, compared within one octave: for 2 semitones a formula
        // with "9" (14) gives "9", where the scale label would be "2". Unreadable tokens are
        // passed over.
        if (const std::optional<int> s = degreeSemitones(token); s && *s % 12 == wanted)
            return degreeLabel(token);
    }
    return std::string(scaleDegreeLabel(wanted));
}

} // namespace music
