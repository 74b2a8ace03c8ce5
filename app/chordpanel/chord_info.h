// What the chord info dialog tells about the current fingering: the
// chord's name, its position among the positions it has, whether the shape
// moves along the neck, its formula, and string by string the fret, the
// note, the interval to the lowest root and that interval in semitones.
#pragma once

#include "tuning.h"

#include <QString>

#include <array>

#include "zv_chord.h"

struct ChordInfoString {
    QString label; // "Low E", "A", ... "High E"
    QString fret;
    QString pitch;
    QString interval;
    QString halftones;
};

struct ChordInfo {
    QString chordName;     // "C Major"
    QString position;      // "2"
    QString positionCount; // "5"
    QString moveable;      // "Moveable" or "Fixed"
    QString alchemy;       // "1 , 3 , 5"
    // Index 0 is the low E string, 5 the high E string.
    std::array<ChordInfoString, 6> strings;
};

// The word for a string that is not played.
inline const QString kMuteText = QStringLiteral("Mute");

// The name of an interval of 0..23 semitones, "Tonic" to "14 (7)"; other
// counts are first brought into 0..23 by whole octaves.
QString intervalName(int semitones);

// Describes the fingering at position (0..7) of block for the chord named
// by rootName and typeName on root (0..11), as it sounds in the tuning
// with the capo (the strings then named by their open notes).
ChordInfo makeChordInfo(const QString &rootName, int root, const QString &typeName, const ChordVoicing &block,
                        int position, const voicing::Tuning &tuning = voicing::standardTuning(), int capo = 0);
