// The sound engine: FluidSynth, RtMidi and ALSA with the 40 libraries
// behind them live in a library of their own, libquor_sound_engine.so,
// loaded the first time sound is needed. A start without sound, and every
// start until its MIDI output opens, does not load them.
#pragma once

#include "audio_renderer.h"
#include "midi_out.h"

#include <QString>

#include <memory>

// What the engine offers; the program reaches it only through this table.
struct SoundEngine {
    MidiOpenResult (*openFluidSynth)(const QString &soundFont);
    MidiOpenResult (*openRtMidi)(const QString &port);
    std::unique_ptr<AudioRenderer> (*makeRenderer)(const OfflineRenderOptions &options);
};

// The engine's file name, found where the program's own libraries are.
inline constexpr char kSoundEngineLibrary[] = "libquor_sound_engine.so";
// The function the engine exports to hand out its table.
inline constexpr char kSoundEngineEntry[] = "quorSoundEngine";

// The engine, loaded on the first call (from any thread); null when it
// cannot be loaded, and error then says why.
const SoundEngine *soundEngine(QString *error = nullptr);
