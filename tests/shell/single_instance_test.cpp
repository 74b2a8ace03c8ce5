#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <csignal>

#include "qt_test_app.h"
#include "shell/single_instance.h"
#include "shell/termination_signals.h"

namespace {

class ShellProcessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testApp<QCoreApplication>(); }
    static bool waitFor(QSignalSpy &spy, int ms = 3000) {
        QElapsedTimer t;
        t.start();
        while (spy.isEmpty() && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return !spy.isEmpty();
    }
};

TEST_F(ShellProcessTest, ASecondStartHandsItsFilesToTheFirst) {
    const QString key = QStringLiteral("quor-test-%1").arg(QCoreApplication::applicationPid());
    SingleInstance first(key);
    ASSERT_FALSE(first.handOverOrListen({}));
    QSignalSpy received(&first, &SingleInstance::filesReceived);

    SingleInstance second(key);
    EXPECT_TRUE(second.handOverOrListen({"song.cms", "/tmp/other song.cms"}));
    ASSERT_TRUE(waitFor(received));
    const QStringList files = received.first().first().toStringList();
    EXPECT_EQ(files, (QStringList{QDir::current().absoluteFilePath("song.cms"), "/tmp/other song.cms"}));
}

TEST_F(ShellProcessTest, TerminationSignalsArriveOnTheEventLoop) {
    TerminationSignals watcher;
    QSignalSpy requested(&watcher, &TerminationSignals::terminationRequested);
    ::raise(SIGTERM);
    ASSERT_TRUE(waitFor(requested));
    EXPECT_EQ(requested.first().first().toInt(), SIGTERM);
    ::raise(SIGHUP);
    requested.clear();
    ASSERT_TRUE(waitFor(requested));
    EXPECT_EQ(requested.first().first().toInt(), SIGHUP);
}

} // namespace
