/*
 * Drives the fretboard settings sheet as a user would and checks which actions change the stored
 * settings, and when. A page takes its values when it is first shown, and OK writes back the pages
 * that were shown. Cancel drops pending edits, but browsing for an image and loading a file take
 * effect at once and outlast it. finishFretboardSettings follows the closed sheet, to reset the
 * note player and reload the board's image. The fixture puts recorders in place of MIDI output and
 * file dialogs, and the last two tests check painted previews pixel by pixel.
 */
#include "fretboard/fretboard_settings_sheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "fretboard/fret_button.h"
#include "fretboard/fretboard_model.h"
#include "fretboard/scale_manager.h"
#include "message_recorder.h"
#include "qt_test_app.h"
#include "res/ids.h"
#include "settings/fretboard_settings_file.h"
#include "settings/fretboard_store.h"
#include "sound/midi_event.h"
#include "sound/recording_backend.h"
#include "widgets/palette.h"

namespace {

// Bound before a test body runs, because widgets need a QApplication.
const auto &kQtApp = testAppEnvironment<QApplication>();

bool sameSettings(const FretboardSettings &a, const FretboardSettings &b) {
    // Compares field by field. A setting added to FretboardSettings has to be added here as well,
    // or the tests that expect no change would miss it.
    return a.notePlayerInstrument == b.notePlayerInstrument &&
           a.playOnlyCheckedNotes == b.playOnlyCheckedNotes && a.playStaccatoNotes == b.playStaccatoNotes &&
           a.markRootNote == b.markRootNote && a.markChordOverScale == b.markChordOverScale &&
           a.showStringNames == b.showStringNames && a.showBackgroundImage == b.showBackgroundImage &&
           a.fretboardColour == b.fretboardColour &&
           a.fretboardBackgroundColour == b.fretboardBackgroundColour &&
           a.checkedNotesColour == b.checkedNotesColour && a.markedNotesColour == b.markedNotesColour &&
           a.stringNamesColour == b.stringNamesColour && a.backgroundImagePath == b.backgroundImagePath;
}

class FretSettingsSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<RecordingBackend>();
        recorder = backend.get();
        MidiOpenResult opened;
        opened.backend = std::move(backend);
        midi.Open(std::move(opened));
    }

    // Shows the sheet and the pages given by tab index, as a user would.
    void visit(CFretSettingsSheet &sheet, std::initializer_list<int> tabs) {
        // Showing the sheet also shows whichever tab is current at that moment, so the given tabs
        // come on top of that one.
        sheet.show();
        for (int tab : tabs) {
            sheet.tabs()->setCurrentIndex(tab);
        }
    }

    FretFileAsker answer(QString path) {
        // Takes the place of the file dialog: it notes the request and returns the fixed path. An
        // empty path plays a cancelled dialog. The lambda holds this, so the sheet must not use it
        // after the fixture is gone.
        return [this, path](QWidget *, const FretFileRequest &r) {
            asked.push_back(r);
            return path;
        };
    }

    // Declared before state, which is given its path, so the folder is removed after state is
    // gone.
    QTemporaryDir dir;
    AppState state{dir.path()};
    CMidiOut midi;
    RecordingBackend *recorder = nullptr;
    std::vector<FretFileRequest> asked;
};

} // namespace

TEST_F(FretSettingsSheetTest, FivePagesInOrder) {
    CFretSettingsSheet sheet(state, &midi);
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Fretboard Settings"));
    // The order matters to the other tests, since visit() names pages by tab index: 0 is the note
    // player and 4 is General.
    const QStringList tabs = {"Note player", "Colors", "View", "Background image", "General"};
    ASSERT_EQ(sheet.tabs()->count(), tabs.size());
    for (int i = 0; i < tabs.size(); ++i) {
        EXPECT_EQ(sheet.tabs()->tabText(i), tabs[i]);
    }
    EXPECT_EQ(sheet.tabs()->widget(1), sheet.colorsPage());
}

TEST_F(FretSettingsSheetTest, PagesShowTheSettings) {
    // These values differ from those of an untouched control, so a control that was never filled
    // can't pass by luck.
    state.fretboard().editSettings([&](FretboardSettings &f) { f.notePlayerInstrument = 40; });
    state.fretboard().editSettings([&](FretboardSettings &f) { f.playStaccatoNotes = 1; });
    state.fretboard().editSettings([&](FretboardSettings &f) { f.stringNamesColour = 6; });
    state.fretboard().editSettings([&](FretboardSettings &f) { f.showStringNames = 1; });
    state.fretboard().editSettings([&](FretboardSettings &f) { f.backgroundImagePath = QStringLiteral("/x/wood.bmp"); });
    CFretSettingsSheet sheet(state, &midi);
    visit(sheet, {0, 1, 2, 3});
    QComboBox *instrument = sheet.playerPage()->instrument();
    ASSERT_EQ(instrument->count(), 128);
    EXPECT_EQ(instrument->itemText(26), QStringLiteral("26 Electric guitar (jazz)"));
    EXPECT_EQ(instrument->currentIndex(), 40);
    EXPECT_FALSE(sheet.playerPage()->onlyChecked()->isChecked());
    EXPECT_TRUE(sheet.playerPage()->staccato()->isChecked());
    // Walks the picker ids by number, which needs the ids from FRETBOARD to BACKGROUND to stay
    // consecutive.
    for (int id = IDC_FRETCOLOR_FRETBOARD; id <= IDC_FRETCOLOR_BACKGROUND; ++id) {
        QComboBox *picker = sheet.colorsPage()->picker(id);
        ASSERT_NE(picker, nullptr);
        ASSERT_EQ(picker->count(), 8);
        EXPECT_EQ(picker->itemText(7), QStringLiteral("1"));
    }
    EXPECT_EQ(sheet.colorsPage()->picker(IDC_FRETCOLOR_STRING_NAMES)->currentIndex(), 6);
    EXPECT_EQ(sheet.colorsPage()->picker(IDC_FRETCOLOR_MARKED)->currentIndex(), 5);
    EXPECT_TRUE(sheet.viewPage()->markRoot()->isChecked());
    EXPECT_TRUE(sheet.viewPage()->stringNames()->isChecked());
    EXPECT_TRUE(sheet.viewPage()->chordOverScale()->isChecked());
    EXPECT_EQ(sheet.backPage()->path()->text(), QStringLiteral("/x/wood.bmp"));
    EXPECT_FALSE(sheet.backPage()->show()->isChecked());
}

TEST_F(FretSettingsSheetTest, OkWritesOnlyThePagesShown) {
    CFretSettingsSheet sheet(state, &midi);
    visit(sheet, {0, 2});
    sheet.playerPage()->instrument()->setCurrentIndex(0);
    sheet.playerPage()->onlyChecked()->setChecked(true);
    sheet.viewPage()->markRoot()->setChecked(false);
    sheet.viewPage()->chordOverScale()->setChecked(false);
    // A page never shown has no controls filled and writes nothing.
    state.fretboard().editSettings([&](FretboardSettings &f) { f.fretboardColour = 6; });
    state.fretboard().editSettings([&](FretboardSettings &f) { f.backgroundImagePath = QStringLiteral("kept"); });
    // The store was changed behind the open sheet, for pages 1 and 3. Neither was shown, so
    // accept() must leave colour 6 and the path alone while it writes pages 0 and 2.
    sheet.accept();
    const FretboardSettings &s = state.fretboard().settings();
    EXPECT_EQ(s.notePlayerInstrument, 0);
    EXPECT_EQ(s.playOnlyCheckedNotes, 1);
    EXPECT_EQ(s.markRootNote, 0);
    EXPECT_EQ(s.markChordOverScale, 0);
    EXPECT_EQ(s.fretboardColour, 6);
    EXPECT_EQ(s.backgroundImagePath, QStringLiteral("kept"));
    EXPECT_FALSE(sheet.colorsPage()->shown());
}

TEST_F(FretSettingsSheetTest, CancelAtOnceChangesNothingButStillResetsTheNotePlayer) {
    const FretboardSettings before = state.fretboard().settings();
    {
        CFretSettingsSheet sheet(state, &midi);
        visit(sheet, {0, 1, 2, 3, 4});
        sheet.reject();
    }
    // Called after the sheet is gone, on Cancel as well. There is no board here, so just the MIDI
    // part is visible.
    finishFretboardSettings(state, nullptr, &midi);
    EXPECT_TRUE(sameSettings(state.fretboard().settings(), before));
    const std::vector<RecordedMidi> sent = recorder->messages();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].kind, MidiEventKind::Short);
    // 0xCE is a program change, 0xC0, with channel nibble 14, and 27 is the instrument still
    // stored. The reset follows it, and the sheet itself has sent nothing.
    EXPECT_EQ(sent[0].word, packShortMessage(0xCE, 27, 0));
    EXPECT_EQ(sent[1].kind, MidiEventKind::Reset);
}

TEST_F(FretSettingsSheetTest, RestoreDefaultsThenCancelChangesNoSetting) {
    state.fretboard().editSettings([&](FretboardSettings &f) { f.fretboardColour = 7; });
    state.fretboard().editSettings([&](FretboardSettings &f) { f.fretboardBackgroundColour = 1; });
    const FretboardSettings before = state.fretboard().settings();
    CFretSettingsSheet sheet(state, &midi);
    visit(sheet, {1});
    EXPECT_EQ(sheet.colorsPage()->workingCopy().fretboard, 7);
    // Buttons carry their resource id as object name, in decimal, which is how the tests find
    // them.
    sheet.findChild<QPushButton *>(QString::number(IDC_FRETCOLOR_RESTORE_DEFAULTS))->click();
    EXPECT_EQ(sheet.colorsPage()->workingCopy(), kDefaultFretColours);
    // Restoring changes the working copy and the pickers together, here 7 to 3 and 1 to 0. The
    // store keeps 7 and 1, which is what the comparison after reject() proves.
    EXPECT_EQ(sheet.colorsPage()->picker(IDC_FRETCOLOR_FRETBOARD)->currentIndex(), 3);
    EXPECT_EQ(sheet.colorsPage()->picker(IDC_FRETCOLOR_BACKGROUND)->currentIndex(), 0);
    sheet.reject();
    EXPECT_TRUE(sameSettings(state.fretboard().settings(), before));
}

TEST_F(FretSettingsSheetTest, PickersFeedTheWorkingCopyAndOkStoresThem) {
    CFretSettingsSheet sheet(state, &midi);
    visit(sheet, {1});
    sheet.colorsPage()->picker(IDC_FRETCOLOR_CHECKED)->setCurrentIndex(4);
    sheet.colorsPage()->picker(IDC_FRETCOLOR_BACKGROUND)->setCurrentIndex(1);
    EXPECT_EQ(sheet.colorsPage()->workingCopy().checkedNotes, 4);
    EXPECT_EQ(sheet.colorsPage()->workingCopy().background, 1);
    // The preview follows the working copy.
    const QImage shown = sheet.colorsPage()->preview()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(1, 1), paletteColour(1));
    sheet.accept();
    EXPECT_EQ(state.fretboard().settings().checkedNotesColour, 4);
    EXPECT_EQ(state.fretboard().settings().fretboardBackgroundColour, 1);
    // The page writes its untouched pickers too, so this one puts back the 3 it was filled with.
    EXPECT_EQ(state.fretboard().settings().fretboardColour, 3);
}

TEST_F(FretSettingsSheetTest, BrowseCancelledSwitchesTheImageOffAtOnce) {
    state.fretboard().editSettings([&](FretboardSettings &f) { f.showBackgroundImage = 1; });
    state.fretboard().editSettings([&](FretboardSettings &f) { f.backgroundImagePath = QStringLiteral("/old.bmp"); });
    CFretSettingsSheet sheet(state, &midi);
    sheet.setFileAsker(answer(QString()));
    visit(sheet, {3});
    sheet.findChild<QPushButton *>(QString::number(IDC_FRETBACK_BROWSE))->click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, QStringLiteral("Open background image"));
    EXPECT_EQ(asked[0].filter, QStringLiteral("Bitmap files (*.bmp)"));
    EXPECT_EQ(asked[0].defaultSuffix, QStringLiteral("bmp"));
    EXPECT_EQ(asked[0].start, QStringLiteral("/old.bmp"));
    // The store is switched off at once while the check box keeps its tick, so the two differ from
    // here on. reject() does not bring the old value back.
    EXPECT_EQ(state.fretboard().settings().showBackgroundImage, 0);
    EXPECT_TRUE(sheet.backPage()->show()->isChecked());
    sheet.reject();
    EXPECT_EQ(state.fretboard().settings().showBackgroundImage, 0);
    EXPECT_EQ(state.fretboard().settings().backgroundImagePath, QStringLiteral("/old.bmp"));
}

TEST_F(FretSettingsSheetTest, BrowseChosenKeepsThePathEvenAfterCancel) {
    CFretSettingsSheet sheet(state, &midi);
    sheet.setFileAsker(answer(QStringLiteral("/pics/maple.bmp")));
    visit(sheet, {3});
    sheet.backPage()->browse();
    EXPECT_EQ(sheet.backPage()->path()->text(), QStringLiteral("/pics/maple.bmp"));
    sheet.reject();
    // Unlike text put into the path box, a browsed path goes straight to the store, so Cancel
    // keeps it. Choosing a file does not switch the image on.
    EXPECT_EQ(state.fretboard().settings().backgroundImagePath, QStringLiteral("/pics/maple.bmp"));
    EXPECT_EQ(state.fretboard().settings().showBackgroundImage, 0);
}

TEST_F(FretSettingsSheetTest, SaveSettingsWithAnEmptyPathIs49BytesAndLoadsBack) {
    const QString file = dir.filePath(QStringLiteral("look.fst"));
    state.fretboard().editSettings([&](FretboardSettings &f) { f.backgroundImagePath.clear(); });
    state.fretboard().editSettings([&](FretboardSettings &f) { f.markedNotesColour = 2; });
    {
        CFretSettingsSheet sheet(state, &midi);
        sheet.setFileAsker(answer(file));
        visit(sheet, {4});
        sheet.findChild<QPushButton *>(QString::number(IDC_FRETGENERAL_SAVE))->click();
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, FretFileRequest::Kind::Save);
    EXPECT_EQ(asked[0].filter, QStringLiteral("Fretboard setting files (*.fst)"));
    EXPECT_EQ(asked[0].defaultSuffix, QStringLiteral("fst"));
    EXPECT_EQ(asked[0].start, fretboardSettingsFolder(dir.path()));
    // 45 bytes of fixed fields are followed by a 4-byte path length; an empty path adds nothing,
    // so 45 + 4 = 49.
    EXPECT_EQ(QFile(file).size(), 49);

    // Both values are changed after the save, so the load has to bring them back from the file.
    state.fretboard().editSettings([&](FretboardSettings &f) { f.markedNotesColour = 5; });
    state.fretboard().editSettings([&](FretboardSettings &f) { f.backgroundImagePath = QStringLiteral("something"); });
    CFretSettingsSheet sheet(state, &midi);
    sheet.setFileAsker(answer(file));
    visit(sheet, {4});
    sheet.generalPage()->loadSettings();
    EXPECT_EQ(asked.back().title, QStringLiteral("Open fretboard settings"));
    EXPECT_EQ(state.fretboard().settings().markedNotesColour, 2);
    EXPECT_TRUE(state.fretboard().settings().backgroundImagePath.isEmpty());
}

TEST_F(FretSettingsSheetTest, SaveSettingsSavesWhatTheSheetShowsWithoutApplyingIt) {
    const QString file = dir.filePath(QStringLiteral("shown.fst"));
    const FretboardSettings before = state.fretboard().settings();
    CFretSettingsSheet sheet(state, &midi);
    sheet.setFileAsker(answer(file));
    // All five pages are shown first, so that the controls edited below are filled and count
    // towards the save.
    visit(sheet, {0, 1, 2, 3, 4});
    sheet.playerPage()->instrument()->setCurrentIndex(40);
    sheet.playerPage()->staccato()->setChecked(true);
    sheet.colorsPage()->picker(IDC_FRETCOLOR_FRETBOARD)->setCurrentIndex(7);
    sheet.colorsPage()->picker(IDC_FRETCOLOR_BACKGROUND)->setCurrentIndex(1);
    sheet.viewPage()->stringNames()->setChecked(true);
    sheet.backPage()->path()->setText(QStringLiteral("/pics/maple.bmp"));
    sheet.findChild<QPushButton *>(QString::number(IDC_FRETGENERAL_SAVE))->click();

    // The settings themselves wait for OK.
    EXPECT_TRUE(sameSettings(state.fretboard().settings(), before));
    FretboardSettings saved;
    // Read back without the sheet, into a fresh struct, so the file's content is checked apart
    // from the store.
    ASSERT_TRUE(loadFretboardSettingsFile(file, saved));
    EXPECT_EQ(saved.notePlayerInstrument, 40);
    EXPECT_EQ(saved.playStaccatoNotes, 1);
    EXPECT_EQ(saved.fretboardColour, 7);
    EXPECT_EQ(saved.fretboardBackgroundColour, 1);
    EXPECT_EQ(saved.showStringNames, 1);
    EXPECT_EQ(saved.backgroundImagePath, QStringLiteral("/pics/maple.bmp"));
    EXPECT_EQ(saved.markedNotesColour, before.markedNotesColour);

    // Cancel keeps its meaning.
    sheet.reject();
    EXPECT_TRUE(sameSettings(state.fretboard().settings(), before));
}

TEST_F(FretSettingsSheetTest, LoadedSettingsSurviveUnlessAVisitedPageWritesItsOwn) {
    FretboardSettings saved = state.fretboard().settings();
    // Both values differ from the defaults, 3 for the colour and 1 for the mark, so a later value
    // tells where it came from.
    saved.fretboardColour = 7;
    saved.markRootNote = 0;
    const QString file = dir.filePath(QStringLiteral("saved.fst"));
    ASSERT_TRUE(saveFretboardSettingsFile(file, saved));

    // Colors page visited before the load: its former colours win.
    {
        CFretSettingsSheet sheet(state, &midi);
        sheet.setFileAsker(answer(file));
        visit(sheet, {1, 4});
        sheet.generalPage()->loadSettings();
        EXPECT_EQ(state.fretboard().settings().fretboardColour, 7);
        // The load put 7 in the store, but the Colors page was filled before it and still holds 3,
        // so accept() writes 3 over it.
        sheet.accept();
    }
    EXPECT_EQ(state.fretboard().settings().fretboardColour, 3);
    EXPECT_EQ(state.fretboard().settings().markRootNote, 0); // the View page was never shown

    // Not visited: the loaded colours stay.
    state.fretboard().setSettings(FretboardSettings{});
    {
        CFretSettingsSheet sheet(state, &midi);
        sheet.setFileAsker(answer(file));
        visit(sheet, {4});
        sheet.generalPage()->loadSettings();
        // A page shown for the first time after the load shows the loaded values.
        visit(sheet, {2});
        EXPECT_FALSE(sheet.viewPage()->markRoot()->isChecked());
        // The View page was filled after the load and writes back the same 0. Colors was not named
        // to visit(), so 7 stays.
        sheet.accept();
    }
    EXPECT_EQ(state.fretboard().settings().fretboardColour, 7);

    // Cancel does not undo a load.
    state.fretboard().setSettings(FretboardSettings{});
    {
        CFretSettingsSheet sheet(state, &midi);
        sheet.setFileAsker(answer(file));
        visit(sheet, {4});
        sheet.generalPage()->loadSettings();
        sheet.reject();
    }
    EXPECT_EQ(state.fretboard().settings().fretboardColour, 7);
}

TEST_F(FretSettingsSheetTest, LoadingAMissingFileSaysSoAndChangesNothing) {
    const FretboardSettings before = state.fretboard().settings();
    CFretSettingsSheet sheet(state, &midi);
    sheet.setFileAsker(answer(dir.filePath(QStringLiteral("none.fst"))));
    visit(sheet, {4});
    // Collects the messages meant for the user; inside this test it hides the fixture's recorder,
    // which holds MIDI.
    MessageRecorder recorder;
    sheet.generalPage()->loadSettings();
    EXPECT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(sameSettings(state.fretboard().settings(), before));
}

TEST_F(FretSettingsSheetTest, LoadingAFileThatIsNotWholeIsRefusedByNameAndChangesNothing) {
    // 6 is not the default, so falling back to defaults would show as a change, just as a partly
    // applied file would.
    state.fretboard().editSettings([&](FretboardSettings &f) { f.fretboardColour = 6; });
    const FretboardSettings before = state.fretboard().settings();
    QByteArray negativePath(49, '\0');
    // The path length starts at byte 45, after the fixed fields. Four 0xFF bytes make it -1, which
    // gives a file of a plausible size, 49, with an impossible length.
    negativePath.replace(45, 4, QByteArray("\xff\xff\xff\xff", 4));
    for (const QByteArray &bytes : {QByteArray(), QByteArray(10, '\x05'), negativePath}) {
        SCOPED_TRACE(bytes.size());
        const QString file = dir.filePath(QStringLiteral("broken.fst"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        CFretSettingsSheet sheet(state, &midi);
        sheet.setFileAsker(answer(file));
        // Colors is shown before the load, so its picker is already filled and can be checked
        // after the refusal.
        visit(sheet, {1, 4});
        MessageRecorder recorder;
        sheet.generalPage()->loadSettings();
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_TRUE(recorder.messages[0].text.contains(file));
        EXPECT_TRUE(sameSettings(state.fretboard().settings(), before));
        EXPECT_EQ(sheet.colorsPage()->picker(IDC_FRETCOLOR_FRETBOARD)->currentIndex(), 6);
    }
}

TEST_F(FretSettingsSheetTest, TestPlaysANoteWithTheChosenInstrument) {
    CFretSettingsSheet sheet(state, &midi);
    visit(sheet, {0});
    sheet.playerPage()->instrument()->setCurrentIndex(73);
    sheet.findChild<QPushButton *>(QString::number(IDC_FRETPLAYER_TEST))->click();
    std::vector<RecordedMidi> sent = recorder->messages();
    ASSERT_EQ(sent.size(), 2u);
    // The chosen instrument 73 is sent before the note, on the same channel: 0xCE selects it and
    // 0x9E starts the note.
    EXPECT_EQ(sent[0].word, packShortMessage(0xCE, 73, 0));
    EXPECT_EQ(shortStatus(sent[1].word), 0x9E);
    // The setting itself changes only on OK.
    EXPECT_EQ(state.fretboard().settings().notePlayerInstrument, 27);
    // The note off comes later, by itself. qWaitFor keeps the event loop running meanwhile, and
    // 3000 ms is the limit, not the expected time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder->size() == 3; }, 3000));
    sent = recorder->messages();
    EXPECT_EQ(shortStatus(sent[2].word), 0x8E);
    // The note off must name the note that was started, or that note would keep sounding.
    EXPECT_EQ(shortData1(sent[2].word), shortData1(sent[1].word));
}

TEST_F(FretSettingsSheetTest, AfterTheSheetAnImageThatFailsToLoadIsSwitchedOff) {
    FretboardModel model;
    ScaleManager scales(state);
    state.fretboard().editSettings([&](FretboardSettings &f) { f.showBackgroundImage = 1; });
    state.fretboard().editSettings([&](FretboardSettings &f) { f.backgroundImagePath = dir.filePath(QStringLiteral("missing.bmp")); });
    // Has to exist before the board, whose constructor already reports the failed load.
    MessageRecorder recorder;
    CFretButton board(state, model, scales);
    // Already at construction the load fails, is reported and switches the
    // image off; a second message says which file failed.
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("Unable to open bitmap file"));
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("ZVIMG32 Error"));
    EXPECT_TRUE(recorder.messages[1].text.contains(dir.filePath(QStringLiteral("missing.bmp"))));
    EXPECT_EQ(state.fretboard().settings().showBackgroundImage, 0);

    // A good image after the sheet loads into the board.
    QImage picture(8, 4, QImage::Format_RGB888);
    // One plain colour, so the pixel check holds however the picture is fitted to the board.
    picture.fill(QColor(10, 20, 30));
    const QString bmp = dir.filePath(QStringLiteral("wood.bmp"));
    ASSERT_TRUE(picture.save(bmp, "BMP"));
    state.fretboard().editSettings([&](FretboardSettings &f) { f.showBackgroundImage = 1; });
    state.fretboard().editSettings([&](FretboardSettings &f) { f.backgroundImagePath = bmp; });
    finishFretboardSettings(state, &board, &midi);
    EXPECT_EQ(state.fretboard().settings().showBackgroundImage, 1);
    EXPECT_EQ(board.background().size(), QSize(8, 4));
    EXPECT_EQ(board.grab().toImage().pixelColor(1, 1), QColor(10, 20, 30));

    state.fretboard().editSettings([&](FretboardSettings &f) { f.backgroundImagePath = dir.filePath(QStringLiteral("gone.bmp")); });
    finishFretboardSettings(state, &board, &midi);
    EXPECT_EQ(state.fretboard().settings().showBackgroundImage, 0);
    // Two messages came from construction and two from this failure; the good image in between
    // added none.
    ASSERT_EQ(recorder.messages.size(), 4u);
    EXPECT_EQ(recorder.messages[2].text, QStringLiteral("Unable to open bitmap file"));
    EXPECT_TRUE(recorder.messages[3].text.contains(dir.filePath(QStringLiteral("gone.bmp"))));
    // The earlier picture must not linger: the corner is black and no longer 10, 20, 30.
    EXPECT_EQ(board.grab().toImage().pixelColor(1, 1), QColor(0, 0, 0));
}

TEST(FretColorsPreview, DrawsTheWorkingColours) {
    // Five different colours, so a swapped field shows up: background 1, checked notes 4,
    // fretboard 7, marked notes 2 and string names 6.
    const FretColourSet colours{1, 4, 7, 2, 6};
    QImage image(282, 96, QImage::Format_RGB32);
    // A colour that no check below expects, so a sampled pixel left unpainted is noticed.
    image.fill(QColor(1, 2, 3));
    {
        QPainter p(&image);
        paintFretColorsPreview(p, image.rect(), colours);
    }
    EXPECT_EQ(image.pixelColor(1, 1), paletteColour(1));
    EXPECT_EQ(image.pixelColor(281, 95), paletteColour(1));
    // Frets at 38, 58 .. 278 from y 10 to 85; strings from x 38 to the right edge.
    for (int x : {38, 58, 278}) {
        // Fret lines stand 20 apart, so 278 is 38 + 12 * 20. Row 85 is the last they cover and 86
        // is background again.
        EXPECT_EQ(image.pixelColor(x, 12), paletteColour(7)) << x;
        EXPECT_EQ(image.pixelColor(x, 85), paletteColour(7)) << x;
        EXPECT_EQ(image.pixelColor(x, 86), paletteColour(1)) << x;
    }
    for (int y : {10, 25, 40, 55, 70, 85}) {
        // x 45 lies between the frets at 38 and 58, so just a string can give it the fretboard
        // colour.
        EXPECT_EQ(image.pixelColor(45, y), paletteColour(7)) << y;
        EXPECT_EQ(image.pixelColor(281, y), paletteColour(7)) << y;
        EXPECT_EQ(image.pixelColor(37, y), paletteColour(1)) << y;
    }
    // Five rows of boxes at every other fret, the 1st, 4th and 7th marked.
    for (int top : {65, 50, 35, 20, 5}) {
        // Boxes are 40 apart from x 28 on: the 1st, 4th and 7th sit at 28, 148 and 268, and 68 is
        // the 2nd, unmarked. top + 5 is the string's own row, such as 65 + 5 = 70.
        EXPECT_EQ(image.pixelColor(28, top + 5), paletteColour(2)) << top;
        EXPECT_EQ(image.pixelColor(68, top + 5), paletteColour(4)) << top;
        EXPECT_EQ(image.pixelColor(148, top + 5), paletteColour(2)) << top;
        EXPECT_EQ(image.pixelColor(268, top + 5), paletteColour(2)) << top;
        // Sampled at top + 2, because at top + 5 the string itself would be hit.
        EXPECT_EQ(image.pixelColor(48, top + 2), paletteColour(1)) << top; // odd frets are empty
        EXPECT_EQ(image.pixelColor(23, top), paletteColour(7)) << top;     // outlined in the fretboard colour
    }
    int letters = 0;
    for (int y = 5; y < 80; ++y) {
        for (int x = 4; x < 14; ++x) {
            letters += image.pixelColor(x, y) == paletteColour(6) ? 1 : 0;
        }
    }
    // Fonts differ between systems, so the names' pixels are counted and just a rough minimum is
    // asked for.
    EXPECT_GT(letters, 10);
}

TEST(FretColorsPreview, PickerEntryBoxTwoPixelsInside) {
    QImage image(40, 16, QImage::Format_RGB32);
    image.fill(QColor(1, 2, 3));
    {
        QPainter p(&image);
        paintColourPickerEntry(p, image.rect(), 4, false);
    }
    EXPECT_EQ(image.pixelColor(1, 1), QColor(1, 2, 3));
    EXPECT_EQ(image.pixelColor(2, 2), QColor(255, 255, 255));
    // The box ends two pixels inside the far edges as well: 39 - 2 = 37 and 15 - 2 = 13.
    EXPECT_EQ(image.pixelColor(37, 13), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(38, 14), QColor(1, 2, 3));
    EXPECT_EQ(image.pixelColor(20, 8), paletteColour(4));
    {
        QPainter p(&image);
        // Painted over the first entry with the last argument true; the outline turns from white
        // to palette colour 3.
        paintColourPickerEntry(p, image.rect(), 4, true);
    }
    EXPECT_EQ(image.pixelColor(2, 2), paletteColour(3));
}
