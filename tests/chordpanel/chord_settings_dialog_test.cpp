/*
 * Checks the chord settings dialog from the settings it loads to those it stores, and the MIDI
 * messages sent afterwards. Each dialog works on a ChordPanelSettings object that keeps its old
 * values until the dialog is accepted. The arpeggio speed is the unusual control: its value is the
 * entry scrolled into view, not the highlighted one, so the dialog has to be shown and laid out
 * before that value means anything.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include "chordpanel/chord_settings_dialog.h"
#include "qt_test_app.h"
#include "res/ids.h"
#include "sound/midi_event.h"
#include "sound/midi_out.h"
#include "sound/recording_backend.h"
#include <QApplication>

namespace {

// Controls carry their numeric id, written in decimal, as their object name. A missing one is
// reported with its id, and the null pointer is still returned.
template <typename T> T *control(const QWidget &dialog, int id) {
    T *widget = dialog.findChild<T *>(QString::number(id));
    EXPECT_NE(widget, nullptr) << id;
    return widget;
}

class ChordSettingsTest : public ::testing::Test {
protected:
    // Widgets need a running application object, so it is set up before a test builds its dialog.
    ChordSettingsTest() { testApp(); }

    // Shows the dialog as a user sees it, so the speed list has its row.
    void show(CChordSettingsDlg &dialog) {
        dialog.show();
        QApplication::processEvents();
    }

    QListWidget *speed(const CChordSettingsDlg &dialog) {
        return control<QListWidget>(dialog, IDC_CHORDSET_ARPEGGIO_SPEED);
    }

    ChordPanelSettings settings;
};

TEST_F(ChordSettingsTest, StartsFromTheSettings) {
    settings.chordMarkRootNote = 1;
    CChordSettingsDlg dialog(settings);
    show(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Velisto settings"));
    EXPECT_FALSE(control<QCheckBox>(dialog, IDC_CHORDSET_SHOW_BARRE)->isChecked());
    EXPECT_TRUE(control<QCheckBox>(dialog, IDC_CHORDSET_SHOW_FINGERING)->isChecked());
    EXPECT_TRUE(control<QCheckBox>(dialog, IDC_CHORDSET_MARK_ROOT)->isChecked());
    EXPECT_FALSE(control<QCheckBox>(dialog, IDC_CHORDSET_STACCATO)->isChecked());
    EXPECT_EQ(control<QCheckBox>(dialog, IDC_CHORDSET_SHOW_BARRE)->text(),
              QStringLiteral("Show barre if available"));

    QComboBox *instrument = control<QComboBox>(dialog, IDC_CHORDSET_INSTRUMENT);
    ASSERT_EQ(instrument->count(), 128);
    EXPECT_EQ(instrument->itemText(0), QStringLiteral("0 Acoustic grand piano"));
    EXPECT_EQ(instrument->itemText(127), QStringLiteral("127 Gunshot"));
    // No test code set the instrument here, so this is the default of ChordPanelSettings.
    EXPECT_EQ(instrument->currentIndex(), 26);

    // Step 50 reads "51", in the list's one visible row.
    QListWidget *list = speed(dialog);
    // The list runs from "100" down to "1", so row r reads 100 - r and stands for step r + 1. The
    // default step 50 is therefore row 49, which reads "51".
    ASSERT_EQ(list->count(), 100);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("100"));
    EXPECT_EQ(list->item(99)->text(), QStringLiteral("1"));
    EXPECT_EQ(list->itemAt(QPoint(4, 4))->text(), QStringLiteral("51"));
    // Probing near the bottom edge as well as the top shows that the same entry fills the whole
    // viewport, so there is no doubt which one is visible.
    EXPECT_EQ(list->itemAt(QPoint(4, list->viewport()->height() - 2))->text(), QStringLiteral("51"));
    EXPECT_EQ(dialog.shownArpeggioStep(), 50);
}

TEST_F(ChordSettingsTest, TheVisibleEntryOfTheSpeedListIsTheStep) {
    struct Case {
        int scrolledTo;
        const char *shown;
        int step;
    };
    // The two ends and a row between them: row 0 gives step 1, row 99 gives step 100, and row 75
    // reads "25" and gives 76.
    for (const Case &c : {Case{0, "100", 1}, Case{99, "1", 100}, Case{75, "25", 76}}) {
        ChordPanelSettings s;
        CChordSettingsDlg dialog(s);
        show(dialog);
        QListWidget *list = speed(dialog);
        // Scrolling alone, without a click, changes the value.
        list->verticalScrollBar()->setValue(c.scrolledTo);
        QApplication::processEvents();
        EXPECT_EQ(list->itemAt(QPoint(4, 4))->text(), QString::fromLatin1(c.shown));
        // Row 49 stays current from the default step, so a dialog that stored the current row
        // would give 50 in each case and fail the check below.
        EXPECT_EQ(list->currentRow(), 49); // the highlighted one did not move
        dialog.accept();
        EXPECT_EQ(s.arpeggioStep, c.step) << c.shown;
    }
}

TEST_F(ChordSettingsTest, OkWritesEveryControlBackAndCancelNone) {
    // Every control changed below gets a value different from its default, so one that was not
    // written back on OK, or was written on Cancel, shows up. The speed list is left alone and
    // must keep 50 either way.
    for (const bool ok : {true, false}) {
        ChordPanelSettings s;
        CChordSettingsDlg dialog(s);
        show(dialog);
        control<QCheckBox>(dialog, IDC_CHORDSET_SHOW_BARRE)->setChecked(true);
        control<QCheckBox>(dialog, IDC_CHORDSET_SHOW_FINGERING)->setChecked(false);
        control<QCheckBox>(dialog, IDC_CHORDSET_MARK_ROOT)->setChecked(true);
        control<QCheckBox>(dialog, IDC_CHORDSET_STACCATO)->setChecked(true);
        control<QComboBox>(dialog, IDC_CHORDSET_INSTRUMENT)
            ->setCurrentIndex(24); // "24 Acoustic guitar (nylon)"
        control<QPushButton>(dialog, ok ? IDOK : IDCANCEL)->click();
        EXPECT_EQ(s.showBarre, ok ? 1 : 0);
        EXPECT_EQ(s.showFingering, ok ? 0 : 1);
        EXPECT_EQ(s.chordMarkRootNote, ok ? 1 : 0);
        EXPECT_EQ(s.staccato, ok ? 1 : 0);
        EXPECT_EQ(s.chordInstrument, ok ? 24 : 26);
        EXPECT_EQ(s.arpeggioStep, 50);
        EXPECT_EQ(dialog.result(), ok ? QDialog::Accepted : QDialog::Rejected);
    }
}

TEST_F(ChordSettingsTest, OkUntouchedKeepsEverySetting) {
    ChordPanelSettings s;
    s.showBarre = 1;
    // Step 1 and instrument 127 are the first and last entries of their lists, where an index that
    // is off by one would fall outside or change the value.
    s.arpeggioStep = 1;
    s.chordInstrument = 127;
    CChordSettingsDlg dialog(s);
    show(dialog);
    dialog.accept();
    EXPECT_EQ(s.showBarre, 1);
    EXPECT_EQ(s.showFingering, 1);
    EXPECT_EQ(s.chordMarkRootNote, 0);
    EXPECT_EQ(s.staccato, 0);
    EXPECT_EQ(s.arpeggioStep, 1);
    EXPECT_EQ(s.chordInstrument, 127);
}

TEST_F(ChordSettingsTest, AfterTheDialogTheInstrumentGoesOutAndTheOutputResets) {
    auto backend = std::make_unique<RecordingBackend>();
    // The pointer is taken before the backend is moved into midi, which owns it from then on;
    // recorder is usable as long as midi keeps that backend.
    RecordingBackend *recorder = backend.get();
    CMidiOut midi;
    ASSERT_EQ(midi.Open(MidiOpenResult{std::move(backend), MidiOpenError::None}), 0);
    // Discards whatever opening the output recorded, so the count below covers afterChordSettings
    // alone.
    recorder->clear();
    settings.chordInstrument = 24;
    afterChordSettings(midi, settings);
    const std::vector<RecordedMidi> sent = recorder->messages();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].kind, MidiEventKind::Short);
    // 0xC0 is the MIDI program change status and 15 the zero-based channel, that is channel 16.
    // The message has one data byte, the instrument, so the last argument is 0. It must come
    // before the reset.
    EXPECT_EQ(sent[0].word, packShortMessage(0xC0 | 15, 24, 0));
    EXPECT_EQ(sent[1].kind, MidiEventKind::Reset);
}

} // namespace
