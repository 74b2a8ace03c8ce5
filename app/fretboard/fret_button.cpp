/*
 * Draws the fretboard from the model, the stores and the scale manager, and turns keys into
 * signals about one focus cell. Changes come in two steps: refill writes the chord and scale
 * layers into the model, then a paint gathers everything through paintInput, which changes
 * nothing. In free mode the refill is skipped and the user's checked and marked cells are drawn
 * instead. The keys only move the cell or emit a signal; playing and checking are left to whoever
 * is connected.
 */
#include "fret_button.h"

#include <QKeyEvent>
#include <QPainter>

#include "core/messages.h"
#include "fretboard/fretboard_accessible.h"
#include "fretboard/fretboard_focus.h"
#include "fretboard/scale_manager.h"
#include "res/ids.h"
#include "settings/app_state.h"
#include "settings/fretboard_store.h"
#include "settings/tuning_store.h"
#include "settings/view_flags_store.h"

// False means either that no image is wanted or that loading failed; only a failure shows a
// message and changes the settings. With the image switched off, image and info keep their old
// contents.
bool loadFretboardBackground(FretboardSettings &settings, QImage &image, BitmapInfo &info) {
    if (settings.showBackgroundImage == 0) {
        return false;
    }
    if (LoadBitmapFile(settings.backgroundImagePath, &image, &info) != kBitmapLoaded) {
        // Changes only the caller's settings object, so the caller has to store it for the switch
        // to last.
        settings.showBackgroundImage = 0;
        // The loader's own message does not say which file; the user needs to know.
        showMessage(QStringLiteral("The background image \"%1\" could not be loaded. The fretboard is "
                                   "drawn without a background image.")
                        .arg(settings.backgroundImagePath),
                    QStringLiteral("Quor"), MessageIcon::Warning, MessageButtons::Ok);
        return false;
    }
    return true;
}

// The comma expression installs the accessibility support before the QWidget base is built, then
// passes the parent on.
CFretButton::CFretButton(AppState &state, FretboardModel &model, const ScaleManager &scales, QWidget *parent)
    : QWidget((installFretboardAccessible(), parent)), m_state(state), m_model(model), m_scales(scales) {
    setObjectName(QString::number(IDC_FRET_DISPLAY));
    resize(kFretButtonSize);
    // Lets the pointer through to the panel widget, whose event filter would otherwise not see
    // clicks on the board.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt no longer clears the area before a paint, so the painting has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setToolTip(QStringLiteral("Fretboard display"));
    setStatusTip(QStringLiteral("Shows the current chord (or scale)"));
    setFocusPolicy(Qt::TabFocus);
    loadBackground();
    refill();
}

void CFretButton::setFocusCell(BoardCell cell) {
    // Setting the same cell again neither repaints nor signals, so listeners hear only of real
    // moves.
    if (cell == m_focusCell)
        return;
    m_focusCell = cell;
    update();
    emit focusCellChanged(cell);
}

void CFretButton::keyPressEvent(QKeyEvent *event) {
    // The keypad flag is let through so that keypad arrows and Enter work; with any other modifier
    // the key goes on to the parent, as Shift+F10 must.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Handedness is passed in because a mirrored board reverses left and right. An empty result
    // means the key does not move the cell, and it falls through to the switch.
    if (const auto moved = movedFocusCell(m_focusCell, event->key(), m_state.view().leftHanded() != 0)) {
        setFocusCell(*moved);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Space:
        emit cellPressed(m_focusCell);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit cellActivated(m_focusCell);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CFretButton::focusInEvent(QFocusEvent *event) {
    // The focus cell is part of the picture only while the widget has the focus, so gaining or
    // losing it needs a repaint.
    update();
    QWidget::focusInEvent(event);
}

void CFretButton::focusOutEvent(QFocusEvent *event) {
    update();
    QWidget::focusOutEvent(event);
}

bool CFretButton::loadBackground() {
    FretboardSettings settings = m_state.fretboard().settings();
    const bool loaded = loadFretboardBackground(settings, m_background, m_info);
    // The settings were edited as a copy; writing them back makes a switched-off image last.
    m_state.fretboard().setSettings(settings);
    return loaded;
}

void CFretButton::refill() {
    if (!m_model.freeMode())
        m_model.fill(currentFillInput(m_state, m_scales.scaleMask()));
}

FretboardInput CFretButton::paintInput() const {
    FretboardInput in;
    in.size = kFretButtonSize;
    applyFretboardSettings(in, m_state.fretboard().settings());
    in.background = m_background;
    in.mode = m_state.fretboard().mode();
    in.freeMode = m_model.freeMode();
    in.mirrored = m_state.view().leftHanded() != 0;
    in.fretMarkers = m_state.view().fretMarkers() != 0;
    in.scheme = colourScheme(m_state.view().desktopColours(), palette());
    in.openNotes = m_state.tuning().tuning().open;
    in.capo = m_state.tuning().capo();
    if (hasFocus())
        in.focusCell = m_focusCell;
    if (in.freeMode) {
        in.checked = m_model.config.checked;
        in.marked = m_model.config.marked;
        // The labels need the chord's fill input even here, although the layers are not drawn from
        // it.
        in.labels = currentCellLabels(m_state, currentFillInput(m_state, m_scales.scaleMask()));
        return in;
    }
    const FretFillInput fill = currentFillInput(m_state, m_scales.scaleMask());
    in.notes = m_model.notes;
    in.roots = m_model.roots;
    // A position outside 0 to ZV_POSITIONS - 1, such as -1, would index past the array; the chord
    // then keeps its default.
    if (fill.position >= 0 && fill.position < ZV_POSITIONS) {
        in.chord = fill.block.positions[fill.position];
    }
    in.octaveShift = fill.octaveShift;
    // Replaces the tuning store's values set above, so the notes and the capo belong to the same
    // fill input as the chord.
    in.openNotes = fill.openNotes;
    in.capo = fill.capo;
    in.labels = currentCellLabels(m_state, fill);
    return in;
}

void CFretButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // The panel's scale; each axis to the widget's rounded size, so the
    // board covers it whole.
    if (size() != kFretButtonSize)
        p.scale(static_cast<qreal>(width()) / kFretButtonSize.width(),
                static_cast<qreal>(height()) / kFretButtonSize.height());
    // Painted in 540 x 97 coordinates at every size. A widget of 810 x 146 stretches x by 1.5 and
    // y by 146 / 97, about 1.505, which leaves no uncovered edge.
    paintFretboard(p, paintInput());
}
