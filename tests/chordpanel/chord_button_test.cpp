/*
 * Checks the chord button against the model it draws: its picture, the data it offers when dragged
 * out, its warning about root marks and the start of a drag into another widget. The fixture holds
 * an AppState and a model built over it; tests set the chord through either one, then compare what
 * the button shows or does. Grabbing a button paints it at once, while its warning waits for the
 * event loop, so the order of grabs and processEvents calls matters.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include "chordpanel/chord_button.h"
#include "chordpanel/chord_diagram.h"
#include "chordpanel/current_chord.h"
#include "message_recorder.h"
#include "qt_test_app.h"
#include "settings/app_state.h"
#include "settings/current_chord_store.h"
#include "widgets/image_export.h"
#include <QMimeData>
#include <QApplication>

namespace {

class ChordButtonTest : public ::testing::Test {
protected:
    // The comma expression runs testApp() before the model is constructed, then passes state on.
    // The model is built over state, so state has to stay declared first.
    ChordButtonTest() : state(QStringLiteral("/tmp")), model((testApp(), state)) {}

    AppState state;
    CurrentChordModel model;
};

TEST_F(ChordButtonTest, PaintsTheModelsDiagram) {
    model.selectionChanged(0, CurrentChordModel::typeEntries().indexOf(QStringLiteral("Major")));
    CChordButton button(model);
    EXPECT_EQ(button.size(), kChordDiagramSize);
    const QImage shown = button.grab().toImage().convertToFormat(QImage::Format_RGB32);

    // Left unfilled on purpose of the comparison: the images can match reliably only if the
    // diagram paints every pixel. Both sides are RGB32, because QImage equality also looks at the
    // format.
    QImage expected(kChordDiagramSize, QImage::Format_RGB32);
    QPainter painter(&expected);
    paintChordDiagram(painter, model.diagramInput());
    painter.end();
    EXPECT_EQ(shown, expected);
}

// A chord dragged out of the program, or copied, is the picture the button shows, on paper.
TEST_F(ChordButtonTest, ADragOutCarriesTheDiagramAsPngAndSvgAndItsName) {
    model.selectionChanged(0, CurrentChordModel::typeEntries().indexOf(QStringLiteral("Major")));
    CChordButton button(model);
    std::unique_ptr<QMimeData> data(button.dragData());
    EXPECT_EQ(data->text(), QStringLiteral("C Major"));
    QImage png;
    ASSERT_TRUE(png.loadFromData(data->data(QStringLiteral("image/png")), "PNG"));
    // The PNG is exported at twice the diagram's size, while the picture compared further down is
    // rendered at scale 1 to match the button.
    EXPECT_EQ(png.size(), kChordDiagramSize * 2);
    // The mask drops the alpha byte, leaving white for paper; on screen this corner is part of the
    // diagram's dark ground.
    EXPECT_EQ(png.pixel(1, 1) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_TRUE(data->data(QStringLiteral("image/svg+xml")).contains("<title>C Major</title>"));
    // In screen colours the picture is the button's own drawing, pixel for pixel.
    const QImage screen = pictureImage(button.picture(true), 1).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(screen, button.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(ChordButtonTest, MissingRootMarksAreToldOnceWhenTheChordIsShown) {
    MessageRecorder recorder;
    state.chordPanel.chordMarkRootNote = 1;
    CChordButton button(model);
    // A type name with no chord behind it leaves no root positions to mark, which sets off the
    // warning while root marking is on.
    state.chord().setChord(0, QStringLiteral("C"), QStringLiteral("Nonexistent"));
    button.grab();
    EXPECT_TRUE(recorder.messages.empty()); // after the change has been handled
    QApplication::processEvents();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("Unable to find tonic positions to mark it!"));
    EXPECT_EQ(recorder.messages[0].caption, QString());
    EXPECT_EQ(recorder.messages[0].buttons, MessageButtons::Ok);
    // Painting the same chord again must not queue the message a second time.
    button.grab();
    button.grab();
    QApplication::processEvents();
    EXPECT_EQ(recorder.messages.size(), 1u);
}

TEST_F(ChordButtonTest, MovingWithTheLeftButtonHandsTheMouseToTheSequenceView) {
    model.selectionChanged(0, CurrentChordModel::typeEntries().indexOf(QStringLiteral("Major")));
    QWidget window;
    auto *button = new CChordButton(model, &window);
    auto *view = new QWidget(&window);
    view->setGeometry(150, 0, 200, 200);
    window.resize(400, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // No sequence window: nothing happens.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(button, QPoint(60, 60));
    EXPECT_EQ(state.ui.chordDragInProgress, 0);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(60, 60));

    button->setDropTarget([view] { return view; });
    // The left button was released above, so the held state comes from this event's buttons
    // argument. The button argument is NoButton, as a move is not caused by a press.
    QMouseEvent move(QEvent::MouseMove, QPointF(70, 70), QPointF(70, 70), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(button, &move);
    EXPECT_EQ(state.ui.chordDragInProgress, 1);
    ASSERT_NE(state.ui.chordInTransit, nullptr);
    EXPECT_EQ(state.ui.chordInTransit->rootName, QStringLiteral("C"));
    EXPECT_EQ(QWidget::mouseGrabber(), view);
    EXPECT_FALSE(button->dragCursor().pixmap().isNull()); // the drag picture, not a stock shape
    // Later moves belong to the same drag.
    EXPECT_FALSE(button->startDrag(true));
    // The drag leaves the mouse grabbed by view, so the test ends the grab itself before the
    // widgets go away.
    view->releaseMouse();
}

} // namespace
