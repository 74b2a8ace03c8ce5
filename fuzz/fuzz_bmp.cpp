// Bitmap files: any bytes give one of the loader's results, and a loaded
// bitmap matches its description.
#include <cstddef>
#include <cstdint>

#include "core/bitmap_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    silenceQt();
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QImage image;
    BitmapInfo info;
    const int result = decodeBitmapFile(bytes, &image, &info);
    FUZZ_CHECK(result == kBitmapLoaded || result == kBitmapReadError || result == kBitmapInvalidHeader);
    if (result == kBitmapLoaded) {
        FUZZ_CHECK(!image.isNull());
        FUZZ_CHECK(info.width == image.width() && info.height == image.height());
    } else {
        FUZZ_CHECK(image.isNull());
    }
    return 0;
}
