// Renders timed MIDI events through FluidSynth into sample memory or a WAV
// file, with no audio device and faster than real time. Part of the sound
// engine: the program makes one with makeAudioRenderer.
#pragma once

#include "audio_renderer.h"
#include "midi_event.h"

#include <QString>

#include <fluidsynth.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

class OfflineRenderer final : public AudioRenderer {
public:
    // Loads the SoundFont (only the samples of the programs played are
    // read); isValid() tells whether it worked.
    explicit OfflineRenderer(const OfflineRenderOptions &options = {});
    ~OfflineRenderer() override;
    OfflineRenderer(const OfflineRenderer &) = delete;
    OfflineRenderer &operator=(const OfflineRenderer &) = delete;

    bool isValid() const override { return m_synth != nullptr; }
    QString errorString() const override { return m_error; }
    QString soundFont() const { return m_soundFont; }
    int sampleRate() const override { return m_sampleRate; }

    // Plays the events from a reset synth (programs 0, full volume), each at
    // its time, and keeps rendering for tail after the last one. Events
    // need not be sorted; those at the same time keep their order.
    RenderedAudio render(std::span<const TimedMidiEvent> events,
                         std::chrono::nanoseconds tail = std::chrono::seconds(2));

    // The same render in constant memory (see AudioRenderer).
    bool renderTo(const MidiEventSource &source, std::size_t frames, const AudioBlockSink &sink) override;

private:
    void startClean();

    fluid_settings_t *m_settings = nullptr;
    fluid_synth_t *m_synth = nullptr;
    QString m_soundFont;
    QString m_error;
    int m_sampleRate;
};
