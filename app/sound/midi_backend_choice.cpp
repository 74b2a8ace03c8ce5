/*
 * Reads a backend text, picks where that text comes from, and opens what it names. The recorder is
 * built right here, while FluidSynth and RtMidi are both reached through the engine that
 * soundEngine hands out, so without an engine either choice ends in NoDevice.
 */
#include "midi_backend_choice.h"

#include "recording_backend.h"
#include "sound_engine.h"

#include <memory>

MidiBackendChoice parseMidiBackendChoice(const QString &text) {
    const QString trimmed = text.trimmed();
    // Only the first colon splits the text, so a port name may hold more of them: "rtmidi: A:B"
    // gives the port "A:B".
    const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
    const QString keyword = (colon < 0 ? trimmed : trimmed.left(colon)).trimmed().toLower();
    if (keyword == QLatin1String("rtmidi"))
        return {MidiBackendChoice::Kind::RtMidi, colon < 0 ? QString() : trimmed.mid(colon + 1).trimmed()};
    // These keywords count only without a colon; "record:x" falls through to FluidSynth.
    if (colon < 0 && keyword == QLatin1String("record"))
        return {MidiBackendChoice::Kind::Record, {}};
    if (colon < 0 && keyword == QLatin1String("none"))
        return {MidiBackendChoice::Kind::None, {}};
    return {MidiBackendChoice::Kind::FluidSynth, {}};
}

MidiBackendChoice chosenMidiBackend(const MidiOutSettings &settings) {
    const QString environment = qEnvironmentVariable("QUOR_MIDI");
    // A blank variable counts as unset, but an unknown word in it still overrides the setting and
    // so chooses FluidSynth.
    return parseMidiBackendChoice(environment.trimmed().isEmpty() ? settings.backend : environment);
}

namespace {

// The engine for a synthesizer or a port; QUOR_SOUND_LOG=1 shows why it
// could not be loaded.
const SoundEngine *engine() {
    QString error;
    const SoundEngine *loaded = soundEngine(&error);
    if (loaded == nullptr && qEnvironmentVariableIsSet("QUOR_SOUND_LOG"))
        qWarning("%s", qPrintable(error));
    return loaded;
}

} // namespace

MidiOpenResult openMidiBackend(const MidiOutSettings &settings) {
    const MidiBackendChoice choice = chosenMidiBackend(settings);
    switch (choice.kind) {
    case MidiBackendChoice::Kind::RtMidi:
        if (const SoundEngine *loaded = engine())
            return loaded->openRtMidi(choice.port);
        return {nullptr, MidiOpenError::NoDevice};
    case MidiBackendChoice::Kind::Record:
        return {std::make_unique<RecordingBackend>(), MidiOpenError::None};
    case MidiBackendChoice::Kind::None:
        // A null backend without an error is a success for CMidiOut::Open, which then shows no
        // box.
        return {nullptr, MidiOpenError::None};
    case MidiBackendChoice::Kind::FluidSynth:
        break;
    }
    // Without the engine there is no synthesizer: the "no device" box.
    if (const SoundEngine *loaded = engine())
        return loaded->openFluidSynth(settings.soundFont);
    return {nullptr, MidiOpenError::NoDevice};
}
