// One Quor per user: a second start hands the files of its command line to
// the running program over a local socket only the same user can reach,
// then ends.
#pragma once

#include <QObject>
#include <QString>
#include <QByteArray>
#include <QList>
#include <QStringList>

#include <sys/types.h>
#include <unistd.h>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // socketPath names the socket (a full path; empty: no single instance).
    // Only a peer of user peerUid is talked to, on either side.
    explicit SingleInstance(QString socketPath = defaultSocketPath(), QObject *parent = nullptr,
                            uid_t peerUid = ::getuid());
    ~SingleInstance() override;

    // Gives files to a running instance and returns true when one took them
    // (a long list in several messages); otherwise starts listening for
    // later starts and returns false. A socket that answers is never
    // removed: when its program is not ours or does not take the files,
    // this start runs on its own without listening. Of two starts at the
    // same moment one listens and the other hands over (a lock beside the
    // socket settles it).
    bool handOverOrListen(const QStringList &files, int timeoutMs = 1000);

    // The socket in $XDG_RUNTIME_DIR when that is the user's own private
    // folder, otherwise in a folder of our own made in the temporary folder
    // (0700, owned by the user, not a link). Empty when neither can be had:
    // then every start runs on its own.
    static QString defaultSocketPath();

signals:
    // Files a later start handed over (absolute paths), on the user-interface thread.
    void filesReceived(const QStringList &files);

private:
    enum class Answer { Taken, Partly, Nobody, Stranger, Refused };
    Answer handTo(const QList<QByteArray> &parts, int connectMs, int timeoutMs) const;
    // The lock beside the socket: true when this start holds it (or there
    // is none to be had), false while another start or program holds it.
    bool takeLock();
    QString lockPath() const;
    void readConnection();
    bool peerIsOurs(const QLocalSocket &socket) const;

    QString m_path;
    uid_t m_peerUid;
    QLocalServer *m_server = nullptr;
    int m_lock = -1;
};
