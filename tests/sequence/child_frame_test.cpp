// Sequence windows: new titles, opening (and failing to), saving, the
// recent-file list, and what closing a window asks and stops.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QFile>
#include <QMdiArea>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "core/command_dispatcher.h"
#include "message_recorder.h"
#include "res/ids.h"
#include "sequence/child_frame.h"
#include "sequence/musicxml_export.h"
#include "sequence/quor_view.h"
#include "sequence/sequence_documents.h"
#include "settings/profile.h"
#include "settings/sequence_defaults_store.h"
#include "view_fixtures.h"

namespace {

// Points the user profile at a scratch folder while it lives.
class ScratchProfile {
public:
    // Both formats are redirected, since a QSettings may be created with either. setPath does not
    // reach QSettings objects that already exist, so this has to run before the profile is made.
    ScratchProfile() {
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, m_dir.path());
    }
    // Settings opened after the test still must not land in the user's own profile, so the paths
    // go to a folder below the scratch one. This body runs before m_dir is destroyed and takes the
    // folder with it.
    ~ScratchProfile() {
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, m_dir.path() + QStringLiteral("/gone"));
    }

private:
    QTemporaryDir m_dir;
};

// The application comes before the fixture's widgets.
struct WithApp {
    WithApp() { viewTestApp(); }
};

// Bases are constructed before members, so WithApp has the application ready when area, a widget,
// is built. SetUp would be too late for that.
class WindowsTest : public ::testing::Test, private WithApp {
protected:
    // Connects the documents to commands, profile and name asker before a test opens its first
    // window.
    void SetUp() override {
        area.resize(900, 700);
        area.show();
        documents.setCommands(&commands);
        documents.setProfile(&profile);
        // Stands in for the file dialog: it notes the suggested name and answers with whatever
        // saveAs holds at that moment. An empty saveAs is a cancelled dialog.
        documents.setSaveNameAsker([this](QWidget *, const QString &suggested) {
            asked << suggested;
            return saveAs;
        });
        commands.setHandler(ID_REDRAW_FRETBOARD, [this] { ++fretboardRedraws; });
    }

    // Saves through a document of its own, not through documents, so the file exists on disk
    // without a window or a recent-file entry. The check is an EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    QString writeSequence(const QString &name, int chords) {
        CQuorDoc doc(state.sequenceDefaults().values());
        fillStorableDoc(doc, chords);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(doc.save(path).ok);
        return path;
    }

    // The order of these members matters. The scratch profile comes before the profile that must
    // use it, and documents comes after the state, commands and area it works with, so it is
    // destroyed before them.
    ScratchProfile scratch;
    Profile profile;
    QTemporaryDir dir;
    AppState state;
    CommandDispatcher commands;
    QMdiArea area;
    SequenceDocuments documents{state, area};
    QStringList asked;
    QString saveAs;
    int fretboardRedraws = 0;
};

TEST_F(WindowsTest, NewSequencesAreNumbered) {
    CChildFrame *first = documents.newSequence();
    CChildFrame *second = documents.newSequence();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->document().documentTitle(), QStringLiteral("Quor1"));
    EXPECT_EQ(second->document().documentTitle(), QStringLiteral("Quor2"));
    EXPECT_EQ(second->document().title, QStringLiteral("Untitled  chord sequence"));
    EXPECT_EQ(second->document().selected, -1);
    // One redraw of the fretboard for each new window.
    EXPECT_EQ(fretboardRedraws, 2);
    EXPECT_EQ(documents.activeFrame(), second);
    EXPECT_EQ(documents.activeView(), second->view());
    EXPECT_EQ(area.subWindowList().size(), 2);
}

TEST_F(WindowsTest, OpenFailuresLeaveNoWindow) {
    {
        // Each failure has its own recorder in its own block, so its count of messages starts at
        // zero.
        MessageRecorder recorder;
        const QString missing = dir.filePath(QStringLiteral("missing.cms"));
        EXPECT_EQ(documents.openSequence(missing), nullptr);
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].text, QStringLiteral("Can not open ") + missing);
        EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Quor Error!"));
    }
    {
        QFile broken(dir.filePath(QStringLiteral("broken.cms")));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        // The literal is split because the hex escape would otherwise take in a, b and c, which
        // are hex digits. The file ends after these four bytes, and the message names the part
        // where the data ran out.
        broken.write("\x03"
                     "abc");
        broken.close();
        MessageRecorder recorder;
        EXPECT_EQ(documents.openSequence(broken.fileName()), nullptr);
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].text,
                  broken.fileName() + QStringLiteral(" is not a chord sequence: it ends in the subtitle."));
    }
    // Neither a missing nor a damaged file leaves a window behind, and neither enters the
    // recent-file list.
    EXPECT_TRUE(area.subWindowList().isEmpty());
    EXPECT_TRUE(profile.recentFiles().isEmpty());
}

// A score opens as a new sequence that saving never writes over the score;
// a damaged one opens nothing and says where it is damaged.
TEST_F(WindowsTest, AMusicXmlScoreOpensAsANewUnsavedSequence) {
    CQuorDoc doc(state.sequenceDefaults().values());
    fillDoc(doc, QStringList{QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")});
    const QString score = dir.filePath(QStringLiteral("song.musicxml"));
    // The score is made by the program's own export, so the test needs no sample file and also
    // shows that the chords survive the way out and back in.
    ASSERT_TRUE(exportSequenceMusicXml(doc, score));
    CChildFrame *frame = documents.openSequence(score);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(tagsOf(frame->document()), (QStringList{QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")}));
    EXPECT_EQ(frame->document().documentTitle(), QStringLiteral("song"));
    // With no path, a later save has to ask for a name instead of writing to the score. The score
    // itself is still remembered as a recent file.
    EXPECT_TRUE(frame->document().pathName().isEmpty());
    EXPECT_TRUE(frame->document().isModified());
    EXPECT_EQ(profile.recentFiles(), QStringList({score}));

    QFile broken(dir.filePath(QStringLiteral("broken.xml")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The text breaks off inside the harmony element on its third line, which is the line the
    // message must name.
    broken.write("<score-partwise>\n<part>\n<harmony>");
    broken.close();
    MessageRecorder recorder;
    EXPECT_EQ(documents.openSequence(broken.fileName()), nullptr);
    ASSERT_EQ(recorder.messages.size(), 1u);
    // Only the start is compared, up to the line number; what follows is the description of the
    // error and may vary.
    EXPECT_TRUE(recorder.messages[0].text.startsWith(QStringLiteral("Can not open ") + broken.fileName() +
                                                     QStringLiteral(": line 3: ")))
        << recorder.messages[0].text.toStdString();
    EXPECT_EQ(area.subWindowList().size(), 1);
}

TEST_F(WindowsTest, OpenTwiceShowsTheSameWindowAndRemembersTheFile) {
    const QString path = writeSequence(QStringLiteral("song.cms"), 3);
    CChildFrame *frame = documents.openSequence(path);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->document().chords.size(), 3u);
    EXPECT_EQ(frame->document().documentTitle(), QStringLiteral("song.cms"));
    // Another window takes the focus first, so opening the path again has to bring the old one
    // back to the front, not merely find it.
    documents.newSequence();
    EXPECT_EQ(documents.openSequence(path), frame);
    EXPECT_EQ(documents.activeFrame(), frame);
    EXPECT_EQ(area.subWindowList().size(), 2);
    // Opened twice, listed once.
    EXPECT_EQ(profile.recentFiles(), QStringList({path}));
    EXPECT_EQ(state.ui.activeSequenceHasChords, 1);
}

// Many files at once: no window activates (and repaints every title bar)
// until the end, which activates the last one; a file saved under a new
// name is found under it.
TEST_F(WindowsTest, ManyFilesOpenHeldBackAndTheLastIsActiveAfterwards) {
    const QString a = writeSequence(QStringLiteral("a.cms"), 1);
    const QString b = writeSequence(QStringLiteral("b.cms"), 2);
    CChildFrame *first = documents.newSequence();
    // Created after the first window, so that window's own activation is not counted.
    QSignalSpy activated(&area, &QMdiArea::subWindowActivated);
    documents.beginOpeningMany();
    CChildFrame *fa = documents.openSequence(a);
    CChildFrame *fb = documents.openSequence(b);
    ASSERT_NE(fa, nullptr);
    ASSERT_NE(fb, nullptr);
    // A file named twice in one batch must also find its window, although that window has not been
    // activated yet.
    EXPECT_EQ(documents.openSequence(a), fa);
    EXPECT_TRUE(activated.isEmpty());
    EXPECT_EQ(documents.activeFrame(), first);
    // Windows held back stay disabled until endOpeningMany, and the window from before the batch
    // remains the active one.
    EXPECT_FALSE(fa->isEnabled());
    documents.endOpeningMany();
    EXPECT_TRUE(fa->isEnabled());
    EXPECT_TRUE(fb->isEnabled());
    EXPECT_EQ(documents.activeFrame(), fb);

    saveAs = dir.filePath(QStringLiteral("renamed.cms"));
    // true asks for a name even though the document has one, so the window moves from a.cms to
    // renamed.cms and must be found under the new path.
    ASSERT_TRUE(fa->save(true));
    EXPECT_EQ(documents.openSequence(saveAs), fa);
    EXPECT_EQ(area.subWindowList().size(), 3);
    // Closed, the window waits for its deletion; the file opens anew, and
    // stays known when the old window goes.
    fa->close();
    CChildFrame *again = documents.openSequence(saveAs);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, fa);
    // No event loop runs in the test, so the deferred deletion is delivered by hand. The old
    // window's end must not remove the entry that now belongs to the new window with the same
    // path.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(documents.openSequence(saveAs), again);
    EXPECT_EQ(area.subWindowList().size(), 3);
}

TEST_F(WindowsTest, RecentEntryThatNoLongerOpensLeavesTheList) {
    const QString path = writeSequence(QStringLiteral("gone.cms"), 1);
    ASSERT_NE(documents.openSequence(path), nullptr);
    // The window has to be closed first: while it is open, the path would lead back to it and the
    // missing file would go unnoticed.
    ASSERT_TRUE(documents.activeFrame()->close());
    QFile::remove(path);
    MessageRecorder recorder;
    EXPECT_FALSE(documents.openRecentDocument(path));
    EXPECT_TRUE(profile.recentFiles().isEmpty());
}

TEST_F(WindowsTest, ClosingAModifiedSequenceAsks) {
    CChildFrame *frame = documents.newSequence();
    // Becomes null when the window is deleted, so the end of the test can ask about the window
    // without touching a dead pointer.
    QPointer<CChildFrame> alive(frame);
    // The chord is put in directly, past the commands, so the modified mark and the title have to
    // be updated by hand.
    frame->document().chords.push_back(makeChord(QStringLiteral("A")));
    frame->document().setModified();
    frame->refreshTitle();
    EXPECT_TRUE(frame->isWindowModified());
    int stops = 0;
    frame->setStopPlayback([&] { ++stops; });

    {
        MessageRecorder recorder(MessageAnswer::Cancel);
        EXPECT_FALSE(frame->close());
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].text, QStringLiteral("Save changes to Quor1?"));
        EXPECT_EQ(recorder.messages[0].buttons, MessageButtons::SaveDiscardCancel);
        // Playback goes on when the user cancels; it stops only once the window really closes.
        EXPECT_EQ(stops, 0);
    }
    {
        // Save, but the user cancels the file dialog: the window stays.
        MessageRecorder recorder(MessageAnswer::Save);
        saveAs.clear();
        EXPECT_FALSE(frame->close());
        // The suggested name is the document's title with the extension added. The list has one
        // entry, so the cancelled dialog was shown just once.
        EXPECT_EQ(asked, QStringList({QStringLiteral("Quor1.cms")}));
    }
    {
        MessageRecorder recorder(MessageAnswer::Save);
        saveAs = dir.filePath(QStringLiteral("saved.cms"));
        EXPECT_TRUE(frame->close());
        // Still one stop in all, so the attempt that ended in the cancelled file dialog did not
        // stop playback either.
        EXPECT_EQ(stops, 1);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    // Read back from disk into a separate document, which shows that the chord was saved and not
    // just kept in memory.
    CQuorDoc reread(state.sequenceDefaults().values());
    ASSERT_TRUE(reread.load(saveAs).ok);
    EXPECT_EQ(tagsOf(reread), QStringList({"A"}));
    EXPECT_EQ(profile.recentFiles(), QStringList({saveAs}));
    EXPECT_EQ(documents.activeView(), nullptr);
    EXPECT_FALSE(commands.stateOf(ID_FILE_SAVE).enabled) << "no window to save";
}

TEST_F(WindowsTest, DiscardAndUnmodifiedCloseWithoutSaving) {
    CChildFrame *modified = documents.newSequence();
    modified->document().setModified();
    CChildFrame *clean = documents.newSequence();
    // One recorder serves both closes: the unmodified window adds no message, so the single one at
    // the end belongs to the modified window.
    MessageRecorder recorder(MessageAnswer::Discard);
    EXPECT_TRUE(clean->close());
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_TRUE(modified->close());
    EXPECT_EQ(recorder.messages.size(), 1u);
    // Discard closes without going on to the name dialog.
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(WindowsTest, EditsMarkTheWindowModifiedAndSaveKeepsTheName) {
    const QString path = writeSequence(QStringLiteral("keep.cms"), 2);
    CChildFrame *frame = documents.openSequence(path);
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->isWindowModified());
    // Sent as a command, so the window marks itself modified; unlike a direct change to the
    // document, it needs no setModified or refreshTitle here.
    commands.sendCommand(ID_SEQ_INVERT);
    EXPECT_TRUE(frame->document().isModified());
    EXPECT_TRUE(frame->isWindowModified());
    EXPECT_TRUE(commands.sendCommand(ID_FILE_SAVE));
    EXPECT_TRUE(asked.isEmpty()); // it has a name
    EXPECT_FALSE(frame->isWindowModified());
    saveAs = dir.filePath(QStringLiteral("copy.cms"));
    EXPECT_TRUE(commands.sendCommand(ID_FILE_SAVE_AS));
    EXPECT_EQ(frame->document().documentTitle(), QStringLiteral("copy.cms"));
    // The newest name comes first. Saving under a new name adds an entry and keeps the old file's.
    EXPECT_EQ(profile.recentFiles(), QStringList({saveAs, path}));
}

TEST_F(WindowsTest, CreatingAWindowClearsTheChordsFlagAndTheLastCloseToo) {
    const QString path = writeSequence(QStringLiteral("flag.cms"), 2);
    CChildFrame *frame = documents.openSequence(path);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(state.ui.activeSequenceHasChords, 1);
    CQuorDoc *doc = new CQuorDoc(state.sequenceDefaults().values());
    doc->OnNewDocument();
    // Built directly and not through documents, so it is not the active frame, yet its
    // construction alone clears the flag while a window with two chords is still open. The window
    // takes ownership of the document.
    CChildFrame extra(std::unique_ptr<CQuorDoc>(doc), state);
    EXPECT_EQ(state.ui.activeSequenceHasChords, 0);
    // Activating the view reads the flag again from its own document, which has chords.
    documents.activeFrame()->view()->setActive(true);
    EXPECT_EQ(state.ui.activeSequenceHasChords, 1);
    EXPECT_TRUE(frame->close());
    // With the last window of the area closed, the flag must not keep the closed sequence's value.
    EXPECT_EQ(state.ui.activeSequenceHasChords, 0);
}

} // namespace
