#include "settings/app_state.h"

#include <algorithm>

#include "settings/current_chord_store.h"
#include "settings/fretboard_store.h"
#include "settings/sequence_defaults_store.h"
#include "settings/tuning_store.h"
#include "settings/view_flags_store.h"

AppState::AppState(QString startDir)
    : startDirectory(std::move(startDir)), m_tuning(std::make_unique<TuningStore>()),
      // The chord store follows the tuning store, so it is made after it.
      m_chord(std::make_unique<CurrentChordStore>(*m_tuning)), m_fretboard(std::make_unique<FretboardStore>()),
      m_view(std::make_unique<ViewFlagsStore>()), m_sequenceDefaults(std::make_unique<SequenceDefaultsStore>()) {}

AppState::~AppState() = default;
