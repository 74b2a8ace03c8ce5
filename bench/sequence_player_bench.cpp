// The sequence player: what one tick costs (and that it allocates nothing),
// what building the steps at Play costs, and how late the ticks of a real
// playback come against their nominal step times.
#include <benchmark/benchmark.h>


#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "data/chord.h"
#include "data/quor_doc.h"
#include "sequence/sequence_player.h"
#include "settings/app_state.h"
#include "settings/sequence_defaults_store.h"
#include "sound/midi_out.h"
#include "sound/recording_backend.h"
#include "sound/timer_service.h"

namespace {

// Process-wide and atomic because operator new below may run on several threads at once; relaxed
// order is enough, since only the total is read.
std::atomic<long> g_allocations{0};

} // namespace

// Replaces the global operator new for the whole program, so allocations made inside the player
// are counted too. Memory taken with malloc directly does not pass through here.
void *operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which operator new must not do, so an empty request asks for one
    // byte.
    if (void *p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept {
    std::free(p);
}
// The sized form has to be replaced as well: the memory comes from malloc and must go back through
// free, whichever form the compiler calls.
void operator delete(void *p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Counts what it is sent, nothing more: the tick's own cost.
class CountingBackend final : public MidiBackend {
public:
    int send(std::uint32_t) override {
        ++messages;
        return MidiOk;
    }
    bool reset() override { return true; }
    bool setVolume(std::uint32_t) override { return true; }
    QString description() const override { return QStringLiteral("counter"); }
    long messages = 0;
};

// chords chords of a strummed open E major, 8 steps each: every string on
// every other step, the high E string on every step.
void fill(CQuorDoc &doc, int chords) {
    doc.OnNewDocument();
    for (int i = 0; i < chords; ++i) {
        auto chord = std::make_unique<CChord>();
        ChordPosition &p = chord->voicing.positions[0];
        const std::uint8_t frets[6] = {0, 2, 2, 1, 0, 0};
        std::copy(frets, frets + 6, p.frets);
        p.valid = 1;
        chord->patternLength = 8;
        PatternGrid grid{};
        // Six strings on steps 0, 2, 4 and 6 give 24 notes, and the loop after it adds 4 on the
        // odd steps: 28 a chord. No step is left empty, which BM_PlaybackLateness relies on when
        // it counts steps by their note-ons.
        for (int r = 0; r < 6; ++r)
            for (int s = 0; s < 8; s += 2)
                grid[r][s] = 1;
        for (int s = 1; s < 8; s += 2)
            grid[0][s] = 1;
        chord->pattern = grid;
        chord->rootName = QStringLiteral("E");
        chord->typeName = QStringLiteral("Major");
        doc.chords.push_back(std::move(chord));
    }
}

void BM_SequenceTick(benchmark::State &state) {
    AppState appState;
    CQuorDoc doc(appState.sequenceDefaults().values());
    fill(doc, 16);
    // 16 chords of 8 steps make 128 steps, far fewer than the loop may tick, so the sequence has
    // to repeat.
    doc.settings.repeat = 1;
    doc.settings.noteDecay = 4;
    doc.settings.trackCurrentChord = state.range(0);
    doc.settings.trackChordPanel = state.range(0);
    auto backend = std::make_unique<CountingBackend>();
    // Taken before the move: Open receives the ownership, and the counter is read through this
    // pointer later.
    CountingBackend *counter = backend.get();
    CMidiOut midi;
    midi.Open(MidiOpenResult{std::move(backend), MidiOpenError::None});
    TimerService stopped(false);
    stopped.shutdown(); // the ticks are the benchmark's
    SequencePlayerShared shared;
    CSequencePlayer player(doc, appState, midi, stopped, shared);
    player.play();

    // Read after play(), so that building the steps does not count as allocations of the ticks.
    const long before = g_allocations.load();
    for (auto _ : state)
        player.tick(0);
    state.counters["allocations"] = static_cast<double>(g_allocations.load() - before);
    // kAvgIterations divides the total by the iterations: 7000 messages in 1000 ticks show as 7.
    // Both counters are taken before stop(), which keeps its work out of them.
    state.counters["messages/tick"] =
        benchmark::Counter(static_cast<double>(counter->messages), benchmark::Counter::kAvgIterations);
    player.stop();
}
BENCHMARK(BM_SequenceTick)->Arg(0)->Arg(1)->ArgNames({"tracking"});

void BM_PlayBuildsEveryStep(benchmark::State &state) {
    AppState appState;
    CQuorDoc doc(appState.sequenceDefaults().values());
    fill(doc, static_cast<int>(state.range(0)));
    CMidiOut midi;
    // With the service shut down, no tick comes between play() and stop(), and the loop times only
    // these two calls.
    TimerService stopped(false);
    stopped.shutdown();
    SequencePlayerShared shared;
    CSequencePlayer player(doc, appState, midi, stopped, shared);
    for (auto _ : state) {
        player.play();
        player.stop();
    }
    // The 8 is the patternLength set by fill(), so an item is one step: 10000 chords count as
    // 80000 items per iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 8);
}
BENCHMARK(BM_PlayBuildsEveryStep)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A real playback of 400 steps of 10 ms on the timer service; every step
// strikes a note. Lateness of each note-on against start + (k + 1) x 10 ms.
void BM_PlaybackLateness(benchmark::State &state) {
    AppState appState;
    CQuorDoc doc(appState.sequenceDefaults().values());
    fill(doc, 50);
    // The 10 ms per step in the due time below belongs to this speed; change the two together.
    doc.settings.speed = 1;
    // Without repeat the playback ends by itself, and the wait on isPlaying() below depends on
    // that.
    doc.settings.repeat = 0;
    auto backend = std::make_unique<RecordingBackend>();
    RecordingBackend *recorder = backend.get();
    CMidiOut midi;
    midi.Open(MidiOpenResult{std::move(backend), MidiOpenError::None});
    TimerService timers;
    SequencePlayerShared shared;
    std::vector<double> lateness;
    for (auto _ : state) {
        // Drops the previous playback's messages, so that front() below is the start of this one.
        recorder->clear();
        CSequencePlayer player(doc, appState, midi, timers, shared);
        player.play();
        // The coarse 5 ms polling does not blur the figures: they come from the time recorded with
        // each message.
        while (player.isPlaying())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const std::vector<RecordedMidi> messages = recorder->messages();
        const auto start = messages.front().time; // the program change at Play
        int step = 0;
        bool struck = false;
        for (const RecordedMidi &m : messages) {
            // The mask drops the channel, so 0x83 and 0x80 both count as note-off. Only the first
            // note-off after a strike advances the step: on, on, off, off, on gives step 0 for the
            // first pair and step 1 for the last note.
            if (m.kind == MidiEventKind::Reset ||
                (m.kind == MidiEventKind::Short && (m.word & 0xF0) == 0x80)) {
                if (struck)
                    ++step;
                struck = false;
                if (m.kind == MidiEventKind::Reset)
                    break;
                continue;
            }
            // Only the first note-on of a strum is measured; struck holds back the other strings
            // until the next note-off.
            if (m.kind == MidiEventKind::Short && (m.word & 0xF0) == 0x90 && !struck) {
                // Step 0 is due 10 ms after the start, step 399 after 4000 ms. The due times are
                // absolute, so a late step does not shift the later ones.
                const auto due = start + std::chrono::milliseconds(10 * (step + 1));
                lateness.push_back(std::chrono::duration<double, std::micro>(m.time - due).count());
                struck = true;
            }
        }
    }
    std::sort(lateness.begin(), lateness.end());
    // Expects lateness sorted. The index is cut to a whole number: with 1200 values p99 takes 0.99
    // x 1199 = 1187.01, entry 1187.
    const auto at = [&](double q) {
        return lateness.empty()
                   ? 0.0
                   : lateness[static_cast<std::size_t>(q * static_cast<double>(lateness.size() - 1))];
    };
    state.counters["steps"] = static_cast<double>(lateness.size());
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = lateness.empty() ? 0.0 : lateness.back();
    state.counters["realtime"] = timers.isRealtime() ? 1 : 0;
}
// Three playbacks of about 4 s each are enough; real time is used because this thread mostly
// sleeps.
BENCHMARK(BM_PlaybackLateness)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
