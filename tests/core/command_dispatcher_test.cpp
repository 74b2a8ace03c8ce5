/*
 * Tests how CommandDispatcher runs commands by number, through sendCommand(), postCommand() or the
 * command's QAction. A handler does the work, and a rule answers whether the command is enabled
 * and checked. Sent commands run before the call returns, while posted ones wait for the event
 * loop, which the tests turn by hand with processEvents(). The actions take on a changed state
 * only at an update.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>

#include <thread>

#include "core/command_dispatcher.h"
#include "qt_test_app.h"

namespace {

class CommandDispatcherTest : public ::testing::Test {
protected:
    // Runs once before the first test's fixture, so the application object is there before any
    // dispatcher or posted event.
    static void SetUpTestSuite() { testApp<QGuiApplication>(); }
    CommandDispatcher commands;
};

TEST_F(CommandDispatcherTest, DisabledCommandsNeverRunWhicheverWayTheyArrive) {
    bool enabled = false;
    int runs = 0;
    commands.setHandler(1031, [&] { ++runs; });
    // Captures enabled by reference, so changing the variable later changes the rule's answer
    // without setting it again.
    commands.setRule(1031, [&] { return CommandState{enabled, std::nullopt}; });

    EXPECT_FALSE(commands.sendCommand(1031));
    commands.postCommand(1031);
    QCoreApplication::processEvents();
    commands.action(1031)->trigger(); // a disabled QAction ignores it too
    EXPECT_EQ(runs, 0);

    enabled = true;
    EXPECT_TRUE(commands.sendCommand(1031));
    commands.postCommand(1031);
    EXPECT_EQ(runs, 1); // posted: not yet
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 2);
}

TEST_F(CommandDispatcherTest, RulesReachTheActionsOnTheNextUpdate) {
    bool visible = true;
    bool octave = false;
    commands.setHandler(1021, [&] { octave = !octave; });
    // Returning a value for checked, even false, is what makes the action checkable.
    commands.setRule(1021, [&] { return CommandState{visible, octave}; });
    commands.define(1021, {"&+8va", QKeySequence("Ctrl+8"), "Shift the chord an octave up", "Octave shift"});
    QAction *a = commands.action(1021);
    EXPECT_EQ(a->text(), "&+8va");
    EXPECT_EQ(a->statusTip(), "Shift the chord an octave up");
    EXPECT_EQ(a->toolTip(), "Octave shift");
    EXPECT_TRUE(a->isCheckable());

    a->trigger();
    EXPECT_TRUE(octave);
    EXPECT_TRUE(a->isChecked());
    a->trigger();
    EXPECT_FALSE(a->isChecked()) << "the rule, not Qt's own toggle, sets the mark";

    visible = false;
    EXPECT_TRUE(a->isEnabled()) << "state is applied by the update, not by polling";
    commands.scheduleUpdate();
    QCoreApplication::processEvents();
    EXPECT_FALSE(a->isEnabled());
}

TEST_F(CommandDispatcherTest, CommandsWithoutAHandlerAreDisabledAndWithoutARuleEnabled) {
    EXPECT_FALSE(commands.stateOf(32804).enabled);
    commands.setHandler(32826, [] {});
    EXPECT_TRUE(commands.stateOf(32826).enabled);
    EXPECT_FALSE(commands.stateOf(32826).checked.has_value());
}

TEST_F(CommandDispatcherTest, PostingFromAnotherThreadRunsOnTheUserInterfaceThread) {
    std::thread::id ranOn;
    commands.setHandler(61448, [&] { ranOn = std::this_thread::get_id(); });
    std::thread poster([&] { commands.postCommand(61448); });
    // Joined before the events are processed, so the command is already queued and ranOn is not
    // written while the poster runs.
    poster.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

} // namespace
