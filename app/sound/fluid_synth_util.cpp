/*
 * Carries packed MIDI messages and a full silence to a FluidSynth synth, turning the library's
 * results into the program's own.
 */
#include "fluid_synth_util.h"

#include "midi_event.h"
#include "midi_out.h"

int sendToSynth(fluid_synth_t *synth, std::uint32_t word) {
    const int status = shortStatus(word);
    const int channel = status & 0x0F;
    const int data1 = shortData1(word);
    const int data2 = shortData2(word);
    int result = FLUID_FAILED;
    switch (status & 0xF0) {
    case 0x80:
        // FluidSynth reports failure for a note-off that finds no sounding voice, so its result is
        // not looked at.
        fluid_synth_noteoff(synth, channel, data1);
        return MidiOk;
    case 0x90:
        result = fluid_synth_noteon(synth, channel, data1, data2);
        break;
    case 0xA0:
        result = fluid_synth_key_pressure(synth, channel, data1, data2);
        break;
    case 0xB0:
        result = fluid_synth_cc(synth, channel, data1, data2);
        break;
    case 0xC0:
        result = fluid_synth_program_change(synth, channel, data1);
        break;
    case 0xD0:
        result = fluid_synth_channel_pressure(synth, channel, data1);
        break;
    case 0xE0:
        // Two 7-bit halves make one 14-bit value, low half first: 0 and 64 give 8192, the centre.
        result = fluid_synth_pitch_bend(synth, channel, (data1 & 0x7F) | (data2 & 0x7F) << 7);
        break;
    default: // data bytes without a status, and system messages
        return MidiFailed;
    }
    return result == FLUID_OK ? MidiOk : MidiFailed;
}

bool silenceSynth(fluid_synth_t *synth) {
    // Both results are taken before the &&, so the sounds are cut even when the first call fails.
    const bool notesOff = fluid_synth_all_notes_off(synth, -1) == FLUID_OK;
    const bool soundsOff = fluid_synth_all_sounds_off(synth, -1) == FLUID_OK;
    return notesOff && soundsOff;
}
