// Note-on to the first audible sample with the live buffer settings of the
// FluidSynth backend (48 kHz, 3 periods of 64 frames). The synth runs without a device here: a note-on
// is taken at the start of the next period the audio thread renders, sounds
// after the synth's onset inside that period, and reaches the speaker after
// the periods queued in the device. Counters, in milliseconds:
//   onset_ms   first sample above -60 dBFS, counted from the period's start
//   latency_ms onset plus the device buffer (periods x period size)
//   worst_ms   latency plus one whole period of waiting for the next render
// The second benchmark is the cost of rendering one period with a strummed
// chord sounding, against the period's length (period_ms). The third is the
// live backend's first note of an instrument no channel holds: the program
// change reads its samples, then the note goes in (goal: with the onset and
// the buffer at most 50 ms); the instruments come in turn, each new, the
// last one let go; /1 drops the font's pages from the cache before each one
// (a first use after a cold boot). The fourth renders periods as the audio
// thread does while another thread reads one new instrument after another:
// worst_period_ms must stay below the period (no gap).
#include <benchmark/benchmark.h>

#include "sound/fluid_synth_util.h"
#include "sound/fluidsynth_backend.h"
#include "sound/midi_event.h"
#include "sound/sound_libraries.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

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

void dropFromCache(const QString &path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd >= 0) {
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

void BM_FirstNoteOfANewInstrument(benchmark::State &state) {
    if (findSoundFont({}).isEmpty()) {
        state.SkipWithError("no General MIDI SoundFont");
        return;
    }
    FluidSynthBackend::Options options;
    options.startAudio = false;
    MidiOpenResult opened = FluidSynthBackend::open(options);
    auto *backend = dynamic_cast<FluidSynthBackend *>(opened.backend.get());
    if (backend == nullptr || !backend->waitUntilLoaded(std::chrono::seconds(20))) {
        state.SkipWithError("the synth did not open");
        return;
    }
    int program = 0;
    double worstMs = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        backend->send(packShortMessage(0xC0 + 15, program, 0));
        backend->send(packShortMessage(0x90 + 15, 60, 110));
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        worstMs = std::max(worstMs, ms);
        state.PauseTiming();
        backend->reset();
        program = (program + 1) % 128;
        if (state.range(0) != 0)
            dropFromCache(backend->soundFont());
        state.ResumeTiming();
    }
    const double bufferMs = 1000.0 * periods * period / rate;
    state.counters["worst_read_ms"] = worstMs;
    state.counters["worst_with_buffer_ms"] = worstMs + bufferMs + 1000.0 * period / rate;
}
void BM_RenderWhileAnInstrumentIsRead(benchmark::State &state) {
    if (findSoundFont({}).isEmpty()) {
        state.SkipWithError("no General MIDI SoundFont");
        return;
    }
    FluidSynthBackend::Options options;
    options.startAudio = false;
    MidiOpenResult opened = FluidSynthBackend::open(options);
    auto *backend = dynamic_cast<FluidSynthBackend *>(opened.backend.get());
    if (backend == nullptr || !backend->waitUntilLoaded(std::chrono::seconds(20))) {
        state.SkipWithError("the synth did not open");
        return;
    }
    for (int note : {40, 47, 52, 56, 59, 64})
        backend->send(packShortMessage(0x90 + 8, note, 127)); // a chord rings on another channel
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        for (int program = 0; !stop.load(); program = (program + 1) % 128) {
            dropFromCache(backend->soundFont());
            backend->send(packShortMessage(0xC0 + 15, program, 0));
        }
    });
    std::vector<float> buffer(2 * period);
    double worstMs = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        fluid_synth_write_float(backend->synth(), period, buffer.data(), 0, 2, buffer.data(), 1, 2);
        worstMs = std::max(
            worstMs,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    stop = true;
    reader.join();
    state.counters["worst_period_ms"] = worstMs;
    state.counters["period_ms"] = 1000.0 * period / rate;
}
BENCHMARK(BM_RenderWhileAnInstrumentIsRead)->Iterations(20000)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_FirstNoteOfANewInstrument)->Arg(0)->Arg(1)->Iterations(128)->Unit(benchmark::kMillisecond);

} // namespace
