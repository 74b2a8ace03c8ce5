/*
 * Builds the two sequence toolbars and keeps their buttons enabled or disabled. The base
 * constructor gives each button of the layout an action that sends its command id through the
 * dispatcher, and files it by id in m_buttons. Each updateButtons reads the shared state afresh,
 * sets the actions, and asks for a whole repaint when the rule values it remembers have changed.
 * Buttons start disabled and wait for the first updateButtons call.
 */
#include "seq_toolbars.h"

#include <QAction>
#include <QIcon>

#include "core/command_dispatcher.h"
#include "res/ids.h"
#include "res/picture_icons.h"
#include "res/pictures.h"
#include "settings/app_state.h"
#include "widgets/panel_builder.h"

SequenceToolBar::SequenceToolBar(const ToolbarLayout &layout, AppState &state, CommandDispatcher &commands,
                                 WindowActive windowActive, QWidget *parent)
    : QToolBar(layout.title, parent), m_state(state), m_windowActive(std::move(windowActive)) {
    initQuorResources();
    setObjectName(layout.title);
    setIconSize(QSize(layout.buttonWidth, layout.buttonHeight));
    for (int id : layout.buttons) {
        if (id == ID_SEPARATOR) {
            addSeparator();
            continue;
        }
        // Buttons of their own, not the menu's actions: their enabling
        // follows this bar's rule, which differs from the menu's.
        QAction *shared = commands.action(id);
        QAction *own = addAction(pictureIcon(toolbarButtonPicture(layout.id, id)), shared->text());
        own->setToolTip(shared->toolTip());
        own->setToolTip(shared->toolTip());
        own->setStatusTip(shared->statusTip());
        own->setEnabled(false);
        setCommandAccessibility(widgetForAction(own), id);
        // The dispatcher is also the connection's context, so the connection ends with it; id is
        // captured by value because it changes with each turn of the loop.
        connect(own, &QAction::triggered, &commands, [&commands, id] { commands.sendCommand(id); });
        m_buttons.insert(id, own);
    }
}

void SequenceToolBar::moveEvent(QMoveEvent *event) {
    QToolBar::moveEvent(event);
    repaintWhole();
}

void SequenceToolBar::resizeEvent(QResizeEvent *event) {
    QToolBar::resizeEvent(event);
    repaintWhole();
}

// Counts requests, not paints: Qt merges update() calls, so a move and a resize before the next
// paint add 2 but may paint once.
void SequenceToolBar::repaintWhole() {
    ++m_repaints;
    update();
}

CSeqPlayerToolBar::CSeqPlayerToolBar(AppState &state, CommandDispatcher &commands, WindowActive windowActive,
                                     QWidget *parent)
    : SequenceToolBar(seqPlayerToolbar(), state, commands, std::move(windowActive), parent) {}

void CSeqPlayerToolBar::updateButtons() {
    const int hasChords = m_state.ui.activeSequenceHasChords;
    for (QAction *a : std::as_const(m_buttons))
        a->setEnabled(hasChords != 0);
    // The remembered value starts at 0, which matches buttons built disabled: a first call without
    // chords repaints nothing, a step from 0 to 1 does.
    if (hasChords != m_lastHasChords) {
        repaintWhole();
        m_lastHasChords = hasChords;
    }
}

CSeqEditToolBar::CSeqEditToolBar(AppState &state, CommandDispatcher &commands, WindowActive windowActive,
                                 QWidget *parent)
    : SequenceToolBar(seqEditToolbar(), state, commands, std::move(windowActive), parent),
      m_commands(commands) {
    // Undo and Redo follow the active sequence's history, as in the menu.
    addSeparator();
    for (int id : {ID_EDIT_UNDO, ID_EDIT_REDO}) {
        QAction *shared = commands.action(id);
        QAction *own = addAction(QIcon(toolbarButtonPicture(IDR_SEQ_EDIT_TOOLBAR, id)), shared->text());
        own->setToolTip(shared->toolTip());
        own->setStatusTip(shared->statusTip());
        own->setEnabled(false);
        setCommandAccessibility(widgetForAction(own), id);
        connect(own, &QAction::triggered, &commands, [&commands, id] { commands.sendCommand(id); });
        m_buttons.insert(id, own);
    }
}

void CSeqEditToolBar::updateButtons() {
    // An empty function would throw when called, so it counts as no active window.
    const bool window = m_windowActive && m_windowActive();
    const bool hasChords = m_state.ui.activeSequenceHasChords != 0;
    const bool panelVisible = m_state.ui.chordPanelVisible != 0;
    const bool clipboard = m_state.ui.clipboardHoldsChord != 0;
    const bool editRule = hasChords && panelVisible;
    // Asks for a window instead of chords: with an empty sequence active and the panel visible,
    // editRule is false and this is true.
    const bool insertAtBeginningRule = window && panelVisible;

    const auto enable = [this](int id, bool on) {
        // An id that has no button gives nullptr and is passed over.
        if (QAction *a = m_buttons.value(id))
            a->setEnabled(on);
    };
    enable(ID_SEQ_INSERT_AT_BEGINNING, insertAtBeginningRule);
    for (int id : {ID_SEQ_INSERT_AFTER, ID_SEQ_REMOVE_ALL, ID_SEQ_INSERT_BEFORE, ID_SEQ_REPLACE,
                   ID_SEQ_SEND_TO_CHORD_PANEL})
        enable(id, editRule);
    enable(ID_SEQ_PROPERTIES, window);
    enable(ID_EDIT_CUT, window && hasChords);
    enable(ID_EDIT_COPY, window && hasChords);
    // Pasting asks for no chords, so it is enabled for an empty sequence too.
    enable(ID_SEQ_PASTE_BEFORE, window && clipboard);
    enable(ID_SEQ_PASTE_AFTER, window && clipboard);
    for (int id : {ID_EDIT_UNDO, ID_EDIT_REDO}) {
        enable(id, m_commands.stateOf(id).enabled);
        // text() returns a copy, so "&Undo" gives the tip "Undo" while the shared action keeps its
        // mnemonic.
        if (QAction *a = m_buttons.value(id))
            a->setToolTip(m_commands.action(id)->text().remove(QLatin1Char('&')));
    }

    // Only these two rules count for the whole repaint; for the other buttons setEnabled alone
    // makes Qt redraw the button concerned.
    if (editRule != m_lastEditRule || insertAtBeginningRule != m_lastInsertAtBeginningRule) {
        repaintWhole();
        m_lastEditRule = editRule;
        m_lastInsertAtBeginningRule = insertAtBeginningRule;
    }
}
