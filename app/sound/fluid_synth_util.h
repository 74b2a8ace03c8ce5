// What the live FluidSynth backend and the offline renderer share: how a
// message and a reset reach a synth.
#pragma once

#include "sound_font.h"

#include <fluidsynth.h>

#include <cstdint>

// Plays one packed short message: MidiOk, or MidiFailed for a refused or
// unknown message. A note-off of a note that is not sounding is not an error.
int sendToSynth(fluid_synth_t *synth, std::uint32_t word);

// Every note off and every sound cut on all channels; programs stay.
bool silenceSynth(fluid_synth_t *synth);
