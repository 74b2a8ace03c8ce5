// The fretboard display on the fretboard panel: a 540 x 97 pixel board,
// drawn to its widget's size through the painter's transform, that paints the current chord or scale, or the free configuration. It takes no
// mouse input; the panel beneath it handles the pointer in its own
// coordinates. It takes the keyboard focus: the arrows move a focus cell,
// Space presses it as a click does and Enter as a double-click does.
#pragma once

#include <QImage>
#include <QWidget>

#include "core/bitmap_file.h"
#include "fretboard/fretboard_display.h"

class AppState;
class FretboardModel;
class ScaleManager;

constexpr QSize kFretButtonSize{540, 97};

// Loads the background image the settings name when they show one; a file
// that does not load (the loader says why) switches the image off, and a
// second message names the file.
bool loadFretboardBackground(FretboardSettings &settings, QImage &image, BitmapInfo &info);

class CFretButton : public QWidget {
    Q_OBJECT
public:
    // Loads the background image when the settings show one.
    CFretButton(AppState &state, FretboardModel &model, const ScaleManager &scales,
                QWidget *parent = nullptr);

    // Loads the background image again, after the settings changed.
    bool loadBackground();
    const QImage &background() const { return m_background; }
    const BitmapInfo &backgroundInfo() const { return m_info; }

    // Fills the model's note and root layers again from the stores and the
    // scale manager: whoever changes what the board shows calls it before
    // the repaint, so the paint and the chord namer only read.
    void refill();
    // What the next paint draws.
    FretboardInput paintInput() const;

    QSize sizeHint() const override { return kFretButtonSize; }

    BoardCell focusCell() const { return m_focusCell; }
    void setFocusCell(BoardCell cell);
    AppState &state() const { return m_state; }
    const FretboardModel &model() const { return m_model; }

signals:
    void focusCellChanged(BoardCell cell);
    // Space and Enter on the focus cell.
    void cellPressed(BoardCell cell);
    void cellActivated(BoardCell cell);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    AppState &m_state;
    FretboardModel &m_model;
    const ScaleManager &m_scales;
    QImage m_background;
    BitmapInfo m_info;
    BoardCell m_focusCell{};
};
