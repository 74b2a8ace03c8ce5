// The two sequence toolbars. Each decides by itself which of its buttons are
// enabled, from the shared user-interface state, and repaints itself whole
// after every move and size change and whenever its rule changes.
#pragma once

#include <QHash>
#include <QToolBar>

#include <functional>

#include "core/command_table.h"

class AppState;
class CommandDispatcher;
class QAction;

class SequenceToolBar : public QToolBar {
    Q_OBJECT
public:
    // What the rules read besides the state: whether a sequence window is active.
    using WindowActive = std::function<bool()>;

    // The buttons carry their commands out through the dispatcher, which
    // still checks the command's own rule.
    SequenceToolBar(const ToolbarLayout &layout, AppState &state, CommandDispatcher &commands,
                    WindowActive windowActive, QWidget *parent = nullptr);

    // Enables the buttons by the toolbar's own rule; repaints the bar when
    // the values the rule depends on changed since the last call.
    virtual void updateButtons() = 0;

    QAction *button(int id) const { return m_buttons.value(id); }
    int repaints() const { return m_repaints; }

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void repaintWhole();

    AppState &m_state;
    WindowActive m_windowActive;
    QHash<int, QAction *> m_buttons;

private:
    int m_repaints = 0;
};

class CSeqPlayerToolBar : public SequenceToolBar {
    Q_OBJECT
public:
    CSeqPlayerToolBar(AppState &state, CommandDispatcher &commands, WindowActive windowActive,
                      QWidget *parent = nullptr);
    void updateButtons() override;

private:
    int m_lastHasChords = 0;
};

class CSeqEditToolBar : public SequenceToolBar {
    Q_OBJECT
public:
    CSeqEditToolBar(AppState &state, CommandDispatcher &commands, WindowActive windowActive,
                    QWidget *parent = nullptr);
    void updateButtons() override;

private:
    CommandDispatcher &m_commands;
    bool m_lastEditRule = false;
    bool m_lastInsertAtBeginningRule = false;
};
