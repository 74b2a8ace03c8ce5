/*
 * Converts a strum pattern to and from its fixed-size file form. Loading and saving only add file
 * access around the two byte functions, so the format is defined in those alone. Writer and reader
 * must go through length and rows in the same order.
 */
#include "strum_pattern_file.h"

#include "data/archive.h"

QByteArray writeStrumPatternBytes(const StrumPattern &pattern) {
    // The size is 4 bytes of length plus 384 cells of 4 bytes: 4 + 1536 = 1540.
    ArchiveWriter ar(kStrumPatternFileBytes);
    ar.writeInt32(pattern.length);
    for (const auto &row : pattern.cells) {
        ar.writeInt32s(row);
    }
    return ar.take();
}

FileResult readStrumPatternBytes(QByteArrayView data, StrumPattern &pattern, const QString &fileName) {
    if (data.size() < kStrumPatternFileBytes) {
        return FileResult::failure(
            QStringLiteral("%1 is not a strum pattern file: it is too short to hold a pattern.")
                .arg(fileName));
    }
    ArchiveReader ar(data.first(kStrumPatternFileBytes));
    const std::int32_t length = ar.readInt32();
    if (length < kMinPatternLength || length > kMaxPatternLength) {
        return FileResult::failure(
            QStringLiteral("%1 is not a strum pattern file: its length %2 is outside 1 to 64 steps.")
                .arg(fileName)
                .arg(length));
    }
    // Nothing can fail from here on, as size and length were checked first; this keeps a refused
    // file from changing pattern.
    pattern.length = length;
    for (auto &row : pattern.cells) {
        ar.readInt32s(row);
    }
    return FileResult::success();
}

FileResult loadStrumPatternFile(const QString &path, StrumPattern &pattern) {
    QByteArray bytes;
    if (FileResult read = readFileBytes(path, bytes, kStrumPatternFileBytes); !read) {
        return read;
    }
    return readStrumPatternBytes(bytes, pattern, path);
}

FileResult saveStrumPatternFile(const QString &path, const StrumPattern &pattern) {
    return writeFileBytes(path, writeStrumPatternBytes(pattern));
}
