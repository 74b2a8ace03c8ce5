// Whole-file reads and atomic writes, with the messages the user sees when
// they fail.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

class QFile;
class QIODevice;

// Success, or the message that says why an operation failed.
struct FileResult {
    bool ok = true;
    QString message;
    // The system's errno value of a failed open, 0 when there was none.
    int error = 0;

    static FileResult success() { return {}; }
    static FileResult failure(QString message, int error = 0) { return {false, std::move(message), error}; }
    explicit operator bool() const { return ok; }
};

// File names are bytes. A name that is not UTF-8 ("bad\xff.cms") keeps
// each byte that does not decode as the lone surrogate U+DC80 + byte, so
// nativePath gives the same bytes back and the file opens by its name.
// Valid names decode as QFile::decodeName does.
QString pathFromNative(QByteArrayView bytes);
QByteArray nativePath(const QString &path);
// Whether path holds a byte that is not UTF-8 (see pathFromNative).
bool hasUndecodableBytes(const QString &path);

// Opens path for reading without ever blocking: only a regular file (links
// followed) of at most maxBytes opens; a FIFO, a device, a socket or a folder
// is refused at once. maxBytes < 0 means no bound.
FileResult openRegularFile(QFile &file, const QString &path, qint64 maxBytes);

// The failure of a read of path that the system refused with errno error.
FileResult readFailure(const QString &path, int error);

// Reads the whole regular file at path, refusing one larger than maxBytes
// (the largest a valid file of its kind can be).
FileResult readFileBytes(const QString &path, QByteArray &data, qint64 maxBytes);

// Writes a file whole or not at all. The target must be a regular file (a
// symbolic link is followed and its file replaced) or a new name; a device,
// FIFO, socket or folder is refused. The bytes go to a temporary file next to
// the target; commit() replaces the target only after every write, the flush
// and the sync succeeded and the size on disk is the size written. Any
// failure leaves the old file byte for byte. Destroying an uncommitted
// writer throws the temporary file away.
class SafeFileWriter {
public:
    explicit SafeFileWriter(QString path);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter &) = delete;
    SafeFileWriter &operator=(const SafeFileWriter &) = delete;

    // Checks the target and opens the temporary file.
    FileResult open();
    // Appends bytes; false once any write failed (commit() then says why).
    bool write(QByteArrayView bytes);
    // The temporary file, for writers that stream into a QIODevice (for
    // example QPdfWriter); their writes are checked at commit().
    QIODevice *device() { return &m_file; }
    // The bytes write() has taken so far.
    qint64 written() const { return m_written; }
    // Replaces the target, or says why not and throws the temporary file
    // away. With expectedSize >= 0 it also fails unless exactly that many
    // bytes were written (a stream that stopped early).
    FileResult commit(qint64 expectedSize = -1);
    // Throws the temporary file away; the target stays as it was.
    void cancel();

    const QString &path() const { return m_path; }

private:
    FileResult fail(int error);

    QString m_path;
    QSaveFile m_file;
    int m_error = 0;
    qint64 m_written = 0;
    bool m_open = false;
};

// Writes data to path with a SafeFileWriter.
FileResult writeFileBytes(const QString &path, QByteArrayView data);

// The message for a write to path that failed with errno value error:
// "Access to %1 was denied." when a permission is missing, otherwise the
// general text followed by the system's reason. A save writes a new file
// beside the old one, so a writable file in a folder that takes no new
// file says that of the folder.
QString writeErrorText(const QString &path, int error);
