// Where the General MIDI SoundFont is and how loud the synth plays: what
// the program knows of its synth without loading FluidSynth.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// Synth gain at full volume: a strummed six-string chord peaks near half
// of full scale, so a few players at once still do not clip.
inline constexpr double fullVolumeGain = 0.2;

// The system's General MIDI SoundFonts, in the order they are tried.
QStringList defaultSoundFonts();

// The first of: setting, $QUOR_SOUNDFONT, defaultSoundFonts() that names a
// readable SoundFont file; empty when there is none.
QString findSoundFont(const QString &setting);

// The synth gain for a volume word (the louder of the two sides counts:
// the synth has one master gain).
double synthGain(std::uint32_t volumeWord);
