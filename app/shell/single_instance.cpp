#include "single_instance.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {

// Each message is a QStringList in a QDataStream; a peer that sends more
// than this is not one of ours.
constexpr qint64 kMaxMessage = 1 << 20;

} // namespace

SingleInstance::SingleInstance(QString key, QObject *parent) : QObject(parent), m_key(std::move(key)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultKey() { return QStringLiteral("quor-%1").arg(::getuid()); }

bool SingleInstance::handOverOrListen(const QStringList &files, int timeoutMs) {
    QStringList absolute;
    for (const QString &f : files)
        absolute << QFileInfo(f).absoluteFilePath();

    QLocalSocket socket;
    socket.connectToServer(m_key);
    if (socket.waitForConnected(timeoutMs)) {
        QByteArray message;
        QDataStream out(&message, QIODevice::WriteOnly);
        out << absolute;
        socket.write(message);
        const bool sent = socket.waitForBytesWritten(timeoutMs);
        socket.disconnectFromServer();
        if (sent)
            return true;
    }

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a program that crashed would block listening.
    QLocalServer::removeServer(m_key);
    m_server->listen(m_key);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::readConnection);
    return false;
}

void SingleInstance::readConnection() {
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readChannelFinished, this, [this, socket] {
            const QByteArray message = socket->readAll();
            if (message.size() > kMaxMessage)
                return;
            QDataStream in(message);
            QStringList files;
            in >> files;
            if (in.status() == QDataStream::Ok && !files.isEmpty())
                emit filesReceived(files);
        });
    }
}
