// The fretboard panel: the board, mouse tracing, the note player, the mode
// list, the scale manager group and the configuration buttons, laid out as
// its template says. It carries out its own commands through the
// dispatcher.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "fretboard/fret_note_player.h"
#include "fretboard/fretboard_model.h"
#include "fretboard/scale_manager.h"
#include "widgets/panel_builder.h"

class AppState;
class CChordNamerDlg;
class CFretButton;
class CMidiOut;
class CommandDispatcher;
class QComboBox;
class QLineEdit;
class TimerService;

class CFretBar : public QWidget {
    Q_OBJECT
public:
    CFretBar(AppState &state, CommandDispatcher &commands, CMidiOut &midiOut, TimerService &timers,
             QWidget *parent = nullptr);
    ~CFretBar() override;

    FretboardModel &model() { return m_model; }
    ScaleManager &scales() { return m_scales; }
    CFretButton *board() const { return m_board; }
    QLineEdit *tracingBox() const { return m_tracing; }
    FretNotePlayer &notePlayer() { return m_notePlayer; }

    // Repaints the board at once; an open chord namer reads the board again.
    void redraw();
    // The chord panel's chord changed, or another window applied one.
    void chordChanged();
    void chordApplied();
    // Called when fretboard visibility changes, so rules follow.
    bool boardVisible() const;

    // Opens the context menu at a panel point (Shift+F10 uses kKeyboardMenuPoint).
    void showContextMenu(QPoint panelPoint);
    // The chord namer while it is open.
    CChordNamerDlg *chordNamer() const;

    // The panel at the zoom in force; never smaller than at scale 1.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Fixed at a scale, or (nullopt) growing with its dock from the size
    // at scale 1.
    void setFixedScale(std::optional<qreal> scale);
    // The scale the panel is drawn at: the largest that fits its size.
    qreal scale() const { return m_panel.scale; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void connectCommands();
    void connectKeyboard();
    // Lays the panel, the board and the tracing box out at scale.
    void layOut(qreal scale);
    void showScaleGroup();
    void modeChanged(int index);
    void trace(QPoint panelPoint);
    // What a pointer at a panel point points at on the plain board.
    QPoint boardPointAt(QPoint panelPoint) const;
    // Where Shift+F10 or the menu key opens the menu, at the panel's scale:
    // the focus cell from the board, else off the board.
    QPoint keyboardMenuPoint() const;
    void openChordNamer();

    AppState &m_state;
    CommandDispatcher &m_commands;
    CMidiOut &m_midiOut;
    FretboardModel m_model;
    ScaleManager m_scales;
    FretNotePlayer m_notePlayer;
    BuiltPanel m_panel;
    CFretButton *m_board = nullptr;
    QComboBox *m_modeBox = nullptr;
    QComboBox *m_scaleBox = nullptr;
    QLineEdit *m_keyBox = nullptr;
    QLineEdit *m_tracing = nullptr;
    QPointer<CChordNamerDlg> m_namer;
    std::optional<qreal> m_fixedScale;
};
