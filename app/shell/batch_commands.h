// Command-line actions that need no window: help, version and the exports.
#pragma once

#include "shell/quor_app.h"

// Carries the action out and returns the exit status; messages go to
// standard output (help, version) or standard error (failures).
int runBatchCommand(const CommandLine &commandLine);
