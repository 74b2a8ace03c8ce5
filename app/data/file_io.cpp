/*
 * Reads a file into memory and writes one through QSaveFile, with errorText turning a failure of
 * either into the user's message.
 */
#include "file_io.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString errorText(const QString &path, QFileDevice::FileError error, bool writing) {
    const QString &name = path;
    // Asked only for reads, since a file about to be written may rightly not exist yet. A link
    // whose target is gone counts as not found.
    if (!writing && !QFileInfo::exists(path)) {
        return QStringLiteral("%1 was not found.").arg(name);
    }
    if (error == QFileDevice::PermissionsError) {
        return QStringLiteral("Access to %1 was denied.").arg(name);
    }
    return writing ? QStringLiteral("An unexpected error occurred while writing %1.").arg(name)
                   : QStringLiteral("An unexpected error occurred while reading %1.").arg(name);
}

} // namespace

FileResult readFileBytes(const QString &path, QByteArray &data, qint64 maxBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return FileResult::failure(errorText(path, file.error(), false));
    }
    QByteArray bytes = maxBytes >= 0 ? file.read(maxBytes) : file.readAll();
    // An empty result may be an empty file, so only error() tells a failed read.
    if (file.error() != QFileDevice::NoError) {
        return FileResult::failure(errorText(path, file.error(), false));
    }
    // The caller's data changes only once the read has succeeded.
    data = std::move(bytes);
    return FileResult::success();
}

FileResult writeFileBytes(const QString &path, QByteArrayView data) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return FileResult::failure(errorText(path, file.error(), true));
    }
    if (file.write(data.data(), data.size()) != data.size()) {
        // Taken before cancelWriting() so the message reports the write's own error.
        const auto error = file.error();
        file.cancelWriting();
        return FileResult::failure(errorText(path, error, true));
    }
    // Until this succeeds the old file stays in place.
    if (!file.commit()) {
        return FileResult::failure(errorText(path, file.error(), true));
    }
    return FileResult::success();
}
