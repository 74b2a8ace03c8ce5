#include "batch_commands.h"

#include <cstdio>

int runBatchCommand(const CommandLine &commandLine) {
    switch (commandLine.action) {
    case CommandLine::Action::Help:
        std::fputs(qPrintable(commandLineUsage()), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::printf("Quor %s\n", QUOR_VERSION);
        return 0;
    case CommandLine::Action::Error:
        std::fprintf(stderr, "Quor: %s\n%s", qPrintable(commandLine.error), qPrintable(commandLineUsage()));
        return 2;
    default:
        std::fprintf(stderr, "Quor: this export is not available yet\n");
        return 1;
    }
}
