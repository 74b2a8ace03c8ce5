// Resizing a docked panel: the fretboard panel laid out again at the new
// scale and repainted whole, as a drag of its dock does on every move
// (goal: at most 5 ms).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDockWidget>

#include "core/command_dispatcher.h"
#include "fretboard/fret_bar.h"
#include "settings/app_state.h"
#include "sound/midi_out.h"
#include "sound/timer_service.h"

namespace {

void BM_ResizeFretboardDock(benchmark::State &bench) {
    AppState state(QStringLiteral("/tmp"));
    CommandDispatcher commands;
    CMidiOut midi;
    TimerService timers{false};
    QDockWidget dock;
    auto *bar = new CFretBar(state, commands, midi, timers);
    dock.setWidget(bar);
    const QSize base = bar->minimumSizeHint();
    dock.show();
    QCoreApplication::processEvents();
    // A drag moves a few pixels a step: every step is another scale.
    int step = 0;
    for (auto _ : bench) {
        const int grow = 1 + step++ % 400;
        dock.resize(base.width() + grow * 2, base.height() + grow);
        dock.repaint();
    }
    bench.SetLabel("resize, lay out, repaint");
}
BENCHMARK(BM_ResizeFretboardDock)->Unit(benchmark::kMillisecond);

} // namespace
