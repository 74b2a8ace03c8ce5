// What the live FluidSynth backend and the offline renderer share: where
// the SoundFont is, how a message, a reset and a volume word reach a synth.
#pragma once

#include <QString>
#include <QStringList>

#include <fluidsynth.h>

#include <cstdint>

// Synth gain at full volume: a strummed six-string chord peaks near half
// of full scale, so a few players at once still do not clip.
inline constexpr double fullVolumeGain = 0.2;

// The system's General MIDI SoundFonts, in the order they are tried.
QStringList defaultSoundFonts();

// The first of: setting, $QUOR_SOUNDFONT, defaultSoundFonts() that names a
// readable SoundFont file; empty when there is none.
QString findSoundFont(const QString &setting);

// Plays one packed short message: MidiOk, or MidiFailed for a refused or
// unknown message. A note-off of a note that is not sounding is not an error.
int sendToSynth(fluid_synth_t *synth, std::uint32_t word);

// Every note off and every sound cut on all channels; programs stay.
bool silenceSynth(fluid_synth_t *synth);

// The synth gain for a volume word (the louder of the two sides counts:
// the synth has one master gain).
double synthGain(std::uint32_t volumeWord);
