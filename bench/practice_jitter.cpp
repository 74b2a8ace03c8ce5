// The sequence player with the metronome on (and the trainer's loop), on
// the timer service and the recording backend: 2000 ticks of 10 ms, each
// striking six strings, a click on every beat. First on an idle machine,
// then with every core kept busy. Prints the lateness of each tick (its
// first message) against the grid (p50, p99, max).
//
// The grid is the playback's own: the tick k is due k periods after the
// first one, placed where the least late tick puts it.
//
//   bench_practice_jitter [--ticks N]
#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "data/quor_doc.h"
#include "sequence/sequence_player.h"
#include "settings/app_state.h"
#include "settings/sequence_defaults_store.h"
#include "sound/midi_out.h"
#include "sound/recording_backend.h"
#include "sound/timer_service.h"

using Clock = std::chrono::steady_clock;

namespace {

void measure(const char *title, std::size_t ticks, unsigned busyThreads) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> load;
    for (unsigned i = 0; i < busyThreads; ++i) {
        load.emplace_back([&stop] {
            volatile unsigned long spin = 0;
            while (!stop.load(std::memory_order_relaxed))
                spin = spin + 1;
        });
    }

    AppState state;
    CQuorDoc doc(state.sequenceDefaults().values());
    doc.OnNewDocument();
    // Eight chords of 32 steps striking all six strings on every step.
    for (int c = 0; c < 8; ++c) {
        auto chord = std::make_unique<CChord>();
        chord->voicing.positions[0] = ChordPosition{{0, 2, 2, 1, 0, 0}, {}, 1, 0};
        chord->position = 0;
        chord->patternLength = 32;
        PatternGrid every{};
        for (auto &row : every)
            row.fill(1);
        chord->pattern = every;
        doc.chords.push_back(std::move(chord));
    }
    doc.settings.speed = 1;
    doc.settings.noteDecay = 1;
    PracticeSettings practice;
    practice.metronome = true;
    practice.loop = true; // until stopped
    doc.extension.practice = practice;
    doc.setSpeed(1);

    CMidiOut midi;
    auto backend = std::make_unique<RecordingBackend>(ticks * 16 + 64);
    RecordingBackend *recorder = backend.get();
    midi.Open(MidiOpenResult{std::move(backend), MidiOpenError::None});
    TimerService timers;
    SequencePlayerShared shared;
    CSequencePlayer player(doc, state, midi, timers, shared);
    player.play();
    // Each tick sends the released notes (6), the struck ones (6) and on a
    // beat the click and its release: at least 12 messages a tick.
    while (recorder->size() < 1 + ticks * 12 + 2 * (ticks / 8))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    player.stop();
    stop = true;
    for (std::thread &t : load)
        t.join();

    // The first message of each tick: a gap of more than half a period.
    const std::vector<RecordedMidi> all = recorder->messages();
    std::vector<Clock::time_point> starts;
    for (std::size_t i = 1; i < all.size() && starts.size() < ticks; ++i) {
        if (all[i].kind != MidiEventKind::Short)
            continue;
        if (starts.empty() || all[i].time - all[i - 1].time > std::chrono::milliseconds(5))
            starts.push_back(all[i].time);
    }
    const auto period = std::chrono::milliseconds(10);
    Clock::time_point origin = starts.front();
    for (std::size_t k = 0; k < starts.size(); ++k)
        origin = std::min(origin, starts[k] - period * static_cast<long>(k));
    std::vector<double> late;
    for (std::size_t k = 0; k < starts.size(); ++k)
        late.push_back(std::chrono::duration<double, std::milli>(starts[k] - (origin + period * static_cast<long>(k))).count());
    std::sort(late.begin(), late.end());
    const auto at = [&](double q) {
        return late[std::min(late.size() - 1, static_cast<std::size_t>(q * static_cast<double>(late.size())))];
    };
    std::size_t clicks = 0;
    for (const RecordedMidi &m : all)
        clicks += m.kind == MidiEventKind::Short && (m.word & 0xFF) == 0x99 ? 1 : 0;
    std::printf("%-26s p50 %.3f ms  p99 %.3f ms  max %.3f ms  (%zu ticks, %zu clicks, dropped %zu, real-time class: %s)\n",
                title, at(0.50), at(0.99), late.back(), starts.size(), clicks, recorder->dropped(),
                timers.isRealtime() ? "yes" : "no");
}

} // namespace

int main(int argc, char **argv) {
    std::size_t ticks = 2000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--ticks") == 0 && i + 1 < argc)
            ticks = static_cast<std::size_t>(std::max(16L, std::atol(argv[++i])));
    }
    QCoreApplication app(argc, argv);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::printf("sequence player with the metronome, 10 ms steps, %zu ticks\n", ticks);
    measure("idle, metronome on:", ticks, 0);
    char title[64];
    std::snprintf(title, sizeof title, "%u cores busy, metronome:", cores);
    measure(title, ticks, cores);
    return 0;
}
