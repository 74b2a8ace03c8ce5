// The commands of a sequence window, registered with the dispatcher with
// their handlers and their rules: editing, the clipboard, undo and redo,
// save and print act on the active sequence view; without one they are
// disabled.
#pragma once

#include <functional>

class CommandDispatcher;
class CQuorView;

// The active sequence view, or null.
using ActiveSequenceView = std::function<CQuorView *()>;

void registerSequenceViewCommands(CommandDispatcher &commands, ActiveSequenceView active);
