// Which MIDI backend the program opens: the environment variable QUOR_MIDI
// when it is set, else the user's setting, else FluidSynth.
#pragma once

#include "midi_out.h"

#include <QString>

struct MidiBackendChoice {
    enum class Kind { FluidSynth, RtMidi, Record, None };
    Kind kind = Kind::FluidSynth;
    QString port; // RtMidi: the port name; empty takes the first port
};

// "fluidsynth", "rtmidi", "rtmidi:PORT NAME", "record" or "none" (the
// keyword in any letter case, blanks around it ignored). Anything else,
// and an empty text, chooses FluidSynth.
MidiBackendChoice parseMidiBackendChoice(const QString &text);

MidiBackendChoice chosenMidiBackend(const MidiOutSettings &settings);
