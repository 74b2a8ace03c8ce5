/*
 * Hosts the fretboard inside a scaled panel and turns mouse, keyboard, menu and store changes into
 * commands and repaints. Input arrives through an event filter or the board's signals, is brought
 * back to points on the unscaled, right-handed board, and then plays a note or is kept as the
 * model's last pointer before a command is sent. The command handlers change the model or the
 * scale manager and mostly end in redraw, which refills the model's layers, schedules the paint
 * and refreshes an open namer. Where the scale manager changes too, it must do so first, because
 * the list and the fill read it.
 */
#include "fret_bar.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>

#include "core/command_dispatcher.h"
#include "core/command_table.h"
#include "fretboard/chord_matches_dialog.h"
#include "fretboard/chord_namer_dialog.h"
#include "fretboard/fret_button.h"
#include "fretboard/fretboard_display.h"
#include "fretboard/fretboard_focus.h"
#include "fretboard/fretboard_config_dialogs.h"
#include "fretboard/fretboard_settings_sheet.h"
#include "res/ids.h"
#include "widgets/image_export.h"
#include "res/pictures.h"
#include "settings/app_state.h"
#include "settings/current_chord_store.h"
#include "settings/fretboard_store.h"
#include "settings/tuning_store.h"
#include "settings/view_flags_store.h"

// The body's order matters: the panel must exist before its controls are looked up, and the board
// and controls before the signals and commands that use them are connected.
CFretBar::CFretBar(AppState &state, CommandDispatcher &commands, CMidiOut &midiOut, TimerService &timers,
                   QWidget *parent)
    : QWidget(parent), m_state(state), m_commands(commands), m_midiOut(midiOut), m_scales(state),
      m_notePlayer(midiOut, timers) {
    {
        // Locked shows the closed padlock, unlocked the open one.
        initQuorResources();
        QIcon lock;
        lock.addFile(openPadlockPicture(), {}, QIcon::Normal, QIcon::Off);
        lock.addFile(bitmapPicture(IDB_LOCK_CONFIG), {}, QIcon::Normal, QIcon::On);
        commands.action(ID_FRET_LOCK_CONFIG)->setIcon(lock);
    }
    m_panel = buildPanel(fretPanelTemplate(), commands, this);
    // With no scale this never reaches layOut, which would use the board and the tracing box while
    // both are still null.
    setFixedScale(std::nullopt);

    m_board = new CFretButton(state, m_model, m_scales, m_panel.widget);
    m_board->setGeometry(fretDisplayButtonRect());
    // Without an entry in the command strings the board keeps the tips its own constructor set.
    if (const CommandStrings *s = findCommandStrings(IDC_FRET_DISPLAY)) {
        m_board->setStatusTip(s->prompt);
        m_board->setToolTip(s->toolTip);
    }

    m_tracing = m_panel.control<QLineEdit>(IDC_MOUSE_TRACING_TEXT);
    // Fitted to all the texts the box can show, not the current one, so the font size stays put
    // while the pointer moves.
    m_tracing->setFont(fontFittingWidth(m_tracing->font(), allTracingTexts(), lineEditTextWidth(m_tracing)));
    m_keyBox = m_panel.control<QLineEdit>(IDC_SCALE_KEY_BOX);
    m_modeBox = m_panel.control<QComboBox>(IDC_FRET_MODE_BOX);
    m_scaleBox = m_panel.control<QComboBox>(IDC_SCALE_BOX);
    m_modeBox->addItems(sortedFretboardModeEntries());
    m_modeBox->setCurrentIndex(m_state.fretboard().mode());
    // Qt emits activated only for a user's choice, so setting the index from code, as just above,
    // does not run modeChanged.
    connect(m_modeBox, &QComboBox::activated, this, &CFretBar::modeChanged);
    connect(m_scaleBox, &QComboBox::activated, this, [this](int index) {
        m_scales.selectScale(index);
        redraw();
    });
    m_scales.setDisabled();
    showScaleGroup();

    // The panel gets the board's mouse in its own coordinates.
    m_panel.widget->setMouseTracking(true);
    // Without tracking Qt reports moves only while a button is held, and the tracing box would not
    // follow a hovering pointer.
    m_board->setMouseTracking(true);
    m_panel.widget->installEventFilter(this);
    setFocusPolicy(Qt::ClickFocus);
    // The filter also watches this widget itself, so Shift+F10 works when a click has put the
    // focus here rather than on the board.
    installEventFilter(this);

    connectKeyboard();
    connectCommands();
    // The board shows the chord in the tuning in force, in the look of the
    // fretboard settings and the view flags.
    connect(&m_state.chord(), &CurrentChordStore::changed, this, &CFretBar::redraw);
    connect(&m_state.fretboard(), &FretboardStore::changed, this, &CFretBar::redraw);
    connect(&m_state.view(), &ViewFlagsStore::changed, this, &CFretBar::redraw);
    // Another zoom asks the dock for another size.
    connect(&m_state.view(), &ViewFlagsStore::changed, this, &QWidget::updateGeometry);
    // Another tuning gives the chord another fingering, which a scale
    // manager mode follows.
    connect(&m_state.tuning(), &TuningStore::changed, this, &CFretBar::chordChanged);
}

// The body runs before the members are destroyed, so the note player still exists here; the MIDI
// output it was given must outlive this panel.
CFretBar::~CFretBar() { m_notePlayer.stopAll(); }

void CFretBar::connectKeyboard() {
    // The board's focus cell stands for the pointer: Space is a click on
    // it, Enter a double-click, and the tracing box names it.
    connect(m_board, &CFretButton::cellPressed, this, [this](BoardCell cell) {
        const FretboardSettings &f = m_state.fretboard().settings();
        m_notePlayer.click(cellPanelPoint(cell), m_model, f.playOnlyCheckedNotes != 0, f.playStaccatoNotes != 0,
                           m_state.tuning().tuning().open, m_state.tuning().capo());
    });
    connect(m_board, &CFretButton::cellActivated, this, [this](BoardCell cell) {
        // Outside free mode Enter does nothing, the same condition the double-click has.
        if (!m_model.freeMode())
            return;
        // Must come before the command: its handler takes no cell and toggles the check at the
        // last pointer.
        m_model.setLastPointer(cellPanelPoint(cell));
        m_commands.sendCommand(ID_FRET_CHECK);
    });
    connect(m_board, &CFretButton::focusCellChanged, this, [this](BoardCell cell) {
        if (m_state.fretboard().mouseTracing() != 0)
            m_tracing->setText(tracingText(cellPanelPoint(cell), m_state.tuning().tuning().open));
    });
}

// A zoom of 150 percent asks for 1.5 times the base size, while the minimum stays at the base
// size, so a dock may still squeeze the panel below its zoom.
QSize CFretBar::sizeHint() const { return scaledSize(m_panel.baseSize, m_state.view().zoomPercent() / 100.0); }

QSize CFretBar::minimumSizeHint() const { return m_panel.baseSize; }

void CFretBar::setFixedScale(std::optional<qreal> scale) {
    // Stored before the size is set, because a resize that follows reads it in resizeEvent.
    m_fixedScale = scale;
    setPanelSize(this, m_panel.baseSize, scale);
    updateGeometry();
    // Covers the case where no resize event has laid the panel out at this scale yet. With nullopt
    // the present scale stays until the next resize.
    if (scale && *scale != m_panel.scale)
        layOut(*scale);
}

void CFretBar::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // A fixed panel is drawn at its own scale, not at one its rounded size gives back.
    const qreal scale = m_fixedScale.value_or(panelScaleFor(m_panel.baseSize, size()));
    // Room added in one direction only can leave the scale as it was, and then nothing is laid out
    // again.
    if (scale != m_panel.scale)
        layOut(scale);
}

// scalePanel goes first: the tracing font is fitted to the box's new width, and starts from the
// panel's font rather than the box's own, so repeated fitting does not shrink it step by step. The
// board is placed separately because it is created outside the template.
void CFretBar::layOut(qreal scale) {
    scalePanel(m_panel, scale);
    m_board->setGeometry(scaledRect(fretDisplayButtonRect(), scale));
    m_tracing->setFont(fontFittingWidth(m_panel.widget->font(), allTracingTexts(), lineEditTextWidth(m_tracing)));
}

void CFretBar::redraw() {
    // Refilled first because the paint only reads the model's layers. In free mode this changes
    // nothing and the user's configuration stays.
    m_board->refill();
    // Deferred: a chord change asks for several redraws, the board paints once.
    m_board->update();
    if (m_namer != nullptr)
        m_namer->refresh();
    // The command rules read the model and the scale manager, so their states are worked out again
    // as well.
    m_commands.scheduleUpdate();
}

// False also while a parent, such as a closed dock, hides the panel. The rules ask each time, so
// no copy of the state has to be kept up to date.
bool CFretBar::boardVisible() const { return isVisible(); }

void CFretBar::chordChanged() {
    // The scale manager takes the new fingering first: showScaleGroup then lists its entries, and
    // redraw fills the board with its scale mask.
    m_scales.chordChanged(currentFingering(m_state));
    showScaleGroup();
    redraw();
}

void CFretBar::chordApplied() {
    m_scales.chordApplied(currentFingering(m_state));
    showScaleGroup();
    redraw();
}

void CFretBar::showScaleGroup() {
    // Clearing and refilling the list moves its current index, and the blocker keeps those steps
    // from being signalled as changes.
    const QSignalBlocker block(m_scaleBox);
    m_scaleBox->clear();
    m_scaleBox->addItems(m_scales.entries());
    m_scaleBox->setCurrentIndex(m_scales.selected());
    // Free mode locks the scale list and the mode list, so whatever toggles it has to call this
    // method afterwards.
    m_scaleBox->setEnabled(m_scales.listEnabled() && !m_model.freeMode());
    m_keyBox->setText(m_scales.keyText());
    m_keyBox->setEnabled(m_scales.keyBoxEnabled());
    m_modeBox->setEnabled(!m_model.freeMode());
}

void CFretBar::modeChanged(int index) {
    // The box's index is passed on as the mode, so the order of its entries must match the mode
    // numbers.
    m_scales.changeMode(index, currentFingering(m_state));
    showScaleGroup();
    redraw();
}

void CFretBar::trace(QPoint panelPoint) {
    if (m_state.fretboard().mouseTracing() != 0)
        m_tracing->setText(tracingText(boardPointAt(panelPoint), m_state.tuning().tuning().open));
}

QPoint CFretBar::keyboardMenuPoint() const {
    // From the board the menu's Check and Mark act on the focus cell.
    const QPoint plain = m_board->hasFocus()
                             ? boardPoint(cellPanelPoint(m_board->focusCell()), m_state.view().leftHanded() != 0)
                             : kKeyboardMenuPoint;
    return scaledRect(QRect(plain, QSize(1, 1)), m_panel.scale).topLeft();
}

// The scale is undone before the mirroring, which works in base coordinates. At scale 2 a panel
// point (300, 80) becomes (150, 40), and only then is it mirrored for a left-handed board.
QPoint CFretBar::boardPointAt(QPoint panelPoint) const {
    return boardPoint(unscaledPoint(panelPoint, m_panel.scale), m_state.view().leftHanded() != 0);
}

CChordNamerDlg *CFretBar::chordNamer() const {
    return m_namer;
}

void CFretBar::openChordNamer() {
    if (m_namer == nullptr) {
        // A window of its own that reads this panel's board, so it goes with the panel.
        const auto send = [this](int id) { m_commands.sendCommand(id); };
        m_namer = new CChordNamerDlg(m_state, m_model, send, this);
        // Closing deletes the dialog and the QPointer then turns null, so the next call builds a
        // new one; until then a call reuses the open window.
        m_namer->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_namer->refresh();
    m_namer->show();
    m_namer->raise();
    m_namer->activateWindow();
}

// Mouse events are acted on but not consumed, so the panel widget still gets them. Only the
// context menu and Shift+F10 return true, which keeps them from being handled a second time
// further up.
bool CFretBar::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_panel.widget) {
        switch (event->type()) {
        case QEvent::MouseMove:
            trace(static_cast<QMouseEvent *>(event)->position().toPoint());
            break;
        case QEvent::MouseButtonPress: {
            auto *e = static_cast<QMouseEvent *>(event);
            // Qt sends a press before the double-click, so double-clicking a cell plays it first
            // and then toggles its check.
            if (e->button() == Qt::LeftButton) {
                const FretboardSettings &f = m_state.fretboard().settings();
                m_notePlayer.click(boardPointAt(e->position().toPoint()), m_model,
                                   f.playOnlyCheckedNotes != 0, f.playStaccatoNotes != 0, m_state.tuning().tuning().open,
                                   m_state.tuning().capo());
            }
            break;
        }
        case QEvent::MouseButtonDblClick: {
            auto *e = static_cast<QMouseEvent *>(event);
            const QPoint p = boardPointAt(e->position().toPoint());
            // The hit test keeps a double-click beside the board from toggling whichever cell was
            // pointed at last.
            if (e->button() == Qt::LeftButton && m_model.freeMode() && hitTest(p)) {
                m_model.setLastPointer(p);
                m_commands.sendCommand(ID_FRET_CHECK);
            }
            break;
        }
        case QEvent::ContextMenu: {
            auto *e = static_cast<QContextMenuEvent *>(event);
            // A keyboard request has no useful pointer position, so the point is worked out from
            // the focus instead.
            showContextMenu(e->reason() == QContextMenuEvent::Keyboard ? keyboardMenuPoint() : e->pos());
            return true;
        }
        default:
            break;
        }
    }
    // Applies to both watched widgets: the board ignores keys with modifiers, so Shift+F10 pressed
    // there climbs to the panel widget and is caught here.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F10 && (key->modifiers() & Qt::ShiftModifier)) {
            showContextMenu(keyboardMenuPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CFretBar::showContextMenu(QPoint panelPoint) {
    // The menu opens at the pointer; Check and Mark act on the cell it shows.
    m_model.setLastPointer(boardPointAt(panelPoint));
    // The rules read the model, whose last pointer has just moved, so the states are brought up to
    // date before the items copy them.
    m_commands.updateCommands();
    // Menu 121 has texts of its own, so its items are actions of their own
    // that carry the shared commands out.
    QMenu menu(this);
    const auto item = [this](QMenu *to, const QString &text, int id) {
        const CommandState state = m_commands.stateOf(id);
        QAction *a = to->addAction(text);
        a->setEnabled(state.enabled);
        // The check state is optional: without one the item stays plain, while a state of false
        // still makes it checkable, shown unchecked.
        if (state.checked) {
            a->setCheckable(true);
            a->setChecked(*state.checked);
        }
        a->setStatusTip(m_commands.action(id)->statusTip());
        connect(a, &QAction::triggered, this, [this, id] { m_commands.sendCommand(id); });
    };
    item(&menu, QStringLiteral("&Freeze configuration"), ID_FRET_LOCK_CONFIG);
    menu.addSeparator();
    item(&menu, QStringLiteral("&Check"), ID_FRET_CHECK);
    QMenu *mark = menu.addMenu(QStringLiteral("&Mark"));
    item(mark, QStringLiteral("&Mark this"), ID_FRET_MARK);
    item(mark, QStringLiteral("&Remove All"), ID_FRET_REMOVE_MARKS);
    item(&menu, QStringLiteral("&Name this chord..."), ID_FRET_NAME_CHORD);
    item(&menu, QStringLiteral("&Degrees"), ID_FRET_DEGREES);
    menu.addSeparator();
    QMenu *board = menu.addMenu(QStringLiteral("&Fretboard"));
    item(board, QStringLiteral("&New"), ID_FRET_NEW_CONFIG);
    item(board, QStringLiteral("&Open"), ID_FRET_OPEN_CONFIG);
    item(board, QStringLiteral("&Save"), ID_FRET_SAVE_CONFIG);
    board->addSeparator();
    QMenu *move = board->addMenu(QStringLiteral("&Move"));
    item(move, QStringLiteral("&Left"), ID_FRET_MOVE_LEFT);
    item(move, QStringLiteral("&Right"), ID_FRET_MOVE_RIGHT);
    board->addSeparator();
    item(board, QStringLiteral("&View Comments"), ID_FRET_CONFIG_COMMENTS);
    menu.addSeparator();
    const auto copy = [this](bool screenColours) {
        if (m_board != nullptr)
            copyPicture(fretboardPicture(m_board->paintInput(), screenColours, QStringLiteral("Fretboard")));
    };
    connect(menu.addAction(kCopyAsImageText), &QAction::triggered, this, [copy] { copy(false); });
    connect(menu.addAction(kCopyAsImageScreenText), &QAction::triggered, this, [copy] { copy(true); });
    // exec returns only when the menu has closed, so the menu and its submenus can live on the
    // stack. The point is in the panel widget's coordinates, hence the mapping through that
    // widget.
    menu.exec(m_panel.widget->mapToGlobal(panelPoint));
}

void CFretBar::connectCommands() {
    // Builds a rule that is evaluated at each update, not now, so it sees the mode, tracing flag
    // and visibility of that moment. An id the function gives no state for falls back to a default
    // CommandState.
    const auto boardRule = [this](int id) {
        return [this, id] {
            return fretboardCommandState(id, m_model, m_state.fretboard().mouseTracing() != 0, boardVisible())
                .value_or(CommandState{});
        };
    };
    const auto scaleRule = [this](int id) {
        return [this, id] { return m_scales.commandState(id).value_or(CommandState{}); };
    };
    for (int id : {ID_FRET_MOUSE_TRACING, ID_FRET_LOCK_CONFIG, ID_FRET_NEW_CONFIG, ID_FRET_OPEN_CONFIG,
                   ID_FRET_SAVE_CONFIG, ID_FRET_CONFIG_COMMENTS, ID_FRET_MOVE_LEFT, ID_FRET_MOVE_RIGHT,
                   ID_FRET_REMOVE_MARKS, ID_FRET_CHECK, ID_FRET_MARK, ID_FRET_NAME_CHORD, ID_FRET_SETTINGS})
        m_commands.setRule(id, boardRule(id));
    for (int id : {ID_SCALE_HOLD_KEY, ID_SCALE_CHORD_MATCHES, ID_SCALE_REFRESH_MATCHES, ID_SCALE_SHOW_COMMENTS})
        m_commands.setRule(id, scaleRule(id));

    m_commands.setHandler(ID_FRET_MOUSE_TRACING, [this] {
        m_state.fretboard().setMouseTracing(m_state.fretboard().mouseTracing() == 0);
        m_tracing->setEnabled(m_state.fretboard().mouseTracing() != 0);
    });
    m_commands.setHandler(ID_FRET_LOCK_CONFIG, [this] {
        // The fill input is taken before the lock flips. Afterwards the lists must follow the new
        // mode, and leaving free mode lets redraw fill the layers from the chord again.
        m_model.toggleLock(currentFillInput(m_state, m_scales.scaleMask()));
        showScaleGroup();
        redraw();
    });
    // Nothing in this class listens to the model for changes, so each command that edits it has to
    // redraw by itself.
    const auto edit = [this](int id, std::function<void()> change) {
        m_commands.setHandler(id, [this, change = std::move(change)] {
            change();
            redraw();
        });
    };
    edit(ID_FRET_NEW_CONFIG, [this] { m_model.newConfiguration(); });
    edit(ID_FRET_MOVE_LEFT, [this] { m_model.moveLeft(); });
    edit(ID_FRET_MOVE_RIGHT, [this] { m_model.moveRight(); });
    edit(ID_FRET_REMOVE_MARKS, [this] { m_model.removeAllMarks(); });
    // Acts on the last pointer, which a double-click, Enter or the context menu sets just before
    // this command can be sent.
    edit(ID_FRET_CHECK, [this] { m_model.toggleCheckAtPointer(); });
    edit(ID_FRET_MARK, [this] { m_model.toggleMarkAtPointer(); });
    edit(ID_FRET_OPEN_CONFIG,
         [this] { openFretboardConfiguration(window(), m_state.startDirectory, m_model.config); });
    // Saving and the comments do without the redraw, since the paint takes only the checked and
    // marked cells from the configuration.
    m_commands.setHandler(ID_FRET_SAVE_CONFIG,
                          [this] { saveFretboardConfiguration(window(), m_state.startDirectory, m_model.config); });
    m_commands.setHandler(ID_FRET_CONFIG_COMMENTS, [this] { editFretboardConfigurationInfo(window(), m_model.config); });
    m_commands.setHandler(ID_FRET_SETTINGS, [this] { runFretboardSettings(m_state, m_board, &m_midiOut, window()); });
    m_commands.setHandler(ID_REDRAW_FRETBOARD, [this] { redraw(); });
    m_commands.setHandler(ID_FRET_NAME_CHORD, [this] { openChordNamer(); });

    m_commands.setHandler(ID_SCALE_HOLD_KEY, [this] {
        m_scales.toggleHoldKey();
        showScaleGroup();
    });
    m_commands.setHandler(ID_SCALE_REFRESH_MATCHES, [this] {
        m_scales.refreshMatches(currentFingering(m_state));
        showScaleGroup();
        redraw();
    });
    m_commands.setHandler(ID_SCALE_SHOW_COMMENTS, [this] { m_scales.showComments(); });
    m_commands.setHandler(ID_SCALE_CHORD_MATCHES, [this] {
        // exec runs its own event loop, so commands the dialog sends through the callback are
        // carried out while it is still open.
        CChordMatchesDlg dialog(m_state, m_scales, [this](int id) { m_commands.sendCommand(id); }, window());
        dialog.exec();
    });
}
