#include "single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <algorithm>
#include <memory>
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

SingleInstance::~SingleInstance() = default;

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

bool SingleInstance::handOverOrListen(const QStringList &files, int timeoutMs) {
    if (m_path.isEmpty())
        return false;
    QStringList absolute;
    for (const QString &f : files)
        absolute << QFileInfo(f).absoluteFilePath();

    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (socket.waitForConnected(timeoutMs)) {
        // Paths go only to a program of the same user.
        if (peerIsOurs(socket)) {
            const QByteArray message = handOverMessage(absolute);
            if (message.size() <= kMaxHandOverMessageBytes) {
                socket.write(message);
                const bool sent = socket.waitForBytesWritten(timeoutMs);
                socket.disconnectFromServer();
                if (sent)
                    return true;
            }
        }
        socket.abort();
    }

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a program that crashed would block listening.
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
