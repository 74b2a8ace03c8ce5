// The chord panel's diagram button: paints the current chord with
// paintChordDiagram and is where a drag of the chord into a sequence starts.
#pragma once

#include <QAbstractButton>
#include <QCursor>
#include <QPointer>

#include <functional>

class CurrentChordModel;
class QMimeData;

class CChordButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CChordButton(CurrentChordModel &model, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    const CurrentChordModel &model() const { return m_model; }

    // The window a dragged chord drops on: the active sequence view, or
    // null when no sequence window is active.
    void setDropTarget(std::function<QWidget *()> activeSequenceView);
    // The cursor shown while a chord is dragged; by default picture 1058.
    void setDragCursor(const QCursor &cursor) { m_dragCursor = cursor; }
    const QCursor &dragCursor() const { return m_dragCursor; }

    // Starts a drag to the active sequence view when the model allows it:
    // the view gets the mouse and shows the drag cursor until it releases
    // the mouse. Returns whether a drag started.
    bool startDrag(bool leftButtonDown);

    // The diagram as a picture, as the button shows it.
    struct Picture picture(bool screenColours) const;
    // What a drag out of the program carries: the chord's name as text and
    // its diagram as image/png and image/svg+xml, on white paper.
    QMimeData *dragData() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    // "Copy as image", on white paper or in the screen's colours.
    void contextMenuEvent(QContextMenuEvent *event) override;
    // With a sequence window active a drag takes the chord into it; without
    // one, or with Ctrl held, the drag leaves the program with the picture.
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // Repaints, and says when the root marks could not be found.
    void chordChanged();
    void reportTonicMissing();

    CurrentChordModel &m_model;
    std::function<QWidget *()> m_dropTarget;
    QCursor m_dragCursor;
    QPoint m_pressPosition;
};
