// The table libquor_sound_engine.so hands to the program (sound_engine.h).
#include "fluidsynth_backend.h"
#include "offline_render.h"
#include "rtmidi_backend.h"
#include "sound_engine.h"

namespace {

MidiOpenResult openFluidSynth(const QString &soundFont) {
    return FluidSynthBackend::open({soundFont, true});
}

std::unique_ptr<AudioRenderer> makeRenderer(const OfflineRenderOptions &options) {
    return std::make_unique<OfflineRenderer>(options);
}

// The entries are matched by position, so they must keep the order of the fields in SoundEngine.
const SoundEngine kEngine{openFluidSynth, &RtMidiBackend::open, makeRenderer};

} // namespace

// C linkage keeps the name unmangled; it must equal kSoundEngineEntry, or dlsym will not find it.
extern "C" __attribute__((visibility("default"))) const SoundEngine *quorSoundEngine() {
    return &kEngine;
}
