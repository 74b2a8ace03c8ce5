// Rendering timed MIDI events into audio with no device, faster than real
// time, as the program sees it: the renderer itself lives in the sound
// engine (offline_render.h) and is made through it.
#pragma once

#include "midi_event.h"

#include <QString>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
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

class AudioRenderer {
public:
    virtual ~AudioRenderer() = default;

    // The frames a block handed to a sink holds at most.
    static constexpr std::size_t kBlockFrames = 16384;

    virtual bool isValid() const = 0;
    virtual QString errorString() const = 0;
    virtual int sampleRate() const = 0;

    // Plays the events of source, which must come in time order, from a
    // reset synth and renders exactly frames frames, handing them to sink
    // in blocks as they are done (an event after the last frame is still
    // played but not heard). Returns false when the renderer is not valid
    // or the sink stopped the render.
    virtual bool renderTo(const MidiEventSource &source, std::size_t frames, const AudioBlockSink &sink) = 0;
};

// A renderer made by the sound engine, loaded for it when it is not yet;
// one that is not valid (with the reason) when the engine cannot be loaded.
std::unique_ptr<AudioRenderer> makeAudioRenderer(const OfflineRenderOptions &options);

// Writes 16-bit PCM stereo; false (with a reason in error) when the file
// cannot be written. The old file stays whole on failure.
bool writeWav(const RenderedAudio &audio, const QString &path, QString *error = nullptr);

// Root-mean-square level of frames [first, first + count) over both sides.
double rmsLevel(const RenderedAudio &audio, std::size_t first, std::size_t count);
