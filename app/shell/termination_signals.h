// SIGTERM, SIGINT and SIGHUP end the program as Exit does. The handler only
// writes to a pipe; the user-interface thread reads it and emits the signal.
#pragma once

#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; one object per process.
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // Whether a signal came, also before the event loop has told anyone:
    // long steps of the start (opening many files, the sound) ask between
    // their parts.
    static bool received();

signals:
    void terminationRequested(int signalNumber);

private:
    QSocketNotifier *m_notifier = nullptr;
};
