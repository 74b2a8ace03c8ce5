// Every file the program writes is written whole or not at all, only to a
// regular file or a new name; every file it reads is a regular file of a
// sensible size, opened without blocking.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/file_io.h"
#include "data/quor_doc.h"
#include "fretboard/fretboard_config_file.h"
#include "message_recorder.h"
#include "player_fixtures.h"
#include "qstring_printer.h"
#include "qt_test_app.h"
#include "sequence/midi_file_export.h"
#include "sequence/chordpro_export.h"
#include "sequence/sequence_printing.h"
#include "sequence/song_sheet_document.h"
#include "settings/app_state.h"
#include "settings/fretboard_settings_file.h"
#include "settings/sequence_defaults_store.h"
#include "settings/startup_settings.h"
#include "sound/sound_font.h"
#include "sound/strum_pattern_file.h"

namespace {

// Binding the reference at namespace scope makes testAppEnvironment run during static
// initialisation, ahead of the first test body. The name is not read again here; it exists for
// that effect.
const auto &kQtApp = testAppEnvironment<QApplication>();

// A file that does not open gives a marker instead of an empty array, because an empty file also
// reads as empty. Comparing with the expected bytes thus tells a target that is gone from one that
// was cut to nothing.
QByteArray contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Writes in place with plain QFile, not through the program's writers, so a test can lay down its
// starting bytes independently of the code it checks. WriteOnly truncates what was there, and the
// file is closed when the function returns. A failed ASSERT leaves only this helper; the calling
// test goes on with the failure recorded.
void put(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Runs body in a child process and returns its exit status (-1 when the
// child did not end normally).
int inChild(const std::function<int()> &body) {
    // The child has its own copy of the process, so a lowered limit, an ignored signal or a
    // changed user id ends with it and the following tests keep theirs. Leaving through _exit
    // skips the destructors, so the child does not remove the temporary folder the parent still
    // uses. Only the exit status comes back: an EXPECT failing in the child would go unnoticed.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a writer reports, as a child's exit status.
enum Outcome { Succeeded = 0, FailedWithReason = 1, FailedOtherwise = 2, Denied = 3 };

// The order of the tests decides the answer: success first, then the fixed access sentence, then
// the system's text for the expected errno. That text is searched for anywhere in the message, so
// a writer may put a path and its own words around it. A failure that gives some other reason, or
// none, is FailedOtherwise.
int outcomeOf(bool ok, const QString &message, int expectedErrno) {
    if (ok)
        return Succeeded;
    if (message.startsWith(QStringLiteral("Access to ")) && message.endsWith(QStringLiteral(" was denied.")))
        return Denied;
    return message.contains(QString::fromLocal8Bit(std::strerror(expectedErrno))) ? FailedWithReason
                                                                                  : FailedOtherwise;
}

class FileSafetyTest : public ::testing::Test {
protected:
    // Each test starts with a new folder that already holds input.cms, five chords saved by the
    // program's own writer, so a test listing the folder has to count that file. EXPECT is used
    // because an ASSERT, which returns from its function, does not compile in a constructor.
    FileSafetyTest() {
        AppState state(dir.path());
        CQuorDoc doc(state.sequenceDefaults().values());
        doc.OnNewDocument();
        doc.title = QStringLiteral("Five chords");
        for (int i = 0; i < 5; ++i)
            doc.chords.push_back(strumOnce(8));
        EXPECT_TRUE(doc.save(path("input.cms")));
    }
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
    // Nothing but the named files: no temporary file left behind.
    QStringList files() const {
        // Hidden and System entries are asked for so that a leftover with a dot name, or a node
        // that is no ordinary file, shows up too. Sorting makes the result independent of the
        // order the folder gives.
        QStringList names =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
        names.sort();
        return names;
    }

    QTemporaryDir dir;
    MessageRecorder messages;
};

// One row of the full-disk test. The name is both the file the writer must produce and the label a
// failure is traced with.
struct Writer {
    const char *name; // the target's file name
    std::function<FileResult(const QString &target, const QString &input)> write;
};

// Each writer of the program, as the user reaches it.
std::vector<Writer> everyWriter() {
    // All the functions take a target and an input so that one loop can drive them. The document
    // saves and the exports read the input; those for patterns, boards, colours, start-up settings
    // and song sheets ignore it and build their own content.
    std::vector<Writer> writers = {
        {"song.cms",
         [](const QString &target, const QString &input) {
             AppState state(QFileInfo(target).path());
             CQuorDoc doc(state.sequenceDefaults().values());
             // Loading comes before the write and still works under the test's limit, since
             // RLIMIT_FSIZE restrains only the growth of files. A failure to load is returned as
             // it is, and would show as the wrong reason rather than as a passed save.
             if (FileResult loaded = doc.load(input); !loaded)
                 return loaded;
             return doc.save(target);
         }},
        {"pattern.ptn",
         [](const QString &target, const QString &) {
             StrumPattern pattern;
             pattern.cells[0][0] = 1;
             return saveStrumPatternFile(target, pattern);
         }},
        {"board.frt",
         [](const QString &target, const QString &) {
             FretboardConfiguration config;
             config.title = QStringLiteral("A major pentatonic");
             return saveFretboardConfigurationFile(target, config);
         }},
        {"colours.fst",
         [](const QString &target, const QString &) {
             FretboardSettings settings;
             settings.backgroundImagePath = QStringLiteral("/home/me/maple.bmp");
             return saveFretboardSettingsFile(target, settings);
         }},
        {"ZV_lst.ptn",
         [](const QString &target, const QString &) {
             // SaveStartupSettings answers only yes or no, so the reason is taken from the last
             // message shown during the call. With no message the reason is an empty string, which
             // outcomeOf counts as FailedOtherwise. The function gets only the folder, so the name
             // in this row must be the one it chooses itself.
             MessageRecorder shown;
             AppState state(QFileInfo(target).path());
             if (SaveStartupSettings(state))
                 return FileResult::success();
             return FileResult::failure(shown.messages.empty() ? QString() : shown.messages.back().text);
         }},
        {"song.mid",
         [](const QString &target, const QString &input) {
             return exportSequenceFile(SequenceExportKind::Midi, input, target);
         }},
        {"song.pdf",
         [](const QString &target, const QString &input) { return exportSequencePdfFile(input, target); }},
        {"song.cho",
         [](const QString &target, const QString &input) {
             AppState state(QFileInfo(target).path());
             CQuorDoc doc(state.sequenceDefaults().values());
             if (FileResult loaded = doc.load(input); !loaded)
                 return loaded;
             return exportSequenceChordPro(doc, 0, target);
         }},
        {"sheet.cho",
         [](const QString &target, const QString &) {
             SongSheetDocument sheet;
             // The text is 63 bytes. The title line with its line end takes 38 and would still fit
             // under the 40-byte limit of the full-disk test; the chord line is what carries it
             // past.
             sheet.change(QStringLiteral("Text"), QByteArray("{title: A song longer than the limit}\n[C]la la [G]la la [Am]la\n"));
             return sheet.save(target);
         }},
    };
    // The WAV export joins only where findSoundFont finds a font. Elsewhere the loop covers the
    // nine writers above.
    if (!findSoundFont({}).isEmpty())
        writers.push_back({"song.wav", [](const QString &target, const QString &input) {
                               return exportSequenceFile(SequenceExportKind::Wav, input, target);
                           }});
    return writers;
}

TEST_F(FileSafetyTest, AFullDiskFailsEveryWriterAndKeepsTheOldFileByteForByte) {
    // 40 lines of 35 bytes are 1400 bytes, far more than the 40-byte limit. A writer that opened
    // the old file and truncated it could not put these bytes back, so the comparison below would
    // show it.
    const QByteArray old = QByteArray("the file as it was before the save\n").repeated(40);
    for (const Writer &w : everyWriter()) {
        SCOPED_TRACE(w.name);
        const QString target = path(QString::fromLatin1(w.name));
        // First with no limit: the writer works here.
        ASSERT_EQ(inChild([&] {
                      const FileResult r = w.write(target, path("input.cms"));
                      return outcomeOf(r.ok, r.message, EFBIG);
                  }),
                  Succeeded);
        put(target, old);
        // Then files may not grow past 40 bytes: every write beyond fails
        // with EFBIG, as on a full disk, and no signal ends the child.
        const int outcome = inChild([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            // Both the soft and the hard limit become 40 bytes, and an ordinary process cannot
            // raise a hard limit again; that is why this is done in a child. The old content was
            // written by the parent, which has no such limit.
            const rlimit limit{40, 40};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const FileResult r = w.write(target, path("input.cms"));
            return outcomeOf(r.ok, r.message, EFBIG);
        });
        EXPECT_EQ(outcome, FailedWithReason);
        EXPECT_EQ(contents(target), old);
        // The expected names are sorted by the same rule as files(). The place of input.cms
        // depends on the other name: "board.frt" and "ZV_lst.ptn" come before it, "song.cms" after
        // it.
        QStringList expected{QStringLiteral("input.cms"), QString::fromLatin1(w.name)};
        expected.sort();
        EXPECT_EQ(files(), expected) << "a temporary file was left";
        // The folder must hold only input.cms again before the next writer, or that writer's list
        // of expected files would not match.
        QFile::remove(target);
    }
}

TEST_F(FileSafetyTest, AMissingPermissionSaysAccessWasDenied) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    const QString target = path("locked/song.cms");
    ASSERT_EQ(::chmod(QFile::encodeName(path("locked")).constData(), 0555), 0);
    const int outcome = inChild([&] {
        // Root may write anywhere: the check runs as nobody then.
        if (::getuid() == 0) {
            const passwd *nobody = ::getpwnam("nobody");
            // The group is changed before the user, because a process that has given up root may
            // no longer change its group. The status 9 is outside the Outcome values, so a machine
            // where the switch fails makes the test fail instead of passing unnoticed.
            if (nobody == nullptr || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
                return 9;
        }
        const FileResult r = writeFileBytes(target, "bytes");
        return r.message == QStringLiteral("Access to %1 was denied.").arg(target)
                   ? Denied
                   : outcomeOf(r.ok, r.message, EACCES);
    });
    EXPECT_EQ(outcome, Denied);
    EXPECT_FALSE(QFile::exists(target));
}

// A save makes a new file beside the old one: a writable file in a folder
// that takes no new file is not "denied", its folder is.
TEST_F(FileSafetyTest, AWritableFileInAFolderThatTakesNoNewFileNamesTheFolder) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("shared"));
    const QString target = path("shared/song.cms");
    put(target, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path("shared")).constData(), 0555), 0);
    // QTemporaryDir makes its folder accessible to its owner alone. When the child has become
    // nobody it must be able to pass through it, so that the refusal comes from "shared" and not
    // from the folder above.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const int outcome = inChild([&] {
        if (::getuid() == 0) {
            const passwd *nobody = ::getpwnam("nobody");
            if (nobody == nullptr || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
                return 9;
        }
        const FileResult r = writeFileBytes(target, "bytes");
        return r.message == QStringLiteral("%1 can not be saved: its folder %2 is not writable.")
                                .arg(target, path("shared"))
                   ? 0
                   : 1;
    });
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(contents(target), "old");
}

// File names are bytes: one that is not UTF-8 opens by them.
TEST_F(FileSafetyTest, ANameThatIsNotUtf8OpensByItsBytes) {
    // The byte ff occurs nowhere in UTF-8, and c3 opens a two-byte sequence that the bracket does
    // not continue, so the name is invalid in two ways. The file is made with ::open because QFile
    // would encode the name itself.
    const QByteArray native = QFile::encodeName(dir.path()) + "/bad\xff\xc3(.cms";
    const QByteArray bytes = contents(path("input.cms"));
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())), bytes.size());
    ::close(fd);

    const QString name = pathFromNative(native);
    EXPECT_TRUE(hasUndecodableBytes(name));
    EXPECT_EQ(nativePath(name), native);
    AppState state(dir.path());
    CQuorDoc doc(state.sequenceDefaults().values());
    ASSERT_TRUE(doc.load(name).ok) << doc.load(name).message.toStdString();
    EXPECT_EQ(doc.title, QStringLiteral("Five chords"));
    // Saved under it, Qt would write another name: refused, nothing made.
    const FileResult saved = doc.save(name);
    EXPECT_FALSE(saved.ok);
    EXPECT_TRUE(saved.message.contains(QStringLiteral("its name is not UTF-8"))) << saved.message.toStdString();
    std::vector<std::string> names;
    // The folder is read with readdir so that the names are compared as raw bytes, without Qt's
    // decoding in between. That brings in "." and "..", which the expected list therefore
    // contains.
    if (DIR *folder = ::opendir(QFile::encodeName(dir.path()).constData())) {
        while (const dirent *entry = ::readdir(folder))
            names.emplace_back(entry->d_name);
        ::closedir(folder);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "bad\xff\xc3(.cms", "input.cms"}));

    // Names that are UTF-8 (or a high surrogate pair) stay as Qt has them.
    for (const QByteArray &valid : {QByteArray("/tmp/\xc3\xa9t\xc3\xa9.cms"), QByteArray("/tmp/\xf0\x9f\x8e\xb8"),
                                    QByteArray("plain.cms"), QByteArray()}) {
        EXPECT_EQ(pathFromNative(valid), QFile::decodeName(valid));
        EXPECT_FALSE(hasUndecodableBytes(pathFromNative(valid)));
        EXPECT_EQ(nativePath(pathFromNative(valid)), valid);
    }
    // Each case is invalid for another reason: an overlong form, a surrogate written as UTF-8, a
    // code point above the Unicode range, a sequence cut short and a continuation byte with no
    // start. Going to a QString and back must still give the same bytes.
    for (const QByteArray &invalid : {QByteArray("\xc0\x80"), QByteArray("\xed\xa0\x80"), QByteArray("a\xf4\x90\x80\x80"),
                                      QByteArray("\xe2\x82"), QByteArray("\x80x")})
        EXPECT_EQ(nativePath(pathFromNative(invalid)), invalid) << invalid.toHex().toStdString();
}

// A link loop is not "not there": the user is told why it does not open.
TEST_F(FileSafetyTest, ALinkLoopSaysWhyItDoesNotOpen) {
    // Both link targets are relative and are resolved in the folder that holds the link, so the
    // two names lead to each other and never to a file. Opening either one ends with ELOOP.
    ASSERT_EQ(::symlink("loop-b.cms", QFile::encodeName(path("loop-a.cms")).constData()), 0);
    ASSERT_EQ(::symlink("loop-a.cms", QFile::encodeName(path("loop-b.cms")).constData()), 0);
    AppState state(dir.path());
    CQuorDoc doc(state.sequenceDefaults().values());
    EXPECT_FALSE(doc.OnOpenDocument(path("loop-a.cms")));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(messages.messages[0].text.contains(QString::fromLocal8Bit(std::strerror(ELOOP))))
        << messages.messages[0].text.toStdString();
    EXPECT_TRUE(messages.messages[0].text.contains(path("loop-a.cms")));
}

TEST_F(FileSafetyTest, OnlyARegularFileOrANewNameIsWritten) {
    const QByteArray native = QFile::encodeName(dir.path());
    ASSERT_EQ(::mkfifo((native + "/fifo").constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address was zeroed and at most one byte less than the array is copied, so the path stays
    // terminated.
    std::strncpy(address.sun_path, (native + "/socket").constData(), sizeof address.sun_path - 1);
    // Binding is what creates the socket's node in the folder; nothing needs to listen or connect
    // for this test.
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::symlink((native + "/fifo").constData(), (native + "/link to fifo").constData()), 0);
    // The type is what stat must still report after the refused writes. A writer that renamed a
    // new file over the name would turn it into a regular file. For the link the type is that of
    // the fifo, since stat follows links, while the message must name the link as the caller gave
    // it.
    struct Case {
        const char *name;
        mode_t type;
    };
    std::vector<Case> cases = {
        {"fifo", S_IFIFO}, {"folder", S_IFDIR}, {"socket", S_IFSOCK}, {"link to fifo", S_IFIFO}};
    // A character device of our own (the null device's numbers) when we may make one.
    if (::mknod((native + "/device").constData(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        cases.push_back({"device", S_IFCHR});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = path(QString::fromLatin1(c.name));
        const FileResult written = writeFileBytes(target, "must not replace the node");
        EXPECT_FALSE(written.ok);
        EXPECT_EQ(written.message, QStringLiteral("%1 is not a regular file.").arg(target));
        // The export goes through the same check.
        EXPECT_FALSE(exportSequenceFile(SequenceExportKind::Midi, path("input.cms"), target));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.type) << "the node was replaced";
    }
    ::close(listener);
}

TEST_F(FileSafetyTest, ALinkIsFollowedAndItsFileReplaced) {
    put(path("real.ptn"), "old");
    const QByteArray native = QFile::encodeName(dir.path());
    ASSERT_EQ(::symlink("real.ptn", (native + "/link.ptn").constData()), 0);
    ASSERT_TRUE(saveStrumPatternFile(path("link.ptn"), StrumPattern{}));
    // Had the new file been renamed over the link itself, the link would now be an ordinary file
    // without a target. The save has to resolve the link first and replace what it names.
    EXPECT_EQ(QFileInfo(path("link.ptn")).symLinkTarget(), QFileInfo(path("real.ptn")).absoluteFilePath());
    EXPECT_EQ(contents(path("real.ptn")), writeStrumPatternBytes(StrumPattern{}));
    // A link to nowhere names a new file.
    ASSERT_EQ(::symlink("new.ptn", (native + "/dangling.ptn").constData()), 0);
    ASSERT_TRUE(saveStrumPatternFile(path("dangling.ptn"), StrumPattern{}));
    EXPECT_EQ(contents(path("new.ptn")).size(), kStrumPatternFileBytes);
}

// Reads path on another thread; if the read has not ended after five
// seconds, opens the FIFO so that it does, and reports the hang.
FileResult readWithoutHanging(const std::function<FileResult()> &read, const QString &fifo, bool *hung) {
    // The launch policy forces a thread of its own. A deferred task would start only in get(), so
    // wait_for could not tell a blocked read from a finished one.
    auto result = std::async(std::launch::async, read);
    *hung = result.wait_for(std::chrono::seconds(5)) != std::future_status::ready;
    if (*hung) {
        // On Linux a FIFO opened for reading and writing opens at once and counts as a writer,
        // which releases a reader stuck in open. Closing it after a tenth of a second gives that
        // reader the end of file, so get() returns.
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
        ::usleep(100 * 1000);
        ::close(fd);
    }
    return result.get();
}

TEST_F(FileSafetyTest, ADeviceOrAFifoIsRefusedWithoutBlocking) {
    const QString fifo = path("song.cms");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &name : {fifo, QStringLiteral("/dev/zero"), dir.path()}) {
        SCOPED_TRACE(name.toStdString());
        bool hung = false;
        QByteArray bytes;
        const FileResult read = readWithoutHanging(
            [&] { return readFileBytes(name, bytes, kMaxSequenceFileBytes); }, fifo, &hung);
        EXPECT_FALSE(hung);
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.message, QStringLiteral("%1 is not a regular file.").arg(name));
        // Opening it as a sequence window says so.
        messages.messages.clear();
        AppState state(dir.path());
        CQuorDoc doc(state.sequenceDefaults().values());
        // The document is opened on the other thread and its message is recorded there. get() has
        // returned before the messages are read, so the two threads do not touch the list at the
        // same time.
        const FileResult opened = readWithoutHanging(
            [&] { return doc.OnOpenDocument(name) ? FileResult::success() : FileResult::failure({}); }, fifo,
            &hung);
        EXPECT_FALSE(hung);
        EXPECT_FALSE(opened.ok);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, QStringLiteral("%1 is not a regular file.").arg(name));
    }
}

TEST_F(FileSafetyTest, AFileLargerThanAnyOfItsKindIsRefused) {
    // Each size is one byte more than the limit of its kind. The files are made by resize alone
    // and hold only zeros, so the size has to be what refuses them.
    const struct {
        const char *name;
        qint64 size;
        std::function<FileResult(const QString &)> load;
    } cases[] = {
        {"long.ptn", kStrumPatternFileBytes + 1,
         [](const QString &p) {
             StrumPattern pattern;
             return loadStrumPatternFile(p, pattern);
         }},
        {"long.fst", kMaxFretboardSettingsFileBytes + 1,
         [](const QString &p) {
             FretboardSettings settings;
             return loadFretboardSettingsFile(p, settings);
         }},
        {"long.frt", kMaxFretboardConfigurationFileBytes + 1,
         [](const QString &p) {
             FretboardConfiguration config;
             return loadFretboardConfigurationFile(p, config);
         }},
        // Sparse: no gigabyte is really written.
        {"huge.cms", kMaxSequenceFileBytes + 1,
         [](const QString &p) {
             AppState state(QFileInfo(p).path());
             CQuorDoc doc(state.sequenceDefaults().values());
             return doc.load(p);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name));
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_TRUE(f.resize(c.size));
        }
        const FileResult read = c.load(file);
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.message, QStringLiteral("%1 is larger than any file of its kind can be.").arg(file));
        // One byte less is not refused for its size (a sequence file that
        // large is not read here only to show it).
        if (c.size > (1 << 20))
            continue;
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.resize(c.size - 1));
        }
        // A file of zeros may still be refused for its content at the permitted size. What is
        // checked is only that the message is no longer the one about size.
        EXPECT_NE(c.load(file).message, read.message);
    }
}

} // namespace
