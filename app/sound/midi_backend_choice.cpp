#include "midi_backend_choice.h"

#include "fluidsynth_backend.h"
#include "recording_backend.h"
#include "rtmidi_backend.h"

#include <memory>

MidiBackendChoice parseMidiBackendChoice(const QString &text) {
    const QString trimmed = text.trimmed();
    const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
    const QString keyword = (colon < 0 ? trimmed : trimmed.left(colon)).trimmed().toLower();
    if (keyword == QLatin1String("rtmidi"))
        return {MidiBackendChoice::Kind::RtMidi, colon < 0 ? QString() : trimmed.mid(colon + 1).trimmed()};
    if (colon < 0 && keyword == QLatin1String("record"))
        return {MidiBackendChoice::Kind::Record, {}};
    if (colon < 0 && keyword == QLatin1String("none"))
        return {MidiBackendChoice::Kind::None, {}};
    return {MidiBackendChoice::Kind::FluidSynth, {}};
}

MidiBackendChoice chosenMidiBackend(const MidiOutSettings &settings) {
    const QString environment = qEnvironmentVariable("QUOR_MIDI");
    return parseMidiBackendChoice(environment.trimmed().isEmpty() ? settings.backend : environment);
}

MidiOpenResult openMidiBackend(const MidiOutSettings &settings) {
    const MidiBackendChoice choice = chosenMidiBackend(settings);
    switch (choice.kind) {
    case MidiBackendChoice::Kind::RtMidi:
        return RtMidiBackend::open(choice.port);
    case MidiBackendChoice::Kind::Record:
        return {std::make_unique<RecordingBackend>(), MidiOpenError::None};
    case MidiBackendChoice::Kind::None:
        return {nullptr, MidiOpenError::None};
    case MidiBackendChoice::Kind::FluidSynth:
        break;
    }
    return FluidSynthBackend::open({settings.soundFont, true});
}
