/*
 * Keeps one QAction per command id and runs commands through a single gate. A trigger, a direct
 * call and a posted call all end in sendCommand(), which asks stateOf(), runs the handler, emits
 * commandDone and arms the timer. When the timer fires, updateCommands() asks for the states again
 * and writes them into the actions.
 */
#include "core/command_dispatcher.h"

#include <QAction>
#include <QMetaObject>

CommandDispatcher::CommandDispatcher(QObject *parent) : QObject(parent) {
    m_updateTimer.setSingleShot(true);
    // A zero timer fires once control is back in the event loop, so many scheduleUpdate() calls in
    // one handler cost one update.
    m_updateTimer.setInterval(0);
    connect(&m_updateTimer, &QTimer::timeout, this, &CommandDispatcher::updateCommands);
}

CommandDispatcher::~CommandDispatcher() = default;

QAction *CommandDispatcher::action(int id) {
    auto it = m_actions.find(id);
    if (it != m_actions.end())
        return it.value();
    auto *a = new QAction(this);
    a->setData(id);
    // A checkable action flips its own mark before it triggers; the command's
    // handler decides, and the rule puts the mark right afterwards.
    connect(a, &QAction::triggered, this, [this, id] {
        sendCommand(id);
        updateCommands();
    });
    m_actions.insert(id, a);
    // Applied at once, so a new action does not wait for the next update.
    applyState(id, a);
    return a;
}

void CommandDispatcher::define(int id, const CommandText &text) {
    QAction *a = action(id);
    a->setText(text.text);
    a->setShortcut(text.shortcut);
    a->setStatusTip(text.prompt);
    a->setToolTip(text.toolTip.isEmpty() ? QString(text.text).remove(QLatin1Char('&')) : text.toolTip);
}

void CommandDispatcher::setHandler(int id, Handler handler) { m_handlers.insert(id, std::move(handler)); }

void CommandDispatcher::setRule(int id, UpdateRule rule) {
    m_rules.insert(id, std::move(rule));
    scheduleUpdate();
}

CommandState CommandDispatcher::stateOf(int id) const {
    auto rule = m_rules.constFind(id);
    // A rule decides alone, even without a handler; sendCommand() therefore looks for the handler
    // too.
    if (rule != m_rules.constEnd())
        return rule.value()();
    if (!m_handlers.contains(id))
        return CommandState{false, std::nullopt}; // nobody carries it out
    return CommandState{};
}

bool CommandDispatcher::sendCommand(int id) {
    auto handler = m_handlers.constFind(id);
    if (handler == m_handlers.constEnd() || !stateOf(id).enabled)
        return false;
    // A copy: the handler may replace itself.
    const Handler run = handler.value();
    run();
    emit commandDone(id);
    scheduleUpdate();
    return true;
}

void CommandDispatcher::postCommand(int id) {
    QMetaObject::invokeMethod(this, [this, id] { sendCommand(id); }, Qt::QueuedConnection);
}

void CommandDispatcher::scheduleUpdate() {
    if (!m_updateTimer.isActive())
        m_updateTimer.start();
}

void CommandDispatcher::updateCommands() {
    // A pending update would only repeat this one.
    m_updateTimer.stop();
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        applyState(it.key(), it.value());
    emit commandsUpdated();
}

void CommandDispatcher::applyState(int id, QAction *a) const {
    const CommandState state = stateOf(id);
    a->setEnabled(state.enabled);
    if (state.checked) {
        a->setCheckable(true);
        a->setChecked(*state.checked);
    } else if (a->isCheckable()) {
        // The mark goes, but the action stays checkable.
        a->setChecked(false);
    }
}
