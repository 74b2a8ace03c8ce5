#include "single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/hand_over_message.h"

namespace {

// A peer that has not sent its whole message by then is dropped.
constexpr int kReadTimeoutMs = 5000;

// A folder only this user can enter: ours, not a link, no rights for others.
bool isPrivateFolder(const QString &path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject *parent, uid_t peerUid)
    : QObject(parent), m_path(std::move(socketPath)), m_peerUid(peerUid) {}


QString SingleInstance::defaultSocketPath() {
    const QString name = QStringLiteral("quor-instance");
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime))
        return QDir(runtime).filePath(name);
    // The shared temporary folder: another user may have made the name
    // first, as a file, a link or a folder of theirs; then it is not used.
    const QString folder = QDir(QDir::tempPath()).filePath(QStringLiteral("quor-%1").arg(::getuid()));
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    if (isPrivateFolder(folder))
        return QDir(folder).filePath(name);
    return {};
}

bool SingleInstance::peerIsOurs(const QLocalSocket &socket) const {
    ucred cred{};
    socklen_t length = sizeof cred;
    const auto fd = static_cast<int>(socket.socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 &&
           length == sizeof cred && cred.uid == m_peerUid;
}

SingleInstance::~SingleInstance() {
    // The socket goes before the lock that says someone listens on it. The
    // listener removes the lock file too (a start waiting on it then finds
    // that its lock no longer has the name, see takeLock).
    const bool listened = m_server != nullptr;
    delete m_server;
    m_server = nullptr;
    if (m_lock >= 0) {
        if (listened)
            ::unlink(QFile::encodeName(lockPath()).constData());
        ::close(m_lock);
    }
}

QString SingleInstance::lockPath() const {
    // Beside the socket: QLocalServer puts a bare name in the temporary folder.
    const QString socket = QDir::isAbsolutePath(m_path) ? m_path : QDir(QDir::tempPath()).filePath(m_path);
    return socket + QStringLiteral(".lock");
}

bool SingleInstance::takeLock() {
    for (int tries = 0; tries < 10; ++tries) {
        if (m_lock < 0)
            m_lock = ::open(QFile::encodeName(lockPath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_lock < 0)
            return true; // no lock to be had: as before locks existed
        if (::flock(m_lock, LOCK_EX | LOCK_NB) != 0)
            return false;
        // The lock counts only while the file still has its name: a listener
        // that ended removed it, and a later start may have made a new one.
        struct stat held {}, named {};
        if (::fstat(m_lock, &held) == 0 && ::stat(QFile::encodeName(lockPath()).constData(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return true;
        ::close(m_lock);
        m_lock = -1;
    }
    return false;
}

SingleInstance::Answer SingleInstance::handTo(const QList<QByteArray> &parts, int connectMs, int timeoutMs) const {
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QLocalSocket socket;
        socket.connectToServer(m_path);
        if (!socket.waitForConnected(i == 0 ? connectMs : timeoutMs))
            return i == 0 ? Answer::Nobody : Answer::Partly;
        // Paths go only to a program of the same user.
        if (!peerIsOurs(socket)) {
            socket.abort();
            return i == 0 ? Answer::Stranger : Answer::Partly;
        }
        socket.write(parts[i]);
        const bool sent = socket.waitForBytesWritten(timeoutMs);
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(timeoutMs);
        if (!sent)
            return i == 0 ? Answer::Refused : Answer::Partly;
    }
    return Answer::Taken;
}

bool SingleInstance::handOverOrListen(const QStringList &files, int timeoutMs) {
    if (m_path.isEmpty())
        return false;
    QStringList absolute;
    for (const QString &f : files)
        absolute << QFileInfo(f).absoluteFilePath();
    const QList<QByteArray> parts = handOverParts(absolute);

    // The listener holds the lock beside the socket for as long as it
    // listens. A start that gets the lock knows nobody listens and may
    // remove a socket file a crashed program left; one that does not get
    // it waits for the holder's socket. Two starts at the same moment thus
    // never both listen.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        switch (handTo(parts, std::min(timeoutMs, 250), timeoutMs)) {
        case Answer::Taken:
            return true;
        case Answer::Partly:
            std::fprintf(stderr, "Quor: some files could not be handed to the running Quor\n");
            return true;
        case Answer::Stranger:
        case Answer::Refused:
            // Something answers there: it is never removed, and this start
            // runs on its own.
            return false;
        case Answer::Nobody:
            break;
        }
        if (takeLock())
            break;
        if (waited.elapsed() >= timeoutMs)
            return false; // a holder that never listens: run alone
        QThread::msleep(20);
    }
    // Nobody listens (or there is no lock to be had): the socket file left
    // there, if any, answers nobody.
    if (handTo(parts, 50, timeoutMs) == Answer::Taken)
        return true;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_path);
    m_server->listen(m_path);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::readConnection);
    return false;
}

void SingleInstance::readConnection() {
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsOurs(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Read as it comes and stop at the limit: Qt would otherwise keep
        // whatever the peer sends.
        socket->setReadBufferSize(64 * 1024);
        auto message = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, socket, [socket, message] {
            while (socket->bytesAvailable() > 0) {
                const qint64 room = kMaxHandOverMessageBytes + 1 - message->size();
                message->append(socket->read(std::min<qint64>(room, 64 * 1024)));
                if (message->size() > kMaxHandOverMessageBytes) {
                    message->clear();
                    socket->abort();
                    return;
                }
            }
        });
        connect(socket, &QLocalSocket::readChannelFinished, this, [this, socket, message] {
            if (socket->bytesAvailable() > 0 &&
                message->size() + socket->bytesAvailable() <= kMaxHandOverMessageBytes)
                message->append(socket->readAll());
            const std::optional<QStringList> files = parseHandOverMessage(*message);
            message->clear();
            if (files && !files->isEmpty())
                emit filesReceived(*files);
        });
        QTimer::singleShot(kReadTimeoutMs, socket, &QLocalSocket::abort);
    }
}
