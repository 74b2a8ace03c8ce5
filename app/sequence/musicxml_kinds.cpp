/*
 * Translates between the catalogue's chord indices and MusicXML kinds with degree changes, using a
 * 12-bit set of semitones above the root as the common ground. Going out, harmonySymbolOf picks a
 * fixed symbol by index. Coming back, harmonyIntervals turns a kind and its degrees into such a
 * set, and typesWithIntervals lists the indices whose own formula, read by catalogueIntervals,
 * gives the same set over the same bass. The two routes meet only in those bits, so octave and
 * spelling are lost: a 9 and a 2 are both bit 2.
 */
#include "sequence/musicxml_kinds.h"

#include <cstring>
#include <string>

#include "zv_chord.h"

namespace {

// HarmonyDegree keeps its type as a view, so a degree may be kept only because these literals live
// as long as the program.
constexpr std::string_view kAdd = "add";
constexpr std::string_view kAlter = "alter";
constexpr std::string_view kSubtract = "subtract";

// Semitones of a degree in a dominant chord: what an added degree's
// alteration counts from (major and perfect intervals, a minor seventh).
int dominantDegree(int value) {
    // Degrees repeat after seven: 9 gives 8 % 7 + 1 = 2 and so 2 semitones, 13 gives 12 % 7 + 1 =
    // 6 and so 9. The default is left for the seventh.
    switch ((value - 1) % 7 + 1) {
    case 1:
        return 0;
    case 2:
        return 2;
    case 3:
        return 4;
    case 4:
        return 5;
    case 5:
        return 7;
    case 6:
        return 9;
    default:
        return 10;
    }
}

// A kind's notes, each with the degree it stands for.
struct KindNote {
    int degree;
    // Folded into one octave in the table, so a 9 is 2 and not 14. An alteration may push it below
    // 0 or above 11 until the set is built.
    int semitones;
};

struct KindEntry {
    std::string_view kind;
    std::vector<KindNote> notes;
};

const std::vector<KindEntry> &kindTable() {
    static const std::vector<KindEntry> table = {
        {"major", {{1, 0}, {3, 4}, {5, 7}}},
        {"minor", {{1, 0}, {3, 3}, {5, 7}}},
        {"augmented", {{1, 0}, {3, 4}, {5, 8}}},
        {"diminished", {{1, 0}, {3, 3}, {5, 6}}},
        {"dominant", {{1, 0}, {3, 4}, {5, 7}, {7, 10}}},
        {"major-seventh", {{1, 0}, {3, 4}, {5, 7}, {7, 11}}},
        {"minor-seventh", {{1, 0}, {3, 3}, {5, 7}, {7, 10}}},
        {"diminished-seventh", {{1, 0}, {3, 3}, {5, 6}, {7, 9}}},
        {"augmented-seventh", {{1, 0}, {3, 4}, {5, 8}, {7, 10}}},
        {"half-diminished", {{1, 0}, {3, 3}, {5, 6}, {7, 10}}},
        {"major-minor", {{1, 0}, {3, 3}, {5, 7}, {7, 11}}},
        {"major-sixth", {{1, 0}, {3, 4}, {5, 7}, {6, 9}}},
        {"minor-sixth", {{1, 0}, {3, 3}, {5, 7}, {6, 9}}},
        {"dominant-ninth", {{1, 0}, {3, 4}, {5, 7}, {7, 10}, {9, 2}}},
        {"major-ninth", {{1, 0}, {3, 4}, {5, 7}, {7, 11}, {9, 2}}},
        {"minor-ninth", {{1, 0}, {3, 3}, {5, 7}, {7, 10}, {9, 2}}},
        {"dominant-11th", {{1, 0}, {3, 4}, {5, 7}, {7, 10}, {9, 2}, {11, 5}}},
        {"major-11th", {{1, 0}, {3, 4}, {5, 7}, {7, 11}, {9, 2}, {11, 5}}},
        {"minor-11th", {{1, 0}, {3, 3}, {5, 7}, {7, 10}, {9, 2}, {11, 5}}},
        {"dominant-13th", {{1, 0}, {3, 4}, {5, 7}, {7, 10}, {9, 2}, {11, 5}, {13, 9}}},
        {"major-13th", {{1, 0}, {3, 4}, {5, 7}, {7, 11}, {9, 2}, {11, 5}, {13, 9}}},
        {"minor-13th", {{1, 0}, {3, 3}, {5, 7}, {7, 10}, {9, 2}, {11, 5}, {13, 9}}},
        {"suspended-second", {{1, 0}, {2, 2}, {5, 7}}},
        {"suspended-fourth", {{1, 0}, {4, 5}, {5, 7}}},
        {"power", {{1, 0}, {5, 7}}},
        {"Tristan", {{1, 0}, {3, 3}, {5, 6}, {7, 10}}}, // spelt from the root as a half-diminished seventh
    };
    return table;
}

// The alteration counts from dominantDegree, so add(7) is the minor seventh, 10, and add(9, 1)
// lands on 2 + 1 = 3.
HarmonyDegree add(int value, int alter = 0) { return {value, alter, kAdd}; }
HarmonyDegree alter(int value, int by) { return {value, by, kAlter}; }

} // namespace

// A degree the kind already holds is altered, one it lacks is added: 13b9 lowers the 9 of
// dominant-13th to 1, while 7b9 adds that note to dominant. Some indices share a symbol (0 and 35,
// 1 and 32), so a symbol does not lead back to a single index.
HarmonySymbol harmonySymbolOf(int typeIndex) {
    switch (typeIndex) {
    case 0: return {"minor", "m", {}};
    case 1: return {"major", "", {}};
    case 2: return {"minor-seventh", "m7", {}};
    case 3: return {"major-seventh", "maj7", {}};
    case 4: return {"dominant", "7", {}};
    case 5: return {"diminished-seventh", "dim", {}};
    case 6: return {"major", "add9", {add(9)}};
    case 7: return {"minor", "m add9", {add(9)}};
    case 8: return {"augmented", "5+", {}};
    case 9: return {"suspended-fourth", "sus4", {}};
    case 10: return {"dominant", "7/6", {add(6)}};
    case 11: return {"minor-ninth", "m9", {}};
    case 12: return {"dominant-ninth", "9", {}};
    case 13: return {"major-sixth", "6/9", {add(9)}};
    case 14: return {"major-sixth", "6", {}};
    case 15: return {"minor-sixth", "m6", {}};
    case 16: return {"minor-sixth", "m6/9", {add(9)}};
    case 17: return {"dominant-11th", "11", {}};
    case 18: return {"minor-11th", "m11", {}};
    case 19: return {"minor-seventh", "m7 add11", {add(11)}};
    case 20: return {"dominant-13th", "13", {}};
    case 21: return {"half-diminished", "m7b5", {}};
    case 22: return {"augmented-seventh", "7+", {}};
    case 23: return {"augmented-seventh", "9+", {add(9)}};
    case 24: return {"dominant", "7b5", {alter(5, -1)}};
    case 25: return {"major-seventh", "maj7b5", {alter(5, -1)}};
    case 26: return {"dominant", "7#9", {add(9, 1)}};
    case 27: return {"augmented-seventh", "7#9+", {add(9, 1)}};
    case 28: return {"dominant-13th", "13b9", {alter(9, -1)}};
    case 29: return {"dominant", "7b9", {add(9, -1)}};
    case 30: return {"suspended-fourth", "7sus4", {add(7)}};
    case 31: return {"dominant-13th", "13#9", {alter(9, 1)}};
    case 32: return {"major", "", {}};
    // The fourth value is the bass: here the major chord stands over its third, 4 semitones up,
    // and in the next case over its fifth, 7.
    case 33: return {"major", "", {}, 4};
    case 34: return {"major", "", {}, 7};
    case 35: return {"minor", "m", {}};
    case 36: return {"minor", "m", {}, 3};
    case 37: return {"minor", "m", {}, 7};
    case 38: return {"diminished", "dim", {}};
    case 39: return {"diminished", "dim", {}, 3};
    case 40: return {"diminished", "dim", {}, 6};
    case 41: return {"augmented", "aug", {}};
    case 42: return {"augmented", "aug", {}, 4};
    case 43: return {"augmented", "aug", {}, 8};
    case 44: return {"augmented-seventh", "7b9+", {add(9, -1)}};
    case 45: return {"power", "5", {}};
    // kindTable has no "none", so harmonyIntervals gives no set for this symbol.
    default: return {"none", "", {}};
    }
}

// Applies the degrees in the order given, so a note added by one can be altered or taken away by a
// later one. A single degree that can not be applied refuses the whole symbol.
std::optional<unsigned> harmonyIntervals(std::string_view kind, const std::vector<HarmonyDegree> &degrees) {
    const KindEntry *entry = nullptr;
    for (const KindEntry &e : kindTable()) {
        if (e.kind == kind)
            entry = &e;
    }
    if (entry == nullptr)
        return std::nullopt;
    // A copy, since the table is shared by all calls and the degrees change the notes.
    std::vector<KindNote> notes = entry->notes;
    for (const HarmonyDegree &d : degrees) {
        if (d.value < 1 || d.value > 13)
            return std::nullopt;
        // Adding does not look for a note already there: a raised 9 added to a dominant-ninth
        // leaves both 2 and 3 in the set.
        if (d.type == kAdd) {
            notes.push_back({d.value, dominantDegree(d.value) + d.alter});
            continue;
        }
        // Alter and subtract change the kind's own note of that degree, an
        // octave apart counting as the same (a 2 for the 9 of a sus2).
        bool found = false;
        for (auto it = notes.begin(); it != notes.end(); ++it) {
            if ((it->degree - 1) % 7 != (d.value - 1) % 7)
                continue;
            found = true;
            if (d.type == kSubtract)
                notes.erase(it);
            else
                it->semitones += d.alter;
            // Only the first match is changed, and after erase the iterator is no longer valid, so
            // the loop has to end here.
            break;
        }
        // Altering the 9 of a plain dominant by -1 adds 2 - 1 = 1. A subtract that finds no note
        // ends in the refusal below.
        if (!found && d.type == kAlter) // an alteration of a degree the kind lacks adds it
            notes.push_back({d.value, dominantDegree(d.value) + d.alter});
        else if (!found)
            return std::nullopt;
    }
    // The double modulo brings negative values into 0 to 11: a root altered by -1 is -1, then 11.
    // Notes that fall together share one bit.
    unsigned set = 0;
    for (const KindNote &n : notes)
        set |= 1u << (((n.semitones % 12) + 12) % 12);
    return set;
}

// The formula counts from the major scale, so a plain 7 is 11 here, not the 10 of dominantDegree.
// "1 , 3b , 5 , 7b" gives 0, 3, 7 and 10, which is 0x489. Name and formula must each fit 40 bytes
// with their end mark.
unsigned catalogueIntervals(int typeIndex) {
    char name[40] = {};
    char formula[40] = {};
    GetTypeName(typeIndex, name);
    GetAlchemy(name, formula);
    // "1 , 3b , 5 , 7b": degrees of the major scale with their flats and sharps.
    static constexpr int kMajorScale[] = {0, 2, 4, 5, 7, 9, 11};
    unsigned set = 0;
    const char *p = formula;
    while (*p != '\0') {
        if (*p < '0' || *p > '9') {
            ++p;
            continue;
        }
        int degree = 0;
        while (*p >= '0' && *p <= '9')
            degree = degree * 10 + (*p++ - '0');
        int semitones = kMajorScale[(degree - 1) % 7];
        // The signs must follow the digits directly; each one counts, so two flats lower by 2.
        for (; *p == 'b' || *p == '#'; ++p)
            semitones += *p == '#' ? 1 : -1;
        set |= 1u << (((semitones % 12) + 12) % 12);
    }
    return set;
}

std::vector<int> typesWithIntervals(unsigned intervals, int bassInterval) {
    // Worked out on the first call and kept, so the formulas are parsed once. The size has to
    // cover GetKnownChordTypes(), which bounds the loop below.
    static const std::array<unsigned, 46> sets = [] {
        std::array<unsigned, 46> s{};
        for (int i = 0; i < 46; ++i)
            s[static_cast<std::size_t>(i)] = catalogueIntervals(i);
        return s;
    }();
    const int bass = bassInterval < 0 ? 0 : bassInterval % 12;
    std::vector<int> found;
    for (int i = 0; i < GetKnownChordTypes(); ++i) {
        // A root bass is -1 in the symbols and -1 or 0 from the caller, so both sides are brought
        // to 0 before comparing. A bass of 4 can match only indices 33 and 42.
        const int typeBass = std::max(0, harmonySymbolOf(i).bassInterval);
        if (sets[static_cast<std::size_t>(i)] == intervals && typeBass == bass)
            found.push_back(i);
    }
    return found;
}
