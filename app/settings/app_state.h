// The program-wide settings and shared state, grouped by owner. Each record
// starts at its start values. Only the user-interface thread writes; values
// a timer thread reads are SharedValue (an atomic of the same width).
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/chord.h"
#include "data/sequence_settings.h"
#include "data/shared_value.h"
#include "data/strum_pattern.h"
#include "fingering_source.h"
#include "tuning.h"

// The settings a ".fst" file holds, which also end "ZV_lst.ptn". Colours
// are palette indices 0..7, flags 0 or 1.
struct FretboardSettings {
    std::uint8_t notePlayerInstrument = 27;
    std::int32_t playOnlyCheckedNotes = 0;
    std::int32_t playStaccatoNotes = 0;
    std::int32_t markRootNote = 1;
    std::int32_t markChordOverScale = 1;
    std::int32_t showStringNames = 0;
    std::int32_t showBackgroundImage = 0;
    std::int32_t fretboardColour = 3;
    std::int32_t fretboardBackgroundColour = 0;
    std::int32_t checkedNotesColour = 3;
    std::int32_t markedNotesColour = 5;
    std::int32_t stringNamesColour = 4;
    QString backgroundImagePath = QStringLiteral("No image file loaded");

    // Every field zero and the path empty: what a short file leaves.
    static FretboardSettings zeroed();
};

// Kept in "ZV_lst.ptn" between runs.
struct PersistedSettings {
    // The live strum pattern; the continuous player reads the length on
    // every tick.
    SharedValue<std::int32_t> strumPatternLength = 32;
    PatternGrid strumPatternGrid = firstRunStrumGrid();
    FretboardSettings fretboard;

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
    std::int32_t octaveShift = 0;
    std::int32_t showBarre = 0;
    std::int32_t showFingering = 1;
    std::int32_t chordMarkRootNote = 0;
};

// The chord the panel shows.
struct CurrentChord {
    std::int32_t root = 0;
    QString rootName = QStringLiteral("C");
    QString typeName = startTypeName();
    // 0..7; the second position at start.
    std::int32_t position = 1;

    // The type the panel starts on: the second of the catalogue's names
    // sorted without regard to case.
    static QString startTypeName();
    // The catalogue's type names sorted without regard to case: the chord
    // panel's type list, whose second entry is the start type.
    static const QStringList &sortedTypeNames();

    // The fingerings of root and typeName in a tuning with a capo: the
    // library's own in standard tuning (see voicing::fingeringsFor). The
    // panel, the fretboard and their paints all read it; it is looked up
    // again only when the chord, the tuning or the capo has changed.
    const ChordVoicing &block(const voicing::Tuning &tuning, int capo) const;

private:
    struct BlockCache {
        std::int32_t root = -1;
        QString typeName;
        voicing::Tuning tuning;
        std::int32_t capo = 0;
        ChordVoicing block{};
    };
    mutable BlockCache m_blockCache;
};

// The fretboard and the scale manager.
struct FretboardState {
    // 0 current chord, 1 all notes, 2 all positions, 3 all known scales,
    // 4 scale matches.
    std::int32_t mode = 0;
    std::int32_t mouseTracing = 1;
    std::int32_t holdKey = 0;
    std::int32_t scaleManagerKey = 0;
    QString currentScaleName = QStringLiteral("Ionic (Major)");
};

// The strings' tuning and the capo, kept in the profile. Everything that
// turns frets into notes reads them here; in standard tuning without a capo
// the program is what it always was.
struct TuningSettings {
    voicing::Tuning tuning;
    std::int32_t capo = 0; // 0..12; frets count from it

    bool isStandard() const { return tuning.isStandard() && capo == 0; }
    // What each string sounds at fret 0, capo included.
    std::array<int, 6> openNotes() const { return voicing::openNotes(tuning, capo); }
};

// User-interface state the windows share.
struct SharedUiState {
    std::int32_t chordPanelVisible = 0;
    // Diagrams, the fretboard and the thumbnails drawn mirrored; kept in the profile.
    std::int32_t leftHanded = 0;
    // Fret numbers and inlay dots on the neck; kept in the profile.
    std::int32_t fretMarkers = 1;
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
    explicit AppState(QString startDir = QDir::currentPath()) : startDirectory(std::move(startDir)) {}
    AppState(const AppState &) = delete;
    AppState &operator=(const AppState &) = delete;

    const QString startDirectory;
    PersistedSettings persisted;
    ChordPanelSettings chordPanel;
    CurrentChord currentChord;
    FretboardState fretboard;
    SequenceSettings sequenceDefaults;
    TuningSettings strings;

    // The current chord's fingerings in the tuning and capo in force.
    const ChordVoicing &currentBlock() const { return currentChord.block(strings.tuning, strings.capo); }
    SharedUiState ui;
};
