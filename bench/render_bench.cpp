// Offline render speed through FluidSynth: seconds of audio rendered per
// second of wall time (realtime_x). Two performances: a strummed chord
// every half second (chord instrument 26), and a sequence-player style
// pattern (a step every 100 ms, notes released eight steps later) with the
// sequence's start-up instrument 4 and with 25, whose long release tails
// keep some 200 voices sounding. The first argument is the number of synth
// threads.
#include <benchmark/benchmark.h>

#include "sound/midi_event.h"
#include "sound/offline_render.h"

#include <chrono>
#include <map>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

OfflineRenderer &renderer(int cores) {
    static std::map<int, std::unique_ptr<OfflineRenderer>> renderers;
    auto &slot = renderers[cores];
    if (!slot)
        slot = std::make_unique<OfflineRenderer>(OfflineRenderOptions{44100, {}, cores});
    return *slot;
}

const std::vector<std::vector<int>> chords = {
    {40, 47, 52, 56, 59, 64}, {45, 52, 57, 61, 64}, {50, 57, 62, 66}, {43, 47, 50, 55, 59, 67}};

std::vector<TimedMidiEvent> strums(std::chrono::seconds length) {
    std::vector<TimedMidiEvent> events = {{0ms, MidiEventKind::Short, packShortMessage(0xCF, 26, 0)}};
    int i = 0;
    for (auto t = 0ms; t < length; t += 500ms, ++i) {
        const auto &chord = chords[static_cast<std::size_t>(i) % chords.size()];
        if (i > 0) {
            for (int note : chords[static_cast<std::size_t>(i - 1) % chords.size()])
                events.push_back({t, MidiEventKind::Short, packShortMessage(0x8F, note, 127)});
        }
        for (int note : chord)
            events.push_back({t, MidiEventKind::Short, packShortMessage(0x9F, note, 127)});
    }
    return events;
}

std::vector<TimedMidiEvent> pattern(std::chrono::seconds length, int program) {
    // Eight steps per chord: bass, then treble strings, released eight steps on.
    std::vector<TimedMidiEvent> events = {{0ms, MidiEventKind::Short, packShortMessage(0xC8, program, 0)}};
    std::vector<std::vector<int>> struck;
    int step = 0;
    for (auto t = 0ms; t < length; t += 100ms, ++step) {
        const auto &chord = chords[static_cast<std::size_t>(step / 8) % chords.size()];
        std::vector<int> notes = step % 2 == 0 ? std::vector<int>{chord.front()}
                                               : std::vector<int>(chord.begin() + 1, chord.end());
        if (step >= 8) {
            for (int note : struck[static_cast<std::size_t>(step - 8)])
                events.push_back({t, MidiEventKind::Short, packShortMessage(0x88, note, 127)});
        }
        for (int note : notes)
            events.push_back({t, MidiEventKind::Short, packShortMessage(0x98, note, 127)});
        struck.push_back(notes);
    }
    return events;
}

void run(benchmark::State &state, const std::vector<TimedMidiEvent> &events, std::chrono::seconds length) {
    OfflineRenderer &r = renderer(static_cast<int>(state.range(0)));
    if (!r.isValid()) {
        state.SkipWithError("no General MIDI SoundFont");
        return;
    }
    const auto tail = 1s;
    for (auto _ : state) {
        RenderedAudio audio = r.render(events, tail);
        benchmark::DoNotOptimize(audio.samples.data());
    }
    const double seconds = std::chrono::duration<double>(length + tail).count();
    state.counters["realtime_x"] =
        benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RenderStrums(benchmark::State &state) {
    run(state, strums(20s), 20s);
}
BENCHMARK(BM_RenderStrums)
    ->ArgName("cores")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RenderPattern(benchmark::State &state) {
    run(state, pattern(20s, static_cast<int>(state.range(1))), 20s);
}
BENCHMARK(BM_RenderPattern)
    ->ArgsProduct({{1, 2, 4}, {4, 25}})
    ->ArgNames({"cores", "program"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
