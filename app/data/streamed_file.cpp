#include "streamed_file.h"

#include <QFileInfo>

StreamedFileWriter::StreamedFileWriter(const QString &path) : m_path(path), m_file(path) {}

StreamedFileWriter::~StreamedFileWriter() {
    cancel();
}

FileResult StreamedFileWriter::failure() const {
    // The texts of writeFileBytes, so both kinds of save fail alike.
    if (m_file.error() == QFileDevice::PermissionsError)
        return FileResult::failure(QStringLiteral("Access to %1 was denied.").arg(m_path));
    return FileResult::failure(QStringLiteral("An unexpected error occurred while writing %1.").arg(m_path));
}

FileResult StreamedFileWriter::open() {
    m_written = 0;
    // QSaveFile renames its temporary file over the target: a FIFO or a
    // device named as the output would be replaced by a plain file.
    const QFileInfo target(m_path);
    if (target.exists() && !target.isFile()) {
        m_failed = true;
        return FileResult::failure(QStringLiteral("%1 is not a regular file.").arg(m_path));
    }
    m_failed = !m_file.open(QIODevice::WriteOnly);
    return m_failed ? failure() : FileResult::success();
}

bool StreamedFileWriter::write(QByteArrayView bytes) {
    if (m_failed || !m_file.isOpen())
        return false;
    if (m_file.write(bytes.data(), bytes.size()) != bytes.size()) {
        m_failed = true;
        return false;
    }
    m_written += bytes.size();
    return true;
}

FileResult StreamedFileWriter::commit(qint64 expectedSize) {
    if (!m_file.isOpen())
        return failure();
    if (m_failed || (expectedSize >= 0 && m_written != expectedSize)) {
        const FileResult result = failure();
        m_file.cancelWriting();
        m_file.commit(); // only closes: the target is left alone
        return result;
    }
    if (!m_file.commit())
        return failure();
    return FileResult::success();
}

void StreamedFileWriter::cancel() {
    if (m_file.isOpen()) {
        m_file.cancelWriting();
        m_file.commit();
    }
}
