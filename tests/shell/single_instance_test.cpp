/*
 * Runs SingleInstance and TerminationSignals against real local sockets, processes and signals,
 * and checks the message format by itself. A start that finds no listener gets false from
 * handOverOrListen and listens; a later start on the same path sends its files and gets true, and
 * the listener reports them through filesReceived. That signal needs a running event loop, which
 * the fixture's waitFor supplies. Where starts must be separate processes, the tests fork, and the
 * child reports by exit code: 20 for handed over, 10 for not.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <sys/stat.h>

#include "qt_test_app.h"
#include "shell/hand_over_message.h"
#include "shell/single_instance.h"
#include "shell/termination_signals.h"

namespace {

class ShellProcessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testApp<QCoreApplication>(); }
    // Runs the event loop in slices of up to 20 ms until the spy holds a signal or the time is up.
    // It returns at once if the spy already holds one, so a spy used twice must be cleared in
    // between.
    static bool waitFor(QSignalSpy &spy, int ms = 3000) {
        QElapsedTimer t;
        t.start();
        while (spy.isEmpty() && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return !spy.isEmpty();
    }
};

TEST_F(ShellProcessTest, ASecondStartHandsItsFilesToTheFirst) {
    // The process id keeps test programs running side by side off each other's socket.
    const QString key = QStringLiteral("quor-test-%1").arg(QCoreApplication::applicationPid());
    SingleInstance first(key);
    ASSERT_FALSE(first.handOverOrListen({}));
    // The spy is connected before the second start, so no signal can slip past it.
    QSignalSpy received(&first, &SingleInstance::filesReceived);

    SingleInstance second(key);
    EXPECT_TRUE(second.handOverOrListen({"song.cms", "/tmp/other song.cms"}));
    ASSERT_TRUE(waitFor(received));
    const QStringList files = received.first().first().toStringList();
    // The relative name arrives absolute, resolved against the current folder; the absolute one
    // arrives unchanged.
    EXPECT_EQ(files, (QStringList{QDir::current().absoluteFilePath("song.cms"), "/tmp/other song.cms"}));
}

// Sets an environment variable for as long as it lives.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const QString &value)
        : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name)) {
        // The initialisers have saved the old value by now; it could not be read after this line.
        qputenv(name, value.toLocal8Bit());
    }
    ~ScopedEnv() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
    const char *m_name;
    QByteArray m_old;
    // qgetenv gives an empty array both for an unset and for an empty variable; this tells them
    // apart when restoring.
    bool m_had;
};

TEST_F(ShellProcessTest, TheSocketLivesOnlyInAFolderOfTheUsersOwn) {
    QTemporaryDir runtime, tmp;
    const QString ourFolder = QDir(tmp.path()).filePath(QStringLiteral("quor-%1").arg(::getuid()));
    // Moves the temporary folder to a fresh one, so the test neither sees nor changes a real
    // folder of that name.
    const ScopedEnv tmpdir("TMPDIR", tmp.path());
    {
        // QTemporaryDir makes its folder for the owner alone, so this one qualifies until the
        // chmod below.
        const ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path());
        EXPECT_EQ(SingleInstance::defaultSocketPath(), QDir(runtime.path()).filePath("quor-instance"));
    }
    // A runtime folder others may enter is not used; a folder of our own in
    // the temporary folder is made instead, 0700.
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0755), 0);
    {
        const ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path());
        EXPECT_EQ(SingleInstance::defaultSocketPath(), QDir(ourFolder).filePath("quor-instance"));
        struct stat st {};
        // lstat looks at the entry itself, so a symlink to a private folder would not pass for
        // one.
        ASSERT_EQ(::lstat(QFile::encodeName(ourFolder).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    // What another user could have put there first: none of it is used.
    const ScopedEnv noXdg("XDG_RUNTIME_DIR", QString());
    const std::function<void()> squatters[] = {
        [&] {
            QFile f(ourFolder);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        },
        [&] {
            ASSERT_EQ(::symlink(QFile::encodeName(runtime.path()).constData(),
                                QFile::encodeName(ourFolder).constData()),
                      0);
        },
        [&] {
            // The umask cuts the mode given to mkdir, for example 0777 to 0755 under 022, so chmod
            // sets it again.
            ASSERT_EQ(::mkdir(QFile::encodeName(ourFolder).constData(), 0777), 0);
            ::chmod(QFile::encodeName(ourFolder).constData(), 0777);
        },
    };
    for (const auto &squat : squatters) {
        // Two removals, because each handles what the other cannot: this one clears a folder,
        // QFile::remove a plain file or a symlink.
        QDir(ourFolder).removeRecursively();
        QFile::remove(ourFolder);
        squat();
        // The answer must be no path at all, not another place to listen.
        EXPECT_EQ(SingleInstance::defaultSocketPath(), QString());
    }
}

TEST_F(ShellProcessTest, APeerOfAnotherUserIsDroppedOnBothSides) {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("socket");
    // The test cannot change users, so it passes this id as the one to expect; every peer, having
    // the real id, then looks foreign.
    const uid_t someoneElse = ::getuid() + 1;
    {
        // The running program sees the second start as another user's.
        SingleInstance first(path, nullptr, someoneElse);
        ASSERT_FALSE(first.handOverOrListen({}));
        QSignalSpy received(&first, &SingleInstance::filesReceived);
        SingleInstance second(path);
        // The result is left unchecked here; what counts is that the first reports nothing.
        second.handOverOrListen({"/tmp/song.cms"});
        EXPECT_FALSE(waitFor(received, 500));
    }
    {
        // The second start sees the listener as another user's: it sends nothing.
        SingleInstance first(path);
        ASSERT_FALSE(first.handOverOrListen({}));
        QSignalSpy received(&first, &SingleInstance::filesReceived);
        SingleInstance second(path, nullptr, someoneElse);
        // False means only that nothing was handed over; the third start below shows that the
        // first still holds the socket.
        EXPECT_FALSE(second.handOverOrListen({"/tmp/song.cms"}));
        EXPECT_FALSE(waitFor(received, 500));
        // The socket answered, so it stayed: the next start of ours reaches the first.
        SingleInstance third(path);
        EXPECT_TRUE(third.handOverOrListen({"/tmp/third.cms"}));
        ASSERT_TRUE(waitFor(received));
        EXPECT_EQ(received.first().first().toStringList(), QStringList{"/tmp/third.cms"});
    }
}

// A list longer than one message goes in parts; the running program's
// socket stays and takes the next start's files too.
TEST_F(ShellProcessTest, ALongListIsHandedOverInPartsAndTheSocketStays) {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("socket");
    SingleInstance first(path);
    ASSERT_FALSE(first.handOverOrListen({}));
    QSignalSpy received(&first, &SingleInstance::filesReceived);
    QStringList files;
    // Each path ends in its index, so a lost or swapped entry shows. The 2000 paths come to
    // 632,890 characters.
    for (int i = 0; i < 2000; ++i)
        files << QStringLiteral("/home/me/") + QString(300, QLatin1Char('a' + i % 26)) + QString::number(i) + ".cms";
    // Fails early if the limit grows past this list, since the test would then no longer cover
    // splitting.
    ASSERT_GT(handOverMessage(files).size(), kMaxHandOverMessageBytes);
    // The second start is a process of its own, as a second start is.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it neither goes on with the parent's tests nor runs the
    // exit handlers it inherited.
    if (child == 0) {
        SingleInstance second(path);
        ::_exit(second.handOverOrListen(files, 3000) ? 20 : 10);
    }
    QStringList all;
    QElapsedTimer t;
    t.start();
    int status = 0;
    pid_t ended = 0;
    // The parent has to keep its event loop running while the child sends; a blocking waitpid here
    // would keep the first from reading.
    while (t.elapsed() < 8000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // WNOHANG gives 0 while the child still runs; once it has been collected it must not be
        // waited for again.
        if (ended == 0)
            ended = ::waitpid(child, &status, WNOHANG);
        // The list is rebuilt from all signals on each pass, so earlier parts are not added twice.
        all.clear();
        for (const QList<QVariant> &call : std::as_const(received))
            all += call.first().toStringList();
        // Both are needed, since the child may end before its last part is read here. Surplus
        // files end the loop too and then fail the size check.
        if (ended != 0 && all.size() >= files.size())
            break;
    }
    // Time ran out with the child still running; this wait collects it and fills status.
    if (ended == 0)
        ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 20) << "the second start did not hand over";
    EXPECT_GE(received.size(), 2);
    EXPECT_EQ(all.size(), files.size());
    EXPECT_TRUE(all == files) << "the parts came in another order or changed";
    // Without this, waitFor would return at once on the signals of the long list.
    received.clear();
    SingleInstance third(path);
    EXPECT_TRUE(third.handOverOrListen({"/tmp/after.cms"}));
    ASSERT_TRUE(waitFor(received));
    EXPECT_EQ(received.first().first().toStringList(), QStringList{"/tmp/after.cms"});
}

// Starts at the same moment, in processes of their own: exactly one
// listens, every other hands its file to it.
TEST_F(ShellProcessTest, StartsAtTheSameMomentSettleOnOneListener) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath("socket");
        // Holds the children back until all are forked. When the last write end closes, every
        // waiting read returns 0 at once, which is why each child first closes its own copy.
        int barrier[2];
        ASSERT_EQ(::pipe(barrier), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < 6; ++i) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(barrier[1]);
                char byte;
                [[maybe_unused]] const ssize_t got = ::read(barrier[0], &byte, 1); // until the parent lets go
                SingleInstance start(path);
                const bool handed = start.handOverOrListen({QStringLiteral("/tmp/%1.cms").arg(i)});
                // If the listener left at once, a slower start could find nobody there and become
                // a second listener.
                if (!handed)
                    ::usleep(1500 * 1000); // the listener stays while the others hand over
                ::_exit(handed ? 20 : 10);
            }
            children.push_back(child);
        }
        ::close(barrier[0]);
        ::close(barrier[1]);
        int listeners = 0, handedOver = 0;
        for (pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            // A child ended by a signal gets -1 and counts on neither side, so the totals below
            // fail.
            const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            listeners += code == 10 ? 1 : 0;
            handedOver += code == 20 ? 1 : 0;
        }
        EXPECT_EQ(listeners, 1);
        EXPECT_EQ(handedOver, 5);
    }
}

// Builds counts and lengths for the handmade messages, high byte first: be32(3) is 00 00 00 03.
QByteArray be32(quint32 v) {
    char b[4];
    qToBigEndian(v, b);
    return QByteArray(b, 4);
}

TEST(HandOverMessageTest, ALongListIsSplitIntoWholeMessagesInItsOrder) {
    QStringList files;
    // The padding runs from 0 to 399 characters, so the entries differ in size where one message
    // ends and the next begins.
    for (int i = 0; i < 5000; ++i)
        files << QStringLiteral("/music/") + QString(i % 400, QLatin1Char('x')) + QString::number(i);
    const QList<QByteArray> parts = handOverParts(files);
    EXPECT_GT(parts.size(), 1);
    QStringList back;
    for (const QByteArray &part : parts) {
        EXPECT_LE(part.size(), kMaxHandOverMessageBytes);
        // Each part must parse by itself, so no path may be cut in two between messages.
        const std::optional<QStringList> read = parseHandOverMessage(part);
        ASSERT_TRUE(read.has_value());
        back += *read;
    }
    EXPECT_EQ(back, files);
    // An empty list still makes one message, not zero.
    EXPECT_EQ(handOverParts({}), QList<QByteArray>{handOverMessage({})});
}

TEST(HandOverMessageTest, OnlyAWholeMessageWhoseCountsFitTheBytesIsRead) {
    // Covers an empty name, letters outside ASCII and a character that takes two UTF-16 units.
    const QStringList files{"/home/me/a.cms", "", QString::fromUtf8("/tmp/\u00e9t\u00e9 \U0001F3B8.cms")};
    EXPECT_EQ(parseHandOverMessage(handOverMessage(files)), files);
    // An empty list that was read is a result; only a refused message gives nullopt.
    EXPECT_EQ(parseHandOverMessage(handOverMessage({})), QStringList{});
    const QByteArray good = handOverMessage({"/a"});
    // The byte arrays with zeros in them are given a size, as a plain literal would end at the
    // first zero. In the row with count 3 only two lengths follow; the last row is 8 bytes over
    // the limit, from its count and length fields.
    const struct {
        const char *what;
        QByteArray bytes;
    } bad[] = {
        {"empty", {}},
        {"a count of 0xFFFFFFF0", be32(0xFFFFFFF0u) + be32(2) + QByteArray("\0a", 2)},
        {"a 64-bit count", be32(0xFFFFFFFEu) + QByteArray(8, '\0')},
        {"a count larger than the bytes", be32(3) + be32(0) + be32(0)},
        {"a length larger than the bytes", be32(1) + be32(0x7FFFFFFEu) + QByteArray("\0a", 2)},
        {"an odd length", be32(1) + be32(3) + QByteArray("\0a\0", 3)},
        {"cut short", good.left(good.size() - 1)},
        {"bytes after the list", good + "x"},
        {"over the limit",
         be32(1) + be32(kMaxHandOverMessageBytes) + QByteArray(kMaxHandOverMessageBytes, 'a')},
    };
    for (const auto &c : bad) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(parseHandOverMessage(c.bytes), std::nullopt);
    }
}

TEST_F(ShellProcessTest, ACraftedOrEndlessMessageIsDroppedAndTheProgramGoesOn) {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("socket");
    SingleInstance first(path);
    ASSERT_FALSE(first.handOverOrListen({}));
    QSignalSpy received(&first, &SingleInstance::filesReceived);
    {
        // A bare socket, so that bytes SingleInstance would not produce can be sent.
        QLocalSocket peer;
        peer.connectToServer(path);
        ASSERT_TRUE(peer.waitForConnected(1000));
        // Announces 4,294,967,280 entries but carries just one of two bytes.
        peer.write(be32(0xFFFFFFF0u) + be32(2) + QByteArray("\0a", 2));
        peer.disconnectFromServer();
        EXPECT_FALSE(waitFor(received, 300));
    }
    {
        // Far more than any message: the program stops reading and drops it.
        QLocalSocket peer;
        peer.connectToServer(path);
        ASSERT_TRUE(peer.waitForConnected(1000));
        QSignalSpy dropped(&peer, &QLocalSocket::disconnected);
        const QByteArray block(256 * 1024, 'x');
        // Sends at most 64 blocks of 256 KiB, 16 MiB in all, and stops as soon as the other side
        // hangs up.
        for (int i = 0; i < 64 && dropped.isEmpty(); ++i) {
            peer.write(block);
            peer.waitForBytesWritten(200);
            // The listener lives in this same thread and can read, and hang up, only when events
            // run.
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(waitFor(dropped));
        EXPECT_TRUE(received.isEmpty());
    }
    // A good message still arrives.
    SingleInstance second(path);
    EXPECT_TRUE(second.handOverOrListen({"/tmp/song.cms"}));
    ASSERT_TRUE(waitFor(received));
    EXPECT_EQ(received.first().first().toStringList(), QStringList{"/tmp/song.cms"});
}

TEST_F(ShellProcessTest, TerminationSignalsArriveOnTheEventLoop) {
    // Must exist before the raise, as the default action of SIGTERM would end the test program.
    TerminationSignals watcher;
    QSignalSpy requested(&watcher, &TerminationSignals::terminationRequested);
    ::raise(SIGTERM);
    ASSERT_TRUE(waitFor(requested));
    EXPECT_EQ(requested.first().first().toInt(), SIGTERM);
    ::raise(SIGHUP);
    // SIGHUP is already raised, but it is reported only once the event loop runs, so this drops
    // just the SIGTERM entry.
    requested.clear();
    ASSERT_TRUE(waitFor(requested));
    EXPECT_EQ(requested.first().first().toInt(), SIGHUP);
}

} // namespace
