// Fretboard configuration files: whatever loads writes back and loads the
// same again.
#include <cstddef>
#include <cstdint>

#include "fretboard/fretboard_config_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    silenceQt();
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    FretboardConfiguration config;
    // A known title set before the read lets the refusal branch detect a failed read that has
    // already changed it.
    config.title = QStringLiteral("before");
    if (!readFretboardConfigurationBytes(bytes, config, QStringLiteral("fuzz.frt"))) {
        FUZZ_CHECK(config.title == QStringLiteral("before"));
        return 0;
    }
    const QByteArray written = writeFretboardConfigurationBytes(config);
    FretboardConfiguration again;
    // What the writer produces must be accepted, even when it differs from the input bytes.
    FUZZ_CHECK(readFretboardConfigurationBytes(written, again, QStringLiteral("fuzz.frt")));
    FUZZ_CHECK(again.checked == config.checked && again.marked == config.marked);
    FUZZ_CHECK(again.title == config.title && again.comments == config.comments);
    // Comparing the bytes also covers anything written beyond the four fields compared above, and
    // shows that a second write changes nothing.
    FUZZ_CHECK(writeFretboardConfigurationBytes(again) == written);
    return 0;
}
