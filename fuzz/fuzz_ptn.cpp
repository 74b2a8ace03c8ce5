// Strum pattern files: a pattern that loads has a length of 1 to 64 and
// writes back to the bytes it came from.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "sound/strum_pattern_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    silenceQt();
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    StrumPattern pattern;
    const StrumPattern before = pattern;
    if (!readStrumPatternBytes(bytes, pattern, QStringLiteral("fuzz.ptn"))) {
        FUZZ_CHECK(pattern.length == before.length && pattern.cells == before.cells);
        return 0;
    }
    FUZZ_CHECK(pattern.length >= 1 && pattern.length <= 64);
    const QByteArray written = writeStrumPatternBytes(pattern);
    FUZZ_CHECK(written.size() == kStrumPatternFileBytes);
    if (bytes.size() >= kStrumPatternFileBytes) {
        FUZZ_CHECK(written == bytes.first(kStrumPatternFileBytes));
    }
    return 0;
}
