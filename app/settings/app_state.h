// The program-wide state: the stores of what changes while the program runs
// (each in its own header, included by those who read it), the chord
// panel's settings, the live strum pattern and what the windows share for a
// moment (clipboard, a chord being dragged). Only the user-interface thread
// writes; values a timer thread reads are SharedValue (an atomic of the
// same width).
#pragma once

#include <QDir>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

#include "data/chord.h"
#include "data/shared_value.h"
#include "data/strum_pattern.h"

class CurrentChordStore;
class FretboardStore;
class SequenceDefaultsStore;
class TuningStore;
class ViewFlagsStore;

// The live strum pattern, kept in "ZV_lst.ptn" between runs; the continuous
// player reads the length on every tick.
struct LiveStrumPattern {
    SharedValue<std::int32_t> strumPatternLength = 32;
    PatternGrid strumPatternGrid = firstRunStrumGrid();

    StrumPattern strumPattern() const { return {strumPatternLength, strumPatternGrid}; }
    void setStrumPattern(const StrumPattern &pattern) {
        strumPatternLength = pattern.length;
        strumPatternGrid = pattern.cells;
    }
};

// Chord panel settings; every run starts with these.
struct ChordPanelSettings {
    std::uint8_t chordInstrument = 26;
    // Tick of the arpeggio and of continuous play, in 10 ms, 1..100.
    std::int32_t arpeggioStep = 50;
    SharedValue<std::int32_t> staccato = 0;
    std::int32_t showBarre = 0;
    std::int32_t showFingering = 1;
    std::int32_t chordMarkRootNote = 0;
};

// User-interface state the windows share for a moment.
struct SharedUiState {
    std::int32_t chordPanelVisible = 0;
    std::int32_t activeSequenceHasChords = 0;
    std::int32_t clipboardHoldsChord = 0;
    std::unique_ptr<CChord> clipboardChord;
    // The chords after the first of a range that was cut or copied.
    std::vector<std::unique_ptr<CChord>> clipboardFollowing;
    std::int32_t chordDragInProgress = 0;
    // Made by taking the current chord; whoever takes it owns it.
    std::unique_ptr<CChord> chordInTransit;
};

class AppState {
public:
    // Remembers startDirectory, by default the current directory, for the
    // whole run: the settings files are found through it.
    explicit AppState(QString startDir = QDir::currentPath());
    ~AppState();
    AppState(const AppState &) = delete;
    AppState &operator=(const AppState &) = delete;

    const QString startDirectory;

    TuningStore &tuning() { return *m_tuning; }
    const TuningStore &tuning() const { return *m_tuning; }
    // The chord panel's chord; follows the tuning store.
    CurrentChordStore &chord() { return *m_chord; }
    const CurrentChordStore &chord() const { return *m_chord; }
    FretboardStore &fretboard() { return *m_fretboard; }
    const FretboardStore &fretboard() const { return *m_fretboard; }
    ViewFlagsStore &view() { return *m_view; }
    const ViewFlagsStore &view() const { return *m_view; }
    SequenceDefaultsStore &sequenceDefaults() { return *m_sequenceDefaults; }
    const SequenceDefaultsStore &sequenceDefaults() const { return *m_sequenceDefaults; }

    LiveStrumPattern persisted;
    ChordPanelSettings chordPanel;
    SharedUiState ui;

private:
    // Held by pointer so that this header names the stores without
    // including them: a reader of one store does not rebuild for another.
    std::unique_ptr<TuningStore> m_tuning;
    std::unique_ptr<CurrentChordStore> m_chord;
    std::unique_ptr<FretboardStore> m_fretboard;
    std::unique_ptr<ViewFlagsStore> m_view;
    std::unique_ptr<SequenceDefaultsStore> m_sequenceDefaults;
};
