// A file written piece by piece, for outputs too large to build in memory
// first (the exports). Like writeFileBytes, it goes through a temporary
// file that replaces the old one only at commit(): a failed, cancelled or
// interrupted write leaves the old file whole and no part of the new one.
#pragma once

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

#include "data/file_io.h"

class StreamedFileWriter {
public:
    explicit StreamedFileWriter(const QString &path);
    // Drops the temporary file unless commit() succeeded.
    ~StreamedFileWriter();
    StreamedFileWriter(const StreamedFileWriter &) = delete;
    StreamedFileWriter &operator=(const StreamedFileWriter &) = delete;

    // Fails when the target exists and is not a regular file (a folder, a
    // FIFO, a device), which the rename at commit would replace.
    FileResult open();
    // Appends bytes; false once a write has failed (later writes do nothing).
    bool write(QByteArrayView bytes);
    qint64 written() const { return m_written; }
    // Replaces the target with what was written: fails when a write failed,
    // when expectedSize >= 0 and the bytes written differ from it, or when
    // the file cannot be completed.
    FileResult commit(qint64 expectedSize = -1);
    // Throws away what was written.
    void cancel();

private:
    FileResult failure() const;

    QString m_path;
    QSaveFile m_file;
    qint64 m_written = 0;
    bool m_failed = false;
};
