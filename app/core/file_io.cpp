#include "core/file_io.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

bool isPermissionError(int error) {
    return error == EACCES || error == EPERM;
}

QString notRegularText(const QString &path) {
    return QStringLiteral("%1 is not a regular file.").arg(path);
}

int lastError() {
    return errno != 0 ? errno : EIO;
}

// Why the temporary file next to path could not be made: the target or its
// folder not writable (EACCES, EROFS) is a better reason than what the
// temporary file engine saw. folderOnly: the target itself is writable,
// only its folder takes no new file.
int whyNotWritable(const QString &path, int openError, bool &folderOnly) {
    folderOnly = false;
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    if (info.exists() && ::access(target.constData(), W_OK) != 0)
        return errno;
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    if (::access(folder.constData(), W_OK | X_OK) != 0) {
        const int error = errno;
        folderOnly = info.exists() && isPermissionError(error);
        return error;
    }
    return openError != 0 ? openError : EIO;
}

// The length of the UTF-8 sequence at bytes[i], 0 when none starts there
// (overlong forms and surrogates included, as QString's decoder refuses them).
qsizetype utf8SequenceAt(QByteArrayView bytes, qsizetype i) {
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char b = at(i);
    if (b < 0x80)
        return 1;
    qsizetype n = 0;
    char32_t least = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        least = 0x10000;
    } else {
        return 0;
    }
    if (i + n > bytes.size())
        return 0;
    char32_t code = b & (0x7F >> n);
    for (qsizetype k = 1; k < n; ++k) {
        if ((at(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (at(i + k) & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return n;
}

bool isEscapedByte(QChar c) {
    return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF;
}

} // namespace

FileResult readFailure(const QString &path, int error) {
    if (error == ENOENT || error == ENOTDIR)
        return FileResult::failure(QStringLiteral("%1 was not found.").arg(path), error);
    if (isPermissionError(error))
        return FileResult::failure(QStringLiteral("Access to %1 was denied.").arg(path), error);
    return FileResult::failure(
        QStringLiteral("An unexpected error occurred while reading %1. %2.").arg(path, systemReason(error)), error);
}

QString pathFromNative(QByteArrayView bytes) {
    QString path = QFile::decodeName(bytes.toByteArray());
    if (QFile::encodeName(path) == bytes)
        return path;
    path.clear();
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype n = utf8SequenceAt(bytes, i);
        if (n == 0) {
            path += QChar(0xDC00 + static_cast<unsigned char>(bytes[i]));
            ++i;
        } else {
            path += QString::fromUtf8(bytes.sliced(i, n));
            i += n;
        }
    }
    return path;
}

bool hasUndecodableBytes(const QString &path) {
    for (qsizetype i = 0; i < path.size(); ++i) {
        // A lone low surrogate: one after a high surrogate is half a character.
        if (isEscapedByte(path[i]) && (i == 0 || !path[i - 1].isHighSurrogate()))
            return true;
    }
    return false;
}

QByteArray nativePath(const QString &path) {
    if (!hasUndecodableBytes(path))
        return QFile::encodeName(path);
    QByteArray bytes;
    qsizetype run = 0;
    for (qsizetype i = 0; i <= path.size(); ++i) {
        const bool escaped = i < path.size() && isEscapedByte(path[i]) && (i == 0 || !path[i - 1].isHighSurrogate());
        if (i == path.size() || escaped) {
            bytes += QStringView(path).sliced(run, i - run).toUtf8();
            if (escaped)
                bytes += static_cast<char>(path[i].unicode() - 0xDC00);
            run = i + 1;
        }
    }
    return bytes;
}

QString writeErrorText(const QString &path, int error) {
    if (isPermissionError(error))
        return QStringLiteral("Access to %1 was denied.").arg(path);
    return QStringLiteral("An unexpected error occurred while writing %1. %2.")
        .arg(path, systemReason(error));
}

FileResult openRegularFile(QFile &file, const QString &path, qint64 maxBytes) {
    const QByteArray native = nativePath(path);
    struct stat st {};
    // Looked at before opening, so that no device is ever opened; checked
    // again on the descriptor in case the name changed in between.
    if (::stat(native.constData(), &st) != 0)
        return readFailure(path, errno);
    if (!S_ISREG(st.st_mode))
        return FileResult::failure(notRegularText(path));
    // O_NONBLOCK: a FIFO put in place after the check must not hang open().
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return readFailure(path, errno);
    FileResult refused;
    if (::fstat(fd, &st) != 0)
        refused = readFailure(path, errno);
    else if (!S_ISREG(st.st_mode))
        refused = FileResult::failure(notRegularText(path));
    else if (maxBytes >= 0 && st.st_size > maxBytes)
        refused = FileResult::failure(QStringLiteral("%1 is larger than any file of its kind can be.").arg(path));
    if (refused.ok) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return FileResult::success();
        refused = readFailure(path, EIO);
    }
    ::close(fd);
    return refused;
}

FileResult readFileBytes(const QString &path, QByteArray &data, qint64 maxBytes) {
    QFile file;
    if (FileResult opened = openRegularFile(file, path, maxBytes); !opened)
        return opened;
    errno = 0;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return readFailure(path, lastError());
    // The file may have grown since it was opened.
    if (maxBytes >= 0 && bytes.size() > maxBytes)
        return FileResult::failure(
            QStringLiteral("%1 is larger than any file of its kind can be.").arg(path));
    data = std::move(bytes);
    return FileResult::success();
}

SafeFileWriter::SafeFileWriter(QString path) : m_path(std::move(path)), m_file(m_path) {}

SafeFileWriter::~SafeFileWriter() {
    if (m_open)
        cancel();
}

FileResult SafeFileWriter::open() {
    // The temporary file and the rename go through Qt, which knows names
    // only as UTF-8: such a name is refused rather than written under
    // another one.
    if (hasUndecodableBytes(m_path))
        return FileResult::failure(
            QStringLiteral("%1 can not be written: its name is not UTF-8. Save it under another name.").arg(m_path));
    const QByteArray native = QFile::encodeName(m_path);
    struct stat st {};
    // stat follows links: a link to a regular file is fine (QSaveFile
    // replaces the file it points to), one to a device is not.
    if (::stat(native.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return FileResult::failure(notRegularText(m_path));
    } else if (errno != ENOENT) {
        return FileResult::failure(writeErrorText(m_path, errno));
    }
    errno = 0;
    if (!m_file.open(QIODevice::WriteOnly)) {
        bool folderOnly = false;
        const int error = whyNotWritable(m_path, errno, folderOnly);
        if (folderOnly)
            return FileResult::failure(QStringLiteral("%1 can not be saved: its folder %2 is not writable.")
                                           .arg(m_path, QFileInfo(m_path).absolutePath()), error);
        return FileResult::failure(writeErrorText(m_path, error), error);
    }
    m_open = true;
    m_error = 0;
    m_written = 0;
    return FileResult::success();
}

bool SafeFileWriter::write(QByteArrayView bytes) {
    if (!m_open || m_error != 0)
        return false;
    errno = 0;
    if (m_file.write(bytes.data(), bytes.size()) != bytes.size()) {
        m_error = lastError();
        return false;
    }
    m_written += bytes.size();
    return true;
}

FileResult SafeFileWriter::fail(int error) {
    cancel();
    return FileResult::failure(writeErrorText(m_path, error));
}

FileResult SafeFileWriter::commit(qint64 expectedSize) {
    if (!m_open)
        return FileResult::failure(writeErrorText(m_path, EBADF));
    if (m_error != 0)
        return fail(m_error);
    if (expectedSize >= 0 && m_written != expectedSize)
        return fail(EIO);
    // QSaveFile's own commit loses an error of its last flush and renames
    // anyway, so everything is flushed and checked here first.
    errno = 0;
    if (!m_file.flush())
        return fail(lastError());
    if (m_file.error() != QFileDevice::NoError) {
        // A writer on device() failed; Qt kept only its text.
        const QString reason = m_file.errorString();
        cancel();
        return FileResult::failure(
            QStringLiteral("An unexpected error occurred while writing %1. %2.").arg(m_path, reason));
    }
    const int fd = m_file.handle();
    if (::fsync(fd) != 0)
        return fail(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail(errno);
    if (st.st_size != m_file.pos())
        return fail(EIO);
    errno = 0;
    m_open = false;
    if (!m_file.commit())
        return FileResult::failure(writeErrorText(m_path, lastError()));
    return FileResult::success();
}

void SafeFileWriter::cancel() {
    if (!m_open)
        return;
    m_open = false;
    m_file.cancelWriting();
    // With the write cancelled, commit() only removes the temporary file.
    m_file.commit();
}

FileResult writeFileBytes(const QString &path, QByteArrayView data) {
    SafeFileWriter writer(path);
    if (FileResult opened = writer.open(); !opened)
        return opened;
    writer.write(data);
    return writer.commit();
}
