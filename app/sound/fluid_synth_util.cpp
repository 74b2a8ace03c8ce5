#include "fluid_synth_util.h"

#include "core/file_io.h"
#include "midi_event.h"
#include "midi_out.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

QStringList defaultSoundFonts() {
    return {QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2"),
            QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2"),
            QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2")};
}

namespace {

// A RIFF file of form "sfbk" (SoundFont 2 and 3). fluid_is_soundfont would
// do, but with libinstpatch it leaks on every file that is not one.
bool isSoundFont(const QString &path) {
    QFile file;
    if (!openRegularFile(file, path, -1))
        return false;
    const QByteArray head = file.read(12);
    return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "sfbk";
}

} // namespace

QString findSoundFont(const QString &setting) {
    QStringList candidates{setting, qEnvironmentVariable("QUOR_SOUNDFONT")};
    candidates += defaultSoundFonts();
    for (const QString &path : candidates) {
        if (path.isEmpty())
            continue;
        const QFileInfo info(path);
        if (info.isFile() && isSoundFont(path))
            return info.absoluteFilePath();
    }
    return {};
}

int sendToSynth(fluid_synth_t *synth, std::uint32_t word) {
    const int status = shortStatus(word);
    const int channel = status & 0x0F;
    const int data1 = shortData1(word);
    const int data2 = shortData2(word);
    int result = FLUID_FAILED;
    switch (status & 0xF0) {
    case 0x80:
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
        result = fluid_synth_pitch_bend(synth, channel, (data1 & 0x7F) | (data2 & 0x7F) << 7);
        break;
    default: // data bytes without a status, and system messages
        return MidiFailed;
    }
    return result == FLUID_OK ? MidiOk : MidiFailed;
}

bool silenceSynth(fluid_synth_t *synth) {
    const bool notesOff = fluid_synth_all_notes_off(synth, -1) == FLUID_OK;
    const bool soundsOff = fluid_synth_all_sounds_off(synth, -1) == FLUID_OK;
    return notesOff && soundsOff;
}

double synthGain(std::uint32_t volumeWord) {
    const std::uint32_t left = volumeWord & 0xFFFFu;
    const std::uint32_t right = volumeWord >> 16;
    return fullVolumeGain * static_cast<double>(std::max(left, right)) / 65535.0;
}
