// The chord matches search: every fingering of every chord type on every
// root whose sounding notes all lie in a scale laid out in a key, thinned by
// the dialog's five filters.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "fretboard/fretboard_model.h"
#include "tuning.h"

struct ChordMatchFilters {
    bool hideMajor = false;           // positions with a major third above the lowest root
    bool hideMinor = false;           // positions with a minor third above the lowest root
    bool hideOtherKeys = false;       // roots other than the key
    bool hideCurrentKey = false;      // the key itself as root
    bool hideHigherPositions = false; // only the first position that is looked at
};

// The entries "<root name> <type name> pos <1..8>" of every match, sorted
// as the list shows them.
// In another tuning (or with a capo) the fingerings are those the panel
// shows for it, sounding in that tuning.
QStringList searchChordMatches(int key, const ScaleMask &mask, const ChordMatchFilters &filters,
                               const voicing::Tuning &tuning = voicing::standardTuning(), int capo = 0);

// "Chord matches for the C Ionic (Major) scale".
QString chordMatchesHeading(int key, const QString &scaleName);
// "Found 12 matches".
QString chordMatchesCount(qsizetype count);

// What an entry sends to the chord panel.
struct ChordMatchEntry {
    QString rootName;
    QString typeName;
    int position = 0; // 0..7
    bool operator==(const ChordMatchEntry &) const = default;
};

// Splits an entry: the root name before the first blank, the type name up
// to the first " pos", the position from the last character. nullopt for a
// text that is not an entry.
std::optional<ChordMatchEntry> parseChordMatchEntry(const QString &entry);

// Whether a position has a third (semitones 4 or 3, modulo 12) above its
// lowest string sounding the root.
bool hasMajorThird(const ChordPosition &position, int root);
bool hasMinorThird(const ChordPosition &position, int root);
