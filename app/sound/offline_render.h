// Renders timed MIDI events through FluidSynth into sample memory or a WAV
// file, with no audio device and faster than real time.
#pragma once

#include "midi_event.h"

#include <QString>

#include <fluidsynth.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

struct RenderedAudio {
    int sampleRate = 0;
    std::vector<float> samples; // interleaved left, right; full scale is +-1
    std::size_t frames() const { return samples.size() / 2; }
};

struct OfflineRenderOptions {
    int sampleRate = 44100;
    QString soundFont; // the user's setting; see findSoundFont
    int cpuCores = 0;  // synth threads; 0: as many as the machine has, at most 4
};

// The next event of a performance; false when there are no more.
using MidiEventSource = std::function<bool(TimedMidiEvent &event)>;
// Takes a block of rendered audio (interleaved left, right); false stops
// the render.
using AudioBlockSink = std::function<bool(std::span<const float> samples)>;

// Frames from the start of a render to time: where an event sounds and
// how long a render of that length is.
std::size_t framesAt(std::chrono::nanoseconds time, int sampleRate);

class OfflineRenderer {
public:
    // Loads the SoundFont (only the samples of the programs played are
    // read); isValid() tells whether it worked.
    explicit OfflineRenderer(const OfflineRenderOptions &options = {});
    ~OfflineRenderer();
    OfflineRenderer(const OfflineRenderer &) = delete;
    OfflineRenderer &operator=(const OfflineRenderer &) = delete;

    bool isValid() const { return m_synth != nullptr; }
    QString errorString() const { return m_error; }
    QString soundFont() const { return m_soundFont; }
    int sampleRate() const { return m_sampleRate; }

    // Plays the events from a reset synth (programs 0, full volume), each at
    // its time, and keeps rendering for tail after the last one. Events
    // need not be sorted; those at the same time keep their order.
    RenderedAudio render(std::span<const TimedMidiEvent> events,
                         std::chrono::nanoseconds tail = std::chrono::seconds(2));

    // The frames a block handed to a sink holds at most.
    static constexpr std::size_t kBlockFrames = 16384;

    // The same render in constant memory: plays the events of source, which
    // must come in time order, from a reset synth and renders exactly frames
    // frames, handing them to sink in blocks as they are done (an event
    // after the last frame is still played but not heard). Returns false
    // when the synth is not valid or the sink stopped the render.
    bool renderTo(const MidiEventSource &source, std::size_t frames, const AudioBlockSink &sink);

private:
    void startClean();

    fluid_settings_t *m_settings = nullptr;
    fluid_synth_t *m_synth = nullptr;
    QString m_soundFont;
    QString m_error;
    int m_sampleRate;
};

// Writes 16-bit PCM stereo; false (with a reason in error) when the file
// cannot be written. The old file stays whole on failure.
bool writeWav(const RenderedAudio &audio, const QString &path, QString *error = nullptr);

// Root-mean-square level of frames [first, first + count) over both sides.
double rmsLevel(const RenderedAudio &audio, std::size_t first, std::size_t count);
