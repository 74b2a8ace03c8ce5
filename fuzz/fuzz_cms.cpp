// Sequence files: any bytes either load or are refused, the same read from
// memory as from a device a few bytes at a time; what loads writes out the
// same way twice. The bytes after the last field are an extension
// block, no block, or a block refused whole; what is read writes back as read.
#include <QBuffer>

#include <cstddef>
#include <cstdint>

#include "data/archive.h"
#include "data/quor_doc.h"
#include "data/sequence_extension.h"
#include "fuzz_support.h"
#include "settings/app_state.h"
#include "settings/sequence_defaults_store.h"

namespace {

QByteArray stored(const CQuorDoc &doc) {
    ArchiveWriter ar;
    doc.Serialize(ar);
    return ar.take();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    silenceQt();
    static AppState state{QStringLiteral("/nonexistent")};
    CQuorDoc doc(state.sequenceDefaults().values());
    doc.OnNewDocument();
    const QByteArray before = stored(doc);
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    ArchiveReader in(bytes);
    QString why;
    const bool read = doc.Serialize(in, &why);

    QBuffer device;
    device.setData(bytes.toByteArray());
    device.open(QIODevice::ReadOnly);
    ArchiveReader streamed(device, device.size(), 1 + static_cast<qsizetype>(size % 7));
    CQuorDoc fromDevice(state.sequenceDefaults().values());
    fromDevice.OnNewDocument();
    QString streamedWhy;
    FUZZ_CHECK(fromDevice.Serialize(streamed, &streamedWhy) == read);
    FUZZ_CHECK(streamedWhy == why && streamed.position() == in.position());
    FUZZ_CHECK(stored(fromDevice) == stored(doc));
    if (!read) {
        FUZZ_CHECK(stored(doc) == before);
        return 0;
    }
    FUZZ_CHECK(doc.selected >= -1 && doc.selected < static_cast<int>(doc.chords.size()));
    for (const auto &chord : doc.chords) {
        FUZZ_CHECK(chord->position >= 0 && chord->position <= 7);
        FUZZ_CHECK(chord->patternLength >= 1 && chord->patternLength <= 64);
    }
    FUZZ_CHECK(streamed.readRest() == bytes.sliced(in.position()));
    const SequenceExtensionRead extension = readSequenceExtension(bytes.sliced(in.position()));
    FUZZ_CHECK(extension.problem.isEmpty() || extension.extension.empty());
    if (extension.present && extension.problem.isEmpty()) {
        ArchiveWriter block;
        writeSequenceExtension(block, extension.extension);
        const SequenceExtensionRead back = readSequenceExtension(block.data());
        FUZZ_CHECK(back.problem.isEmpty() && back.extension == extension.extension);
    }
    const QByteArray once = stored(doc);
    CQuorDoc again(state.sequenceDefaults().values());
    ArchiveReader in2(once);
    FUZZ_CHECK(again.Serialize(in2));
    FUZZ_CHECK(in2.atEnd());
    FUZZ_CHECK(stored(again) == once);
    return 0;
}
