// A fretboard panel with everything it is made on: its own state, commands,
// a recording MIDI output and a timer service.
//   FretBarFixture f;
//   f.state.ui.leftHanded = 1;   // before the panel is made
//   CFretBar &bar = f.bar();
#pragma once

#include <QString>

#include <memory>

#include "core/command_dispatcher.h"
#include "fretboard/fret_bar.h"
#include "settings/app_state.h"
#include "sound/midi_out.h"
#include "sound/recording_backend.h"
#include "sound/timer_service.h"

class FretBarFixture {
public:
    FretBarFixture() { midi.Open(MidiOpenResult{std::make_unique<RecordingBackend>(), MidiOpenError::None}); }

    // Made at the first call, so that a test can first set the state the
    // panel starts from.
    CFretBar &bar() {
        if (!m_bar)
            m_bar = std::make_unique<CFretBar>(state, commands, midi, timers);
        return *m_bar;
    }

    AppState state{QStringLiteral("/tmp")};
    CommandDispatcher commands;
    CMidiOut midi;
    TimerService timers{false};

private:
    std::unique_ptr<CFretBar> m_bar;
};
