// The sequence properties sheet: the working copy and its copy-back, the
// pages' controls, the previews and the test melody.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <thread>

#include "player_fixtures.h"
#include "res/ids.h"
#include "sequence/seqset_preview.h"
#include "sequence/sequence_events.h"
#include "sequence/sequence_properties.h"
#include "sequence/test_melody.h"
#include "settings/sequence_defaults_store.h"
#include "widgets/palette.h"

using namespace std::chrono_literals;

namespace {

// Finds a control by its resource id, which the pages use as object name. ASSERT macros need a
// function that returns void, so a missing control is recorded with EXPECT and null goes back to
// the caller.
template <typename W> W *control(QWidget *page, int id) {
    W *widget = page->findChild<W *>(QString::number(id));
    EXPECT_NE(widget, nullptr) << "control " << id;
    return widget;
}

class SequencePropertiesTest : public ::testing::Test {
protected:
    SequencePropertiesTest() {
        playerTestApp();
        doc.OnNewDocument();
        doc.chords.push_back(strumOnce(4));
        doc.title = QStringLiteral("Blues in E");
    }

    // Runs the Properties command; act works on the sheet, shown, and closes it.
    bool properties(const std::function<void(CSequenceSheet &)> &act) {
        // act runs while the sheet is open and must end in accept() or reject(). The returned bool
        // tells whether the sequence was changed.
        return runSequenceProperties(doc, state, out.midi, melody, nullptr, [&](CSequenceSheet &sheet) {
            sheet.show();
            act(sheet);
        });
    }

    AppState state;
    CQuorDoc doc{state.sequenceDefaults().values()};
    RecordedOutput out;
    TimerService timers;
    // Declared after the output and the timers it is given, so it is destroyed before them. It
    // belongs to the fixture and not to the sheet, so a melody can play on after the sheet closes.
    SequenceTestMelody melody{out.midi, timers};
};

TEST_F(SequencePropertiesTest, TheSheetHasItsCaptionAndFourPagesInOrderOpeningOnTheFirst) {
    properties([](CSequenceSheet &sheet) {
        EXPECT_EQ(sheet.windowTitle(), "Sequence properties...");
        QTabWidget *tabs = sheet.tabs();
        ASSERT_EQ(tabs->count(), 4);
        EXPECT_EQ(tabs->tabText(0), "Title");
        EXPECT_EQ(tabs->tabText(1), "Sequence player");
        EXPECT_EQ(tabs->tabText(2), "Chord aspect");
        EXPECT_EQ(tabs->tabText(3), "Colors");
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_TRUE(sheet.wasShown(CSequenceSheet::TitlePage));
        // A page counts as shown only once it has been the current one. OK acts on shown pages
        // only, so this flag decides whether the player page's OK step runs.
        EXPECT_FALSE(sheet.wasShown(CSequenceSheet::PlayerPage));
        sheet.reject();
    });
}

// The command passes the sequence's settings as they were on opening to the defaults, even when it
// ends in Cancel. The new sequence therefore gets background 2 and speed 37, and the 5 picked in
// the sheet is lost.
TEST_F(SequencePropertiesTest, CancelKeepsTheSequenceButTheNextNewSequenceTakesItsSettings) {
    doc.settings.backgroundColour = 2;
    doc.settings.speed = 37;
    const bool changed = properties([](CSequenceSheet &sheet) {
        sheet.setCurrentPage(CSequenceSheet::ColoursPage);
        sheet.coloursPage()->list(IDC_SEQCOLOR_BACKGROUND)->setCurrentIndex(5);
        sheet.titlePage()->findChild<QLineEdit *>(QString::number(IDC_SEQTITLE_TITLE))->setText("Other");
        sheet.reject();
    });
    EXPECT_FALSE(changed);
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(doc.settings.backgroundColour, 2);
    EXPECT_EQ(doc.title, "Blues in E");

    CQuorDoc next(state.sequenceDefaults().values());
    next.OnNewDocument();
    EXPECT_EQ(next.settings.backgroundColour, 2);
    EXPECT_EQ(next.settings.speed, 37);
}

TEST_F(SequencePropertiesTest, OkStoresEveryShownPageAndMarksTheSequenceModified) {
    const bool changed = properties([](CSequenceSheet &sheet) {
        QWidget *title = sheet.titlePage();
        EXPECT_EQ(control<QLineEdit>(title, IDC_SEQTITLE_TITLE)->text(), "Blues in E");
        EXPECT_EQ(control<QLineEdit>(title, IDC_SEQTITLE_SUBTITLE)->text(), "Add here a subtitle... ");
        control<QLineEdit>(title, IDC_SEQTITLE_AUTHOR)->setText("Me");
        control<QPlainTextEdit>(title, IDC_SEQTITLE_COMMENTS)->setPlainText("two\nlines");
        sheet.setCurrentPage(CSequenceSheet::ColoursPage);
        sheet.coloursPage()->list(IDC_SEQCOLOR_BACKGROUND)->setCurrentIndex(4);
        sheet.coloursPage()->list(IDC_SEQCOLOR_COMMENTS)->setCurrentIndex(7);
        sheet.accept();
    });
    EXPECT_TRUE(changed);
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(doc.author, "Me");
    EXPECT_EQ(doc.comments, "two\nlines");
    EXPECT_EQ(doc.settings.backgroundColour, 4);
    EXPECT_EQ(doc.settings.commentsColour, 7);
    EXPECT_EQ(doc.settings.selectionColour, 3);
    // The player page was not shown: its OK step did not run.
    EXPECT_TRUE(spelt(out.recorder->messages()).empty());
}

TEST_F(SequencePropertiesTest, TheTitlePageNamesTheEstimatedKeyAndSetsOne) {
    // ii-V-I in Bb.
    doc.chords.clear();
    // Root numbers count semitones up from C: 0, 5 and 10 are C, F and Bb.
    for (const auto &[root, type] :
         {std::pair{0, "Minor 7th (m7)"}, std::pair{5, "7th (7)"}, std::pair{10, "Major 7th (maj7)"}}) {
        auto chord = strumOnce(4);
        chord->rootName = rootNameOfNumber(root);
        chord->typeName = QString::fromLatin1(type);
        doc.chords.push_back(std::move(chord));
    }
    EXPECT_TRUE(properties([](CSequenceSheet &sheet) {
        auto *key = control<QComboBox>(sheet.titlePage(), IDC_SEQTITLE_KEY);
        // The first entry is the estimate and the other 24 are the major and minor keys on twelve
        // roots.
        EXPECT_EQ(key->count(), 25);
        EXPECT_EQ(key->currentIndex(), 0);
        EXPECT_EQ(key->currentText(), "Estimated: Bb major");
        key->setCurrentIndex(key->findText("G minor"));
        sheet.accept();
    }));
    EXPECT_EQ(doc.extension.key, (SequenceKey{7, true}));
    EXPECT_TRUE(doc.isModified());

    // Opened again it shows the key set; Cancel keeps it, and the estimate
    // takes over again only when chosen.
    doc.setModified(false);
    EXPECT_FALSE(properties([](CSequenceSheet &sheet) {
        auto *key = control<QComboBox>(sheet.titlePage(), IDC_SEQTITLE_KEY);
        EXPECT_EQ(key->currentText(), "G minor");
        key->setCurrentIndex(0);
        sheet.reject();
    }));
    EXPECT_EQ(doc.extension.key, (SequenceKey{7, true}));
    EXPECT_FALSE(doc.isModified());
    EXPECT_TRUE(properties([](CSequenceSheet &sheet) {
        // Entry 0 stores no key at all: the optional is emptied, and the estimate is not written
        // into the sequence.
        control<QComboBox>(sheet.titlePage(), IDC_SEQTITLE_KEY)->setCurrentIndex(0);
        sheet.accept();
    }));
    EXPECT_FALSE(doc.extension.key.has_value());
}

TEST_F(SequencePropertiesTest, AKeyThatIsNotAKeyLeavesTheSequencesKey) {
    doc.extension.key = SequenceKey{2, false};
    SequenceSettings working;
    SequenceTexts texts;
    loadSequenceWorkingCopy(doc, working, texts);
    // Roots run from 0 to 11, so 12 is refused. All other values come unchanged from
    // loadSequenceWorkingCopy(), so a false result means that the bad key was neither stored nor
    // counted as a change.
    texts.key = SequenceKey{12, false};
    EXPECT_FALSE(storeSequenceWorkingCopy(doc, working, texts));
    EXPECT_EQ(doc.extension.key, (SequenceKey{2, false}));
    EXPECT_FALSE(doc.isModified());
}

TEST_F(SequencePropertiesTest, TheSequenceHoldsItsTextsAsTheFileWillKeepThem) {
    properties([](CSequenceSheet &sheet) {
        // The field accepts the music signs; they turn into # and b on the way to the sequence.
        // The page's own ok() keeps the signs, as the title page test at the end shows, so the
        // replacement happens in the copy-back.
        control<QLineEdit>(sheet.titlePage(), IDC_SEQTITLE_TITLE)->setText(QStringLiteral("Blues in C\u266F, B\u266D"));
        sheet.accept();
    });
    // What the view shows is what a save writes and a reopen gives back.
    EXPECT_EQ(doc.title, QStringLiteral("Blues in C#, Bb"));
}

TEST_F(SequencePropertiesTest, NoteDecayThreeShowsVeryLongAndBecomesSixteenOnlyWhenThePageWasShown) {
    doc.settings.noteDecay = 3;
    // Accepted from the title page, so the player page never gets to write its list back.
    properties([](CSequenceSheet &sheet) { sheet.accept(); });
    EXPECT_EQ(doc.settings.noteDecay, 3);
    EXPECT_FALSE(doc.isModified());

    properties([](CSequenceSheet &sheet) {
        sheet.setCurrentPage(CSequenceSheet::PlayerPage);
        auto *decay = control<QComboBox>(sheet.playerPage(), IDC_SEQPLAY_NOTE_DECAY);
        ASSERT_EQ(decay->count(), 5);
        // 3 is not among the list's values 1, 2, 4, 8 and 16, and such a value selects the last
        // item. OK then writes that item's 16 over the 3.
        EXPECT_EQ(decay->currentText(), "Very long");
        EXPECT_EQ(decay->itemText(0), "Very short (staccato)");
        sheet.accept();
    });
    EXPECT_EQ(doc.settings.noteDecay, 16);
    // The page's OK step resets the output and sends the instrument.
    EXPECT_EQ(spelt(out.recorder->messages()), (std::vector<std::string>{"reset", "pc 4"}));
}

TEST_F(SequencePropertiesTest, EachNoteDecayShowsItsItemAndEachItemStoresItsDecay) {
    // Pairs of stored decay and list item. 0 and 5 have no item of their own and fall to item 4,
    // as 3 does.
    const std::pair<int, int> shown[] = {{1, 0}, {2, 1}, {4, 2}, {8, 3}, {16, 4}, {0, 4}, {5, 4}};
    for (const auto &[stored, shownItem] : shown) {
        // Copied to plain ints because a lambda cannot capture structured bindings before C++20.
        const int decay = stored, item = shownItem;
        doc.settings.noteDecay = static_cast<std::uint8_t>(decay);
        properties([&](CSequenceSheet &sheet) {
            sheet.setCurrentPage(CSequenceSheet::PlayerPage);
            EXPECT_EQ(control<QComboBox>(sheet.playerPage(), IDC_SEQPLAY_NOTE_DECAY)->currentIndex(), item)
                << "decay " << decay;
            sheet.reject();
        });
    }
    for (int item = 0; item < 5; ++item) {
        properties([item](CSequenceSheet &sheet) {
            sheet.setCurrentPage(CSequenceSheet::PlayerPage);
            control<QComboBox>(sheet.playerPage(), IDC_SEQPLAY_NOTE_DECAY)->setCurrentIndex(item);
            sheet.accept();
        });
        // Item n stands for 2 to the power n, so item 3 stores 8.
        EXPECT_EQ(doc.settings.noteDecay, 1 << item) << SeqSetPlay::kNoteDecayNames[item].toStdString();
    }
}

TEST_F(SequencePropertiesTest, TheSpeedListCountsWhicheverEntryIsScrolledIntoItsRow) {
    properties([](CSequenceSheet &sheet) {
        sheet.setCurrentPage(CSequenceSheet::PlayerPage);
        auto *speed = control<QListWidget>(sheet.playerPage(), IDC_SEQPLAY_SPEED);
        // Row r holds the text 100 - r and stands for speed r + 1: row 9 reads "91" for speed 10,
        // and row 50 reads "50" for speed 51. A larger speed value thus means a slower sequence.
        ASSERT_EQ(speed->count(), 100);
        EXPECT_EQ(speed->item(0)->text(), "100");
        EXPECT_EQ(speed->item(99)->text(), "1");
        // Speed 10 shows "91" in the one row.
        EXPECT_EQ(speed->itemAt(2, 2)->text(), "91");
        EXPECT_EQ(sheet.playerPage()->shownSpeed(), 10);
        // Scrolled to "50" without a click: the selection stays on "91".
        speed->scrollToItem(speed->item(50), QAbstractItemView::PositionAtTop);
        EXPECT_EQ(speed->itemAt(2, 2)->text(), "50");
        EXPECT_EQ(speed->currentItem()->text(), "91");
        sheet.accept();
    });
    EXPECT_EQ(doc.settings.speed, 51);
    // The period is 10 ms per unit of speed, 51 * 10 = 510 ms.
    EXPECT_EQ(sequenceStepPeriod(doc.settings.speed), 510ms);
}

TEST_F(SequencePropertiesTest, TheFretboardTrackingBoxFollowsTheChordPanelTrackingBox) {
    doc.settings.trackChordPanel = 0;
    doc.settings.trackFretboard = 1;
    properties([](CSequenceSheet &sheet) {
        sheet.setCurrentPage(CSequenceSheet::PlayerPage);
        QWidget *page = sheet.playerPage();
        auto *panel = control<QCheckBox>(page, IDC_SEQPLAY_TRACK_CHORD_PANEL);
        auto *fretboard = control<QCheckBox>(page, IDC_SEQPLAY_TRACK_FRETBOARD);
        EXPECT_EQ(panel->text(), "Track chord in Velisto while playing");
        EXPECT_FALSE(panel->isChecked());
        EXPECT_FALSE(fretboard->isChecked()) << "on only when both are on";
        EXPECT_FALSE(fretboard->isEnabled());
        // Turning the panel box on only enables the second box, which has to be clicked itself.
        // Turning it off clears and disables the second box, so this page cannot store fretboard
        // tracking without panel tracking.
        panel->click();
        EXPECT_TRUE(fretboard->isEnabled());
        EXPECT_FALSE(fretboard->isChecked());
        fretboard->click();
        EXPECT_TRUE(fretboard->isChecked());
        panel->click();
        EXPECT_FALSE(fretboard->isChecked());
        EXPECT_FALSE(fretboard->isEnabled());
        sheet.accept();
    });
    EXPECT_EQ(doc.settings.trackChordPanel, 0);
    EXPECT_EQ(doc.settings.trackFretboard, 0);

    doc.settings.trackChordPanel = 1;
    doc.settings.trackFretboard = 1;
    properties([](CSequenceSheet &sheet) {
        sheet.setCurrentPage(CSequenceSheet::PlayerPage);
        QWidget *page = sheet.playerPage();
        EXPECT_TRUE(control<QCheckBox>(page, IDC_SEQPLAY_TRACK_FRETBOARD)->isChecked());
        EXPECT_TRUE(control<QCheckBox>(page, IDC_SEQPLAY_TRACK_FRETBOARD)->isEnabled());
        // A click flips a box, so the results below also show the starting values: repeat was on,
        // autorewind and current-chord tracking were off.
        control<QCheckBox>(page, IDC_SEQPLAY_REPEAT)->click();
        control<QCheckBox>(page, IDC_SEQPLAY_AUTOREWIND)->click();
        control<QCheckBox>(page, IDC_SEQPLAY_TRACK_CURRENT)->click();
        control<QComboBox>(page, IDC_SEQPLAY_INSTRUMENT)->setCurrentIndex(26);
        sheet.accept();
    });
    EXPECT_EQ(doc.settings.trackFretboard, 1);
    EXPECT_EQ(doc.settings.repeat, 0);
    EXPECT_EQ(doc.settings.autorewind, 1);
    EXPECT_EQ(doc.settings.trackCurrentChord, 1);
    EXPECT_EQ(doc.settings.instrument, 26);
}

TEST_F(SequencePropertiesTest, TheInstrumentListHoldsTheProgramNamesInOrder) {
    properties([](CSequenceSheet &sheet) {
        sheet.setCurrentPage(CSequenceSheet::PlayerPage);
        auto *instrument = control<QComboBox>(sheet.playerPage(), IDC_SEQPLAY_INSTRUMENT);
        // One entry per MIDI program, 0 to 127. The number in front equals the list index, which
        // is also what gets stored as the instrument.
        ASSERT_EQ(instrument->count(), 128);
        EXPECT_EQ(instrument->itemText(26), "26 Electric guitar (jazz)");
        EXPECT_EQ(instrument->currentIndex(), 4);
        sheet.reject();
    });
}

TEST_F(SequencePropertiesTest, TheChordAspectPageStoresItsBoxesAndTheSeparationByItsRule) {
    struct Case {
        int stored;
        int clicked; // radio id, 0 for none
        int result;
    };
    // The rounds share one document, so what a round changes is still there in the next; only the
    // separation is set afresh. The last case clicks no separation button and must keep the stored
    // 2.
    for (const Case &c :
         {Case{3, IDC_SEQVIEW_SEPARATION_NONE, 0}, Case{0, IDC_SEQVIEW_SEPARATION_VERT_LINE, 1},
          Case{1, IDC_SEQVIEW_SEPARATION_UNDERLINE, 2}, Case{2, IDC_SEQVIEW_SEPARATION_FRAME, 3},
          Case{2, 0, 2}}) {
        doc.settings.separation = c.stored;
        properties([&](CSequenceSheet &sheet) {
            sheet.setCurrentPage(CSequenceSheet::AspectPage);
            QWidget *page = sheet.aspectPage();
            if (c.clicked != 0)
                control<QRadioButton>(page, c.clicked)->click();
            control<QCheckBox>(page, IDC_SEQVIEW_POSITION)->click();
            sheet.accept();
        });
        EXPECT_EQ(doc.settings.separation, c.result) << "stored " << c.stored << ", clicked " << c.clicked;
    }
    // Five clicks of "View position" from off.
    EXPECT_EQ(doc.settings.viewPosition, 1);

    // A stored separation outside 0..3 selects no button, and OK makes it a frame.
    doc.settings.separation = 7;
    properties([](CSequenceSheet &sheet) {
        sheet.setCurrentPage(CSequenceSheet::AspectPage);
        for (int id : {IDC_SEQVIEW_SEPARATION_NONE, IDC_SEQVIEW_SEPARATION_VERT_LINE,
                       IDC_SEQVIEW_SEPARATION_UNDERLINE, IDC_SEQVIEW_SEPARATION_FRAME})
            EXPECT_FALSE(control<QRadioButton>(sheet.aspectPage(), id)->isChecked());
        sheet.accept();
    });
    EXPECT_EQ(doc.settings.separation, 3);
}

// Pixels of colour in the band of the sample's root name.
int rootNamePixels(const QImage &image, int colour) {
    // The name's band is the top 17 rows of the sample box. Only exact matches count, so smoothed
    // edge pixels of the letters are left out.
    int count = 0;
    for (int y = kPreviewSampleBox.top; y < kPreviewSampleBox.top + 17; ++y)
        for (int x = kPreviewSampleBox.left; x < kPreviewSampleBox.right; ++x)
            count += image.pixelColor(x, y) == paletteColour(colour) ? 1 : 0;
    return count;
}

QImage grabPage(QWidget *page) {
    // Image and page have the same size and origin, so kPreviewSampleBox can be used for both.
    // render() also works for a page that is not the current tab, which the colour test needs.
    QImage image(page->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    page->render(&image);
    return image;
}

TEST_F(SequencePropertiesTest, UncheckingViewChordPitchRemovesTheRootNameFromTheAspectPreviewOnly) {
    doc.settings.chordNamesColour = 7;
    properties([](CSequenceSheet &sheet) {
        sheet.setCurrentPage(CSequenceSheet::AspectPage);
        SeqSetView *aspect = sheet.aspectPage();
        EXPECT_GT(rootNamePixels(grabPage(aspect), 7), 20) << "G#/Ab is shown";
        control<QCheckBox>(aspect, IDC_SEQVIEW_CHORD_PITCH)->click();
        EXPECT_EQ(aspect->live().viewChordPitch, 0);
        EXPECT_EQ(rootNamePixels(grabPage(aspect), 7), 0) << "G#/Ab is gone at once";

        sheet.setCurrentPage(CSequenceSheet::ColoursPage);
        EXPECT_GT(rootNamePixels(grabPage(sheet.coloursPage()), 7), 20)
            << "the colours preview shows every part";
        sheet.reject();
    });
}

TEST_F(SequencePropertiesTest, ThePreviewsFillTheSampleWithTheirOwnColours) {
    doc.settings.backgroundColour = 4;
    doc.settings.selectionColour = 5;
    properties([](CSequenceSheet &sheet) {
        const QPoint inside(kPreviewSampleBox.left + 90, kPreviewSampleBox.top + 60);
        const QRect area = sheet.aspectPage()->previewArea();
        EXPECT_TRUE(area.contains(kPreviewSampleBox.toRect()));

        sheet.setCurrentPage(CSequenceSheet::AspectPage);
        QImage aspect = grabPage(sheet.aspectPage());
        EXPECT_EQ(aspect.pixelColor(inside), paletteColour(4)) << "unselected: the background";
        EXPECT_EQ(aspect.pixelColor(area.left() + 2, area.top() + 2), paletteColour(4));

        sheet.setCurrentPage(CSequenceSheet::ColoursPage);
        SeqSetColor *colours = sheet.coloursPage();
        EXPECT_EQ(grabPage(colours).pixelColor(inside), paletteColour(5)) << "selected: the selection colour";
        // Both previews start from the same settings, but this one follows the lists at once.
        colours->list(IDC_SEQCOLOR_SELECTION)->setCurrentIndex(2);
        colours->list(IDC_SEQCOLOR_BACKGROUND)->setCurrentIndex(6);
        const QImage changed = grabPage(colours);
        EXPECT_EQ(changed.pixelColor(inside), paletteColour(2));
        EXPECT_EQ(changed.pixelColor(area.left() + 2, area.top() + 2), paletteColour(6));

        // The aspect page keeps the working copy's colours until OK.
        EXPECT_EQ(grabPage(sheet.aspectPage()).pixelColor(inside), paletteColour(4));
        sheet.accept();
    });
    EXPECT_EQ(doc.settings.selectionColour, 2);
    EXPECT_EQ(doc.settings.backgroundColour, 6);
}

TEST(SequencePreview, ThePositionLineAndTheNumberTakeTheSmallFontAfterARootNameAlone) {
    playerTestApp();
    SequenceSettings s;
    s.viewChordType = 0;
    s.viewChordPitch = 1;
    s.viewPosition = 1;
    s.viewChordNumber = 1;
    s.normalTextColour = 2;
    const QRect area(12, 24, 300, 104);
    // Gives the height in pixels of whatever is drawn in the normal text colour from 37 rows below
    // the box top down. Two equal heights mean the same font size.
    const auto normalTextRows = [&](const SequenceSettings &settings) {
        QImage image(330, 140, QImage::Format_RGB32);
        QPainter painter(&image);
        paintSequencePreview(painter, chordAspectPreview(area, settings, settings));
        painter.end();
        // If nothing is drawn, the start values give -1 - 1000 + 1 = -1000, which fails the check
        // for more than 0.
        int top = 1000, bottom = -1;
        for (int y = kPreviewSampleBox.top + 37; y < kPreviewSampleBox.bottom; ++y)
            for (int x = kPreviewSampleBox.left; x < kPreviewSampleBox.right; ++x)
                if (image.pixelColor(x, y) == paletteColour(2)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return bottom - top + 1;
    };
    SequenceSettings withType = s;
    withType.viewChordType = 1; // the small font by the view's own rule
    EXPECT_GT(normalTextRows(s), 0);
    EXPECT_EQ(normalTextRows(s), normalTextRows(withType));
}

TEST(SequencePreview, AColourItemIsARectangleTwoPixelsInOutlinedWhiteOrInColourThreeForTheFocus) {
    playerTestApp();
    for (bool focus : {false, true}) {
        QImage image(60, 18, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        paintColourItem(painter, QRect(0, 0, 60, 18), 7, focus);
        painter.end();
        const QColor outline = focus ? paletteColour(3) : QColor(Qt::white);
        EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::gray));
        // On a 60 x 18 rectangle an inset of two pixels puts the outline's corners at (2, 2) and
        // (57, 15). Points one pixel further out keep the grey fill.
        EXPECT_EQ(image.pixelColor(2, 2), outline);
        EXPECT_EQ(image.pixelColor(57, 15), outline);
        EXPECT_EQ(image.pixelColor(58, 16), QColor(Qt::gray));
        EXPECT_EQ(image.pixelColor(30, 9), paletteColour(7));
    }
}

// The test melody, on the live timer.

std::vector<std::string> expectedMelody(int instrument, int decay) {
    std::vector<std::string> out{"reset", "pc " + std::to_string(instrument)};
    const auto &m = SequenceTestMelody::kNotes;
    // One pass is one timer step. With decay 16, note 0 starts in step 0 and ends in step 16, and
    // the last of the 25 notes ends in step 40, so 16 + 25 = 41 steps are needed. Within a step
    // the new note starts before the old one ends.
    for (int c = 0; c < decay + 25; ++c) {
        if (c < 25)
            out.push_back("on " + std::to_string(m[c]));
        if (c >= decay)
            out.push_back("off " + std::to_string(m[c - decay]));
    }
    out.push_back("reset");
    return out;
}

bool waitUntilIdle(const TimerService &timers) {
    QElapsedTimer clock;
    clock.start();
    // Timers have to fire while this thread sleeps, so they cannot depend on its event loop. After
    // 5 seconds the wait gives up, and the caller fails rather than hangs.
    while (timers.activeCount() != 0 && clock.elapsed() < 5000)
        std::this_thread::sleep_for(1ms);
    return timers.activeCount() == 0;
}

TEST_F(SequencePropertiesTest, TheTestMelodyPlaysTwentyFiveNotesEachForTheDecayThenStops) {
    // The two ends of the decay list: with 1 a note ends one step after it starts, with 16 the
    // note-offs go on long after the last note-on.
    for (int decay : {1, 16}) {
        out.recorder->clear();
        ASSERT_TRUE(melody.start(30, decay, 2ms));
        ASSERT_TRUE(waitUntilIdle(timers));
        EXPECT_EQ(spelt(out.recorder->messages()), expectedMelody(30, decay)) << "decay " << decay;
    }
}

TEST_F(SequencePropertiesTest, TheTestButtonPlaysWithWhatTheControlsShowAndOutlivesTheSheet) {
    properties([](CSequenceSheet &sheet) {
        sheet.setCurrentPage(CSequenceSheet::PlayerPage);
        QWidget *page = sheet.playerPage();
        control<QComboBox>(page, IDC_SEQPLAY_INSTRUMENT)->setCurrentIndex(24);
        control<QComboBox>(page, IDC_SEQPLAY_NOTE_DECAY)->setCurrentIndex(1);
        auto *speed = control<QListWidget>(page, IDC_SEQPLAY_SPEED);
        speed->scrollToItem(speed->item(2), QAbstractItemView::PositionAtTop); // "98": 30 ms
        control<QPushButton>(page, IDC_SEQPLAY_TEST)->click();
        // Closes the sheet when the melody has just begun. Cancel keeps the control values out of
        // the sequence, but the melody already has them.
        sheet.reject();
    });
    EXPECT_EQ(doc.settings.instrument, 4) << "Cancel";
    // The first four messages are reset, program change and two note-ons, as with decay 2 the
    // first note-off comes in the third step. Entries 2 and 3 are therefore one period apart.
    ASSERT_TRUE(out.recorder->waitFor(4, 2s));
    const std::vector<RecordedMidi> first = out.recorder->messages();
    EXPECT_EQ(spelt(first)[1], "pc 24");
    // One period between the first note-on and the second.
    const auto period = first[3].time - first[2].time;
    // The limits around 30 ms leave room for timer jitter, more of it upwards because a busy
    // machine makes ticks late.
    EXPECT_GT(period, 25ms);
    EXPECT_LT(period, 60ms);
    ASSERT_TRUE(waitUntilIdle(timers));
    EXPECT_EQ(spelt(out.recorder->messages()), expectedMelody(24, 2));
}

TEST_F(SequencePropertiesTest, ASecondTestWhileOneRunsSharesTheCounterAndBothEnd) {
    ASSERT_TRUE(melody.start(0, 4, 3ms));
    // Six messages are reset, program change and four note-ons, so the first melody is under way
    // when the second starts.
    ASSERT_TRUE(out.recorder->waitFor(6, 2s));
    ASSERT_TRUE(melody.start(0, 4, 3ms));
    EXPECT_EQ(timers.activeCount(), 2u);
    ASSERT_TRUE(waitUntilIdle(timers));
    // Every note is one of the melody's; the counter ended past the end.
    for (const std::string &m : spelt(out.recorder->messages()))
        EXPECT_TRUE(m == "reset" || m == "pc 0" || m.rfind("on ", 0) == 0 || m.rfind("off ", 0) == 0) << m;
    // With decay 4 a melody ends at 4 + 25 = 29. Both timers advance the same counter, so the one
    // that finishes last may step it once more, to 30.
    EXPECT_GE(melody.counter(), 4 + 25);
    EXPECT_LE(melody.counter(), 4 + 26);
}

} // namespace

namespace {

// Types text one character at a time, as a keyboard with any layout does.
void typeText(QWidget *field, const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the basic plane takes two UTF-16 units and is sent as one key press;
        // half of it alone would not be a character.
        const qsizetype n = text[i].isHighSurrogate() ? 2 : 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, n));
        QApplication::sendEvent(field, &press);
        i += n - 1;
    }
}

TEST(SeqSetTitleCodePage, ACharacterTheFileCannotKeepIsRefusedAsItIsTyped) {
    playerTestApp();
    SequenceTexts texts{"Blues", "", "", "", {}, {}};
    // The page works on texts directly, without sheet or document: initialise() fills the controls
    // from it and ok() writes them back.
    SeqSetTitle page(texts);
    page.initialise();
    page.show();
    auto *title = control<QLineEdit>(&page, IDC_SEQTITLE_TITLE);
    auto *comments = control<QPlainTextEdit>(&page, IDC_SEQTITLE_COMMENTS);
    auto *notice = page.findChild<QLabel *>(QStringLiteral("CodePageNotice"));
    ASSERT_NE(notice, nullptr);

    title->setFocus();
    // Puts the cursor at the end with nothing selected, so the typed characters are added to
    // "Blues".
    title->end(false);
    typeText(title, QString::fromUtf16(u" in F\u266F \u043A!"));
    // Of the characters typed only the Cyrillic letter is dropped; the sharp sign stays, and so
    // does the "!" after it.
    EXPECT_EQ(title->text(), QString::fromUtf16(u"Blues in F\u266F !"));
    EXPECT_FALSE(notice->isHidden());
    EXPECT_TRUE(notice->text().contains(QString::fromUtf16(u"\"\u043A\""))) << notice->text().toStdString();
    typeText(title, QStringLiteral("x"));

    comments->setFocus();
    typeText(comments, QString::fromUtf16(u"ok \u4E2D"));
    EXPECT_EQ(comments->toPlainText(), QStringLiteral("ok "));
    EXPECT_TRUE(notice->text().contains(QString::fromUtf16(u"\u4E2D")));
    // Inserted text arrives as one piece, and one character that cannot be kept rejects all of it:
    // even "pasted " is missing afterwards, while typing loses just the refused character.
    comments->insertPlainText(QString::fromUtf16(u"pasted \U0001F3B8 text"));
    EXPECT_EQ(comments->toPlainText(), QStringLiteral("ok "));

    page.ok();
    EXPECT_EQ(texts.title, QString::fromUtf16(u"Blues in F\u266F !x"));
    EXPECT_EQ(texts.comments, QStringLiteral("ok "));
}

} // namespace
