// Note-on to the first audible sample with the live buffer settings of the
// FluidSynth backend (48 kHz, 3 periods of 64 frames). The synth runs without a device here: a note-on
// is taken at the start of the next period the audio thread renders, sounds
// after the synth's onset inside that period, and reaches the speaker after
// the periods queued in the device. Counters, in milliseconds:
//   onset_ms   first sample above -60 dBFS, counted from the period's start
//   latency_ms onset plus the device buffer (periods x period size)
//   worst_ms   latency plus one whole period of waiting for the next render
// The second benchmark is the cost of rendering one period with a strummed
// chord sounding, against the period's length (period_ms).
#include <benchmark/benchmark.h>

#include "sound/fluid_synth_util.h"
#include "sound/fluidsynth_backend.h"
#include "sound/sound_libraries.h"

#include <QFile>

#include <cmath>
#include <vector>

namespace {

constexpr int rate = FluidSynthBackend::sampleRate;
constexpr int period = FluidSynthBackend::periodSize;
constexpr int periods = FluidSynthBackend::periods;
constexpr float audible = 1e-3f; // -60 dBFS

struct LiveSynth {
    LiveSynth() {
        quietSoundLibraries();
        settings = new_fluid_settings();
        fluid_settings_setnum(settings, "synth.sample-rate", rate);
        fluid_settings_setnum(settings, "synth.gain", fullVolumeGain);
        synth = new_fluid_synth(settings);
        const QString font = findSoundFont({});
        loaded = !font.isEmpty() &&
                 fluid_synth_sfload(synth, QFile::encodeName(font).constData(), 1) != FLUID_FAILED;
        fluid_synth_program_change(synth, 15, 26);
    }
    ~LiveSynth() {
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
    }
    // Renders one period; returns the index of the first audible frame or -1.
    int renderPeriod() {
        fluid_synth_write_float(synth, period, buffer.data(), 0, 2, buffer.data(), 1, 2);
        for (int i = 0; i < period; ++i) {
            if (std::fabs(buffer[2 * i]) > audible || std::fabs(buffer[2 * i + 1]) > audible)
                return i;
        }
        return -1;
    }
    void silence() {
        silenceSynth(synth);
        for (int i = 0; i < rate / period; ++i) // one second for the reverb to die
            renderPeriod();
    }

    fluid_settings_t *settings = nullptr;
    fluid_synth_t *synth = nullptr;
    bool loaded = false;
    std::vector<float> buffer = std::vector<float>(2 * period);
};

LiveSynth &live() {
    static LiveSynth synth;
    return synth;
}

void BM_NoteOnToFirstAudibleSample(benchmark::State &state) {
    LiveSynth &synth = live();
    if (!synth.loaded) {
        state.SkipWithError("no General MIDI SoundFont");
        return;
    }
    const int note = static_cast<int>(state.range(0));
    double onsetFrames = 0;
    std::int64_t notes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        synth.silence();
        state.ResumeTiming();
        fluid_synth_noteon(synth.synth, 15, note, 127);
        int frames = 0;
        for (int p = 0; p < 100; ++p) {
            const int at = synth.renderPeriod();
            if (at >= 0) {
                frames += at;
                break;
            }
            frames += period;
        }
        onsetFrames += frames;
        ++notes;
    }
    const double onsetMs = 1000.0 * onsetFrames / static_cast<double>(notes) / rate;
    const double bufferMs = 1000.0 * periods * period / rate;
    state.counters["onset_ms"] = onsetMs;
    state.counters["latency_ms"] = onsetMs + bufferMs;
    state.counters["worst_ms"] = onsetMs + bufferMs + 1000.0 * period / rate;
}
BENCHMARK(BM_NoteOnToFirstAudibleSample)
    ->Arg(40)
    ->Arg(64)
    ->Arg(76)
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);

void BM_RenderOnePeriodWithAChordSounding(benchmark::State &state) {
    LiveSynth &synth = live();
    if (!synth.loaded) {
        state.SkipWithError("no General MIDI SoundFont");
        return;
    }
    synth.silence();
    for (int note : {40, 47, 52, 56, 59, 64})
        fluid_synth_noteon(synth.synth, 15, note, 127);
    for (auto _ : state)
        synth.renderPeriod();
    state.counters["period_ms"] = 1000.0 * period / rate;
    state.counters["periods_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderOnePeriodWithAChordSounding)->Unit(benchmark::kMicrosecond);

} // namespace
