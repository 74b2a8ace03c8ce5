/*
 * Converts a configuration to and from the bytes of its file, and wraps both directions with file
 * access. Writer and reader go through the same sequence of two layers, two lengths and two texts;
 * no tags mark the fields, so a change in one must be matched in the other. The fixed part is 2 x
 * 150 cells of 4 bytes plus two 4-byte lengths, 1208 bytes.
 */
#include "fretboard_config_file.h"

#include <QDir>

#include "data/archive.h"

namespace {

void writeLayer(ArchiveWriter &ar, const FretboardLayer &layer) {
    for (const auto &string : layer) {
        ar.writeInt32s(string);
    }
}

// Reads whole cells while they last; returns false when the data ran out.
bool readLayer(ArchiveReader &ar, FretboardLayer &layer) {
    for (auto &string : layer) {
        for (std::int32_t &cell : string) {
            // Checked before each cell, so a file that ends inside a layer is noticed before
            // anything is read past its end.
            if (!ar.has(4)) {
                return false;
            }
            cell = ar.readInt32();
        }
    }
    return true;
}

} // namespace

QByteArray writeFretboardConfigurationBytes(const FretboardConfiguration &config) {
    // The texts are converted first because the stored lengths count the encoded bytes, not the
    // QString's characters.
    const QByteArray title = toWindows1252(config.title);
    const QByteArray comments = toWindows1252(config.comments);
    ArchiveWriter ar(kFretboardConfigFixedBytes + title.size() + comments.size());
    writeLayer(ar, config.checked);
    writeLayer(ar, config.marked);
    ar.writeInt32(static_cast<std::int32_t>(title.size()));
    ar.writeInt32(static_cast<std::int32_t>(comments.size()));
    ar.writeBytes(
        {reinterpret_cast<const std::uint8_t *>(title.data()), static_cast<std::size_t>(title.size())});
    ar.writeBytes(
        {reinterpret_cast<const std::uint8_t *>(comments.data()), static_cast<std::size_t>(comments.size())});
    return ar.take();
}

FileResult readFretboardConfigurationBytes(QByteArrayView data, FretboardConfiguration &config,
                                           const QString &fileName) {
    // Everything is read into a copy, and config is assigned only after the last check, so each
    // failure return leaves it unchanged.
    FretboardConfiguration read = config;
    ArchiveReader ar(data);
    // The order matters: each read moves the archive on, and has(8) covers both lengths that
    // follow the layers.
    if (!readLayer(ar, read.checked) || !readLayer(ar, read.marked) || !ar.has(8)) {
        return FileResult::failure(
            QStringLiteral("%1 is not a fretboard configuration file: it is too short to hold a "
                           "configuration.")
                .arg(fileName));
    }
    const std::int32_t titleLength = ar.readInt32();
    const std::int32_t commentsLength = ar.readInt32();
    // Negative lengths are refused first, as one could cancel out the other in the sum. The sum is
    // 64-bit because two lengths of 2,000,000,000 would overflow an int32. Bytes left over after
    // the comments are accepted.
    if (titleLength < 0 || commentsLength < 0 || qint64{titleLength} + commentsLength > ar.remaining()) {
        return FileResult::failure(
            QStringLiteral(
                "%1 is not a fretboard configuration file: its title or comments do not fit in it.")
                .arg(fileName));
    }
    read.title = ar.readText(titleLength);
    read.comments = ar.readText(commentsLength);
    config = std::move(read);
    return FileResult::success();
}

FileResult loadFretboardConfigurationFile(const QString &path, FretboardConfiguration &config) {
    QByteArray bytes;
    // The size limit is passed to the read itself, so it applies before any parsing.
    if (FileResult result = readFileBytes(path, bytes, kMaxFretboardConfigurationFileBytes); !result) {
        return result;
    }
    // The path serves as the file name in the error messages.
    return readFretboardConfigurationBytes(bytes, config, path);
}

FileResult saveFretboardConfigurationFile(const QString &path, const FretboardConfiguration &config) {
    return writeFileBytes(path, writeFretboardConfigurationBytes(config));
}

QString fretboardConfigurationsFolder(const QString &startDirectory) {
    // Only builds the path; the folder is neither created nor checked.
    return QDir(startDirectory).filePath(QStringLiteral("Fretboard configurations"));
}
