// Commands by numeric id: one QAction each, an update rule that enables and
// checks it, and the handler that carries it out, both registered by the
// module that owns the command. Menus, toolbars, panel
// buttons and context menus all show the same QAction, so text, enabling and
// check marks agree everywhere. A disabled command is never carried out,
// whichever way it arrives.
#pragma once

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class QAction;

struct CommandState {
    bool enabled = true;
    std::optional<bool> checked; // set only for commands that show a check mark
};

// What a command looks like: menu text with mnemonic, shortcut, the prompt
// for the status bar and the tool tip.
struct CommandText {
    QString text;
    QKeySequence shortcut;
    QString prompt;
    QString toolTip;
};

class CommandDispatcher : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;
    using UpdateRule = std::function<CommandState()>;

    explicit CommandDispatcher(QObject *parent = nullptr);
    ~CommandDispatcher() override;

    // The action of id, made on first use; its text comes from define().
    QAction *action(int id);
    void define(int id, const CommandText &text);

    void setHandler(int id, Handler handler);
    void setRule(int id, UpdateRule rule);

    // The command's current state from its rule; a command with a handler
    // and without a rule is always enabled, one without a handler never.
    CommandState stateOf(int id) const;

    // Carries the command out now if it is enabled; returns whether it ran.
    bool sendCommand(int id);
    // Queues the command for the user-interface thread (safe from any thread);
    // it is checked for being enabled when it runs.
    void postCommand(int id);

    // Arms a single zero timer that runs updateCommands(): call it after any
    // change of state that rules read.
    void scheduleUpdate();
    // Applies every command's state to its action now.
    void updateCommands();

signals:
    // After a command was carried out, so that whoever shows state can follow.
    void commandDone(int id);
    // After every update of the commands' states, for bars with rules of their own.
    void commandsUpdated();

private:
    void applyState(int id, QAction *action) const;

    QHash<int, QAction *> m_actions;
    QHash<int, Handler> m_handlers;
    QHash<int, UpdateRule> m_rules;
    QTimer m_updateTimer;
};
