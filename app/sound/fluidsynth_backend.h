// The default MIDI backend: an embedded FluidSynth playing a General MIDI
// SoundFont through the audio system the machine has.
#pragma once

#include "midi_out.h"

#include <QString>

#include <fluidsynth.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class FluidSynthBackend final : public MidiBackend {
public:
    // The live buffer: 3 periods of 64 frames at 48 kHz, 4 ms. Two periods
    // of slack before an underrun, as with 2 x 128, for 1.3 ms less delay.
    static constexpr int sampleRate = 48000;
    static constexpr int periodSize = 64;
    static constexpr int periods = 3;

    // A channel's instrument stays in memory this long after the channel
    // last played or changed program.
    static constexpr std::chrono::seconds defaultKeepUnused{120};

    struct Options {
        QString soundFont;      // the user's setting; see findSoundFont
        bool startAudio = true; // false: a synth without an audio device (tests)
        std::chrono::milliseconds keepUnused = defaultKeepUnused;
    };

    // Starts the first audio driver that works (PipeWire, PulseAudio, ALSA,
    // JACK) and loads the SoundFont on a thread of its own, so the open
    // returns at once. Fails with NoDevice when there is no SoundFont or no
    // audio device, DeviceInUse when the device is busy, NoMemory when the
    // synth cannot be made.
    static MidiOpenResult open(const Options &options);
    ~FluidSynthBackend() override;

    // Until the SoundFont is loaded notes are answered with MidiNotReady,
    // while program changes and the volume are kept and applied after the
    // load; after a failed load everything fails. The samples of an
    // instrument are read when a channel first plays it (its program
    // change, or its first note) and let go when no channel uses it any
    // more or its channel has been unused for keepUnused.
    int send(std::uint32_t message) override;
    bool reset() override;
    bool setVolume(std::uint32_t word) override;
    QString description() const override;

    // True once the SoundFont is loaded; false when the load failed or the
    // time ran out.
    bool waitUntilLoaded(std::chrono::milliseconds timeout) const;
    QString soundFont() const { return m_soundFont; }
    QString audioDriver() const { return m_driverName; }
    // The synth itself, for checks of what it was told.
    fluid_synth_t *synth() const { return m_synth; }

    // Lets go of the instruments of the channels unused since before
    // now - keepUnused; their next note reads them again. Returns how many
    // channels let go. Runs on the backend's own thread every while.
    int releaseUnusedInstruments(std::chrono::steady_clock::time_point now);

private:
    enum State { Loading, Ready, Failed };
    using Clock = std::chrono::steady_clock;

    struct ChannelUse {
        int program = 0;       // what the channel plays when it next sounds
        bool selected = false; // the synth's channel holds the instrument
        Clock::time_point lastUsed;
    };

    FluidSynthBackend();
    void load();
    void keepInstrumentsTidy();
    // Program change and note-on: the instrument is read (again) first.
    int sendProgram(int channel, int program);
    void selectBeforeNote(int channel);

    fluid_settings_t *m_settings = nullptr;
    fluid_synth_t *m_synth = nullptr;
    fluid_audio_driver_t *m_driver = nullptr;
    QString m_soundFont;
    QString m_driverName;
    std::thread m_loader;

    std::atomic<int> m_state{Loading};
    mutable std::mutex m_stateMutex; // guards the two below and the switch to Ready
    mutable std::condition_variable m_loaded;
    std::array<int, 16> m_pendingProgram;
    std::uint32_t m_pendingVolume = 0;
    bool m_volumePending = false;

    std::chrono::milliseconds m_keepUnused = defaultKeepUnused;
    std::mutex m_channelMutex; // guards m_channels and every select and unset
    std::array<ChannelUse, 16> m_channels;
    std::mutex m_stopMutex;
    std::condition_variable m_stop;
    bool m_stopping = false;
};
