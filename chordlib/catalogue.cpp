#include "catalogue.h"

#include "zv_chord.h"

#include "byte_lanes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zvchord {
namespace {

struct TypeEntry {
    const char *name;
    const char *alchemy;
};

// Catalogue order. Minor comes before Major here, but their type numbers are
// the other way round (see typeNumberOfIndex). The minor formula lacks the
// blank after "3b" on purpose: it is shown as stored.
constexpr TypeEntry kTypes[kTypeCount] = {
    {"Minor (m)", "1 , 3b, 5"},
    {"Major", "1 , 3 , 5"},
    {"Minor 7th (m7)", "1 , 3b , 5 , 7b"},
    {"Major 7th (maj7)", "1 , 3 , 5 , 7"},
    {"7th (7)", "1 , 3 , 5 , 7b"},
    {"Diminished (dim)", "1 , 3b , 5b , 7bb"},
    {"Add 9th (add9)", "1 , 3 , 5 , 9"},
    {"Minor add 9th (m add9)", "1 , 3b , 5 , 9"},
    {"Augmented (5+)", "1 , 3 , 5#"},
    {"Sustained 4th (sus4)", "1 , 4 , 5"},
    {"7th add 6th (7/6)", "1 , 3 , 5 , 6 , 7b"},
    {"Minor 9th (m9)", "1 , 3b , 5 , 7b , 9"},
    {"9th (9)", "1 , 3 , 5 , 7b , 9"},
    {"6th add 9th (6/9)", "1 , 3 , 5 , 6 , 9"},
    {"6th (6)", "1 , 3 , 5 , 6"},
    {"Minor 6th (m6)", "1 , 3b , 5 , 6"},
    {"Minor 6th add 9th (m6/9)", "1 , 3b , 5 , 6 , 9"},
    {"11th (11)", "1 , 3 , 5 , 7b , 9 , 11"},
    {"Minor 11th (m11)", "1 , 3b , 5 , 7b , 9 , 11"},
    {"Minor 7th add 11th (m7 add11)", "1 , 3b , 5 , 7b , 11"},
    {"13th (13)", "1 , 3 , 5 , 7b , 9 , 11 , 13"},
    {"Minor 7th b5th (m7b5)", "1 , 3b , 5b , 7b"},
    {"7th augmented (7+)", "1 , 3 , 5# , 7b"},
    {"9th augmented (9+)", "1 , 3 , 5# , 7b , 9"},
    {"7th b5th (7b5)", "1 , 3 , 5b , 7b"},
    {"Major 7th b5th (maj7b5)", "1 , 3 , 5b , 7"},
    {"7th add #9th (7#9)", "1 , 3 , 5 , 7b , 9#"},
    {"7th aug. add #9th (7#9+)", "1 , 3 , 5# , 7b , 9#"},
    {"13th b9th (13b9)", "1 , 3 , 5 , 7b , 9b , 11 , 13"},
    {"7th b9th (7b9)", "1 , 3 , 5 , 7b , 9b"},
    {"7th sus. 4th (7sus4)", "1 , 4 , 5 , 7b"},
    {"13th #9th (13#9)", "1 , 3 , 5 , 7b , 9# , 11 , 13"},
    {"Triad:Major", "1 , 3 , 5"},
    {"Triad:Major,1st revolution", "1 , 3 , 5"},
    {"Triad:Major,2nd revolution", "1 , 3 , 5"},
    {"Triad:Minor", "1 , 3b , 5"},
    {"Triad:Minor,1st revolution", "1 , 3b , 5"},
    {"Triad:Minor,2nd revolution", "1 , 3b , 5"},
    {"Triad:Diminished", "1 , 3b , 5b"},
    {"Triad:Diminished,1st rev.", "1 , 3b , 5b"},
    {"Triad:Diminished,2nd rev.", "1 , 3b , 5b"},
    {"Triad:Augmented", "1 , 3 , 5#"},
    {"Triad:Augmented,1st rev.", "1 , 3 , 5#"},
    {"Triad:Augmented,2nd rev.", "1 , 3 , 5#"},
    {"7th aug. add b9th (7b9+)", "1 , 3 , 5# , 7b , 9b"},
    {"No 3rd (5)", "1 , 5"},
};

constexpr int typeNumberOfIndex(int index) {
    return index == 0 ? 2 : index == 1 ? 1 : index + 1;
}

constexpr int indexOfTypeNumber(int number) {
    return number == 1 ? 1 : number == 2 ? 0 : number - 1;
}

// Folding of the ANSI code page: no byte outside A-Z..a-z maps into the
// ASCII letters, and the catalogue is plain ASCII, so A-Z folding decides
// every match exactly.
constexpr char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The lookup runs for every diagram paint and 552 times per chord-matches
// search, so it hashes the length and a few letters, probes a table built
// at compile time and compares letter by letter only the names it finds
// there.
constexpr std::size_t textLength(const char *text) {
    std::size_t n = 0;
    while (text[n] != '\0')
        ++n;
    return n;
}

constexpr std::uint32_t hashOf(const char *text, std::size_t length) {
    if (length == 0)
        return 0;
    const auto at = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(upper(text[i])));
    };
    return static_cast<std::uint32_t>(length) * 31u + at(0) * 7u + at(length / 2) * 13u +
           at(length - 1) * 17u + at(length * 3 / 4) * 3u;
}

constexpr std::size_t kSlots = 128;

struct Slot {
    std::uint8_t indexPlusOne; // 0 = free
    std::uint8_t length;
    char upperName[32]; // zero-padded, so it is read in whole words
};

constexpr auto kSlotTable = [] {
    std::array<Slot, kSlots> slots{};
    for (int i = 0; i < kTypeCount; ++i) {
        const std::size_t length = textLength(kTypes[i].name);
        std::size_t slot = hashOf(kTypes[i].name, length) % kSlots;
        while (slots[slot].indexPlusOne != 0)
            slot = (slot + 1) % kSlots;
        slots[slot].indexPlusOne = static_cast<std::uint8_t>(i + 1);
        slots[slot].length = static_cast<std::uint8_t>(length);
        for (std::size_t c = 0; c < length; ++c)
            slots[slot].upperName[c] = upper(kTypes[i].name[c]);
    }
    return slots;
}();

// Compares eight letters at a time: a-z lanes lose 0x20, nothing else
// changes, exactly as upper() does byte by byte.
bool matchesUpperName(const char *name, const Slot &slot) {
    for (std::size_t i = 0; i < slot.length; i += 8) {
        std::uint64_t given = 0;
        std::uint64_t stored = 0;
        // The given name is never read past its end.
        if (slot.length - i >= 8)
            std::memcpy(&given, name + i, 8);
        else
            std::memcpy(&given, name + i, slot.length - i);
        std::memcpy(&stored, slot.upperName + i, 8);
        const std::uint64_t lower = lanesAtLeast(given, 'a') & ~lanesAtLeast(given, 'z' + 1);
        if ((given - (lower & (0x20 * kOnes))) != stored)
            return false;
    }
    return true;
}

} // namespace

const char *typeNameAt(int index) {
    return kTypes[index].name;
}

int typeNumberOf(const char *name) {
    if (name == nullptr)
        return 0;
    const std::size_t length = std::strlen(name);
    for (std::size_t slot = hashOf(name, length) % kSlots; kSlotTable[slot].indexPlusOne != 0;
         slot = (slot + 1) % kSlots) {
        const Slot &candidate = kSlotTable[slot];
        if (candidate.length == length && matchesUpperName(name, candidate))
            return typeNumberOfIndex(candidate.indexPlusOne - 1);
    }
    return 0;
}

const char *alchemyOf(int typeNumber) {
    if (typeNumber < 1 || typeNumber > kTypeCount)
        return nullptr;
    return kTypes[indexOfTypeNumber(typeNumber)].alchemy;
}

void copyText(char *dst, const char *src) {
    while ((*dst++ = *src++) != '\0') {
    }
}

} // namespace zvchord

using namespace zvchord;

extern "C" {

int GetKnownChordTypes(void) {
    return kTypeCount;
}

int GetTypeName(int index, char *name) {
    if (name == nullptr)
        return 0;
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(kTypeCount)) {
        copyText(name, "Out of range!");
        return 0;
    }
    copyText(name, typeNameAt(index));
    return 1;
}

int GetAlchemy(const char *typeName, char *text) {
    if (text == nullptr)
        return 1;
    const char *alchemy = alchemyOf(typeNumberOf(typeName));
    copyText(text, alchemy != nullptr ? alchemy : "Unknown chord type");
    return 1;
}

} // extern "C"
