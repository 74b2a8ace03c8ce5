// The main of the Google Benchmark programs in bench/. A program that draws
// or needs an event loop names the Qt application it needs at build time
// (quor_add_bench's APP), made before the first benchmark on the offscreen
// platform unless one is set, and destroyed after the last.
#include <benchmark/benchmark.h>

#if defined(QUOR_BENCH_APP_WIDGETS)
#include <QApplication>
using BenchApp = QApplication;
#elif defined(QUOR_BENCH_APP_GUI)
#include <QGuiApplication>
using BenchApp = QGuiApplication;
#elif defined(QUOR_BENCH_APP_CORE)
#include <QCoreApplication>
using BenchApp = QCoreApplication;
#endif

int main(int argc, char **argv) {
#ifdef QUOR_BENCH_APP
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApp app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
