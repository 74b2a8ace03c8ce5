/*
 * Paints the model's current chord and turns mouse moves into one of two drags. With a sequence
 * view active and Ctrl up, startDrag asks the model and then hands the mouse to that view;
 * otherwise a QDrag carries the diagram out of the program. The chord itself is not stored here:
 * painting, dragging and copying each read it from the model when needed, and its changed signal
 * brings a repaint.
 */
#include "chordpanel/chord_button.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMimeData>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "chordpanel/chord_diagram.h"
#include "chordpanel/chord_diagram_accessible.h"
#include "chordpanel/current_chord.h"
#include "core/messages.h"
#include "res/ids.h"
#include "res/pictures.h"
#include "settings/app_state.h"
#include "settings/view_flags_store.h"
#include "widgets/image_export.h"

// The comma expression runs installChordDiagramAccessible() before the base class is constructed
// and still passes parent on.
CChordButton::CChordButton(CurrentChordModel &model, QWidget *parent)
    : QAbstractButton((installChordDiagramAccessible(), parent)), m_model(model), m_dragCursor(chordDragCursor()) {
    setObjectName(QString::number(IDC_CHORD_DIAGRAM));
    resize(kChordDiagramSize);
    setFocusPolicy(Qt::NoFocus);
    // Qt no longer clears the background first, so paintEvent has to cover each pixel of the
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&m_model, &CurrentChordModel::changed, this, &CChordButton::chordChanged);
}

void CChordButton::chordChanged() {
    update();
    // Told once per chord, after the change has been handled.
    if (m_model.takeTonicMissingReport())
        QMetaObject::invokeMethod(this, &CChordButton::reportTonicMissing, Qt::QueuedConnection);
}

QSize CChordButton::sizeHint() const {
    return kChordDiagramSize;
}

void CChordButton::setDropTarget(std::function<QWidget *()> activeSequenceView) {
    m_dropTarget = std::move(activeSequenceView);
}

bool CChordButton::startDrag(bool leftButtonDown) {
    // The view is looked up at each call, since the active window can change between drags.
    QWidget *view = m_dropTarget ? m_dropTarget() : nullptr;
    if (!m_model.startChordDrag(leftButtonDown, view != nullptr))
        return false;
    // The view's release of the mouse also brings the previous cursor back.
    view->grabMouse(m_dragCursor);
    return true;
}

void CChordButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // The panel's scale; each axis to the widget's rounded size, so the
    // diagram covers it whole.
    if (size() != kChordDiagramSize)
        painter.scale(static_cast<qreal>(width()) / kChordDiagramSize.width(),
                      static_cast<qreal>(height()) / kChordDiagramSize.height());
    ChordDiagramInput input = m_model.diagramInput();
    input.scheme = colourScheme(m_model.state().view().desktopColours(), palette());
    paintChordDiagram(painter, input);
}

void CChordButton::reportTonicMissing() {
    showMessage(kTonicMissingMessage, QString(), MessageIcon::Warning, MessageButtons::Ok);
}

void CChordButton::mousePressEvent(QMouseEvent *event) {
    // Kept so that mouseMoveEvent can measure how far the mouse has gone since the press.
    m_pressPosition = event->position().toPoint();
    QAbstractButton::mousePressEvent(event);
}

void CChordButton::mouseMoveEvent(QMouseEvent *event) {
    const bool left = (event->buttons() & Qt::LeftButton) != 0;
    const bool intoSequence = m_dropTarget && m_dropTarget() != nullptr && !(event->modifiers() & Qt::ControlModifier);
    if (left && !intoSequence) {
        // The distance is the sum of both axes: 6 across and 3 down make 9, still a click at Qt's
        // default threshold of 10.
        if ((event->position().toPoint() - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
            return;
        // The drag takes over the mouse and the button would miss its release, so it is raised by
        // hand.
        setDown(false);
        // Made on the heap because Qt deletes the drag object itself when the drag is over.
        auto *drag = new QDrag(this);
        drag->setMimeData(dragData());
        // Half of 116 x 153 is 58 x 77, as QSize rounds 76.5 up.
        drag->setPixmap(QPixmap::fromImage(pictureImage(picture(true), 1)).scaled(kChordDiagramSize / 2));
        drag->exec(Qt::CopyAction);
        return;
    }
    startDrag(left);
    QAbstractButton::mouseMoveEvent(event);
}

QMimeData *CChordButton::dragData() const {
    QMimeData *data = pictureMimeData(picture(false));
    data->setText(m_model.chordTitle());
    return data;
}

Picture CChordButton::picture(bool screenColours) const {
    // chordDiagramPicture captures the input by value, so a picture keeps its chord when the model
    // moves on.
    return chordDiagramPicture(m_model.diagramInput(), screenColours, m_model.chordTitle());
}

void CChordButton::contextMenuEvent(QContextMenuEvent *event) {
    QMenu menu(this);
    connect(menu.addAction(kCopyAsImageText), &QAction::triggered, this, [this] { copyPicture(picture(false)); });
    connect(menu.addAction(kCopyAsImageScreenText), &QAction::triggered, this, [this] { copyPicture(picture(true)); });
    menu.exec(event->globalPos());
}
