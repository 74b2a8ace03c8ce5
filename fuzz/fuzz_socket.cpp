// Messages a second start sends over the single-instance socket: a message
// that reads is exactly the encoding of the list it gives, and nothing
// larger than the limit reads.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "shell/hand_over_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    silenceQt();
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::optional<QStringList> files = parseHandOverMessage(bytes);
    if (!files)
        return 0;
    FUZZ_CHECK(bytes.size() <= kMaxHandOverMessageBytes);
    FUZZ_CHECK(handOverMessage(*files) == bytes);
    return 0;
}
