// Opening "More voicings..." on the chord with the most voicings in
// standard tuning (E Minor 11th, about 4,000): the list, the filters and
// the first paint of the dialog (goal: 50 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>

#include "chordpanel/voicing_browser.h"
#include "settings/app_state.h"
#include "settings/current_chord_store.h"

namespace {

void BM_OpenTheBrowser(benchmark::State &state) {
    AppState appState{QStringLiteral("/tmp")};
    appState.chord().setChord(4, QStringLiteral("E"), QStringLiteral("Minor 11th (m11)"), 0);
    for (auto _ : state) {
        VoicingBrowserDialog dialog(appState, {});
        dialog.resize(800, 600);
        benchmark::DoNotOptimize(dialog.grab());
    }
}
BENCHMARK(BM_OpenTheBrowser)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
