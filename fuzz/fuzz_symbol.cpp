// Chord symbols: any text is read or refused within its bytes, and what is
// read writes a symbol that reads back as the same chord.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "chord_symbol.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const music::SymbolReading reading = music::readChordSymbol(text);
    if (!reading.symbol) {
        FUZZ_CHECK(reading.refusal.at <= text.size());
        FUZZ_CHECK(!reading.refusal.reason.empty());
        return 0;
    }
    const music::ChordSymbol &chord = *reading.symbol;
    FUZZ_CHECK(chord.root >= 0 && chord.root < 12 && chord.bass >= 0 && chord.bass < 12);
    const music::SymbolReading again = music::readChordSymbol(music::chordSymbol(chord));
    FUZZ_CHECK(again.symbol.has_value());
    FUZZ_CHECK(again.symbol->noChord == chord.noChord);
    if (!chord.noChord) {
        FUZZ_CHECK(again.symbol->root == chord.root && again.symbol->type == chord.type &&
                   again.symbol->bass == chord.bass);
    }
    return 0;
}
