// One Quor per user: a second start hands the files of its command line to
// the running program over a local socket only the same user can reach,
// then ends.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // key names the socket; the default is per user.
    explicit SingleInstance(QString key = defaultKey(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // Gives files to a running instance and returns true when one took them;
    // otherwise starts listening for later starts and returns false.
    bool handOverOrListen(const QStringList &files, int timeoutMs = 1000);

    static QString defaultKey();

signals:
    // Files a later start handed over (absolute paths), on the user-interface thread.
    void filesReceived(const QStringList &files);

private:
    void readConnection();

    QString m_key;
    QLocalServer *m_server = nullptr;
};
