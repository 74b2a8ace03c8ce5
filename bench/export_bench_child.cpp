// The processes bench_exports measures: bench_exports_child --measure
// PROGRAM ARGS... runs PROGRAM and prints its exit status and peak;
// bench_exports_child --open-only FILE opens FILE and prints its memory
// before and after and the open's time.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "data/quor_doc.h"
#include "process_memory.h"
#include "settings/app_state.h"
#include "settings/sequence_defaults_store.h"

namespace {

// Runs argv[0] with the rest and prints its exit status and peak in KiB. A
// process exec'ed counts the peak of the process it replaced, so the
// exports are measured from this small one, never from the benchmark.
int measure(char **argv) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execv(argv[0], argv);
        ::_exit(127);
    }
    struct rusage usage {};
    int status = 0;
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid)
        return 1;
    std::printf("%d %ld\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss);
    return 0;
}

// The open alone, in this process: what it held before (Qt and the
// settings loaded, no sequence), its peak and what it holds after, in KiB,
// and the open's milliseconds.
int openOnly(const char *path) {
    AppState state{QDir::tempPath()};
    CQuorDoc doc(state.sequenceDefaults().values());
    const long before = resetPeak();
    QElapsedTimer clock;
    clock.start();
    const bool opened = doc.load(QString::fromLocal8Bit(path)).ok;
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    std::printf("%ld %ld %ld %.3f %zu\n", before, statusKiB("VmHWM:"), statusKiB("VmRSS:"), ms, doc.chords.size());
    return opened ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    if (argc > 2 && std::strcmp(argv[1], "--measure") == 0)
        return measure(argv + 2);
    if (argc == 3 && std::strcmp(argv[1], "--open-only") == 0) {
        QCoreApplication app(argc, argv);
        return openOnly(argv[2]);
    }
    std::fprintf(stderr, "usage: bench_exports_child --measure PROGRAM ARGS... | --open-only FILE.cms\n");
    return 2;
}
