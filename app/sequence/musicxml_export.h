// A sequence as MusicXML 4.0 (partwise), the exchange format notation
// programs read: one guitar part in the treble clef an octave down, the
// tuning in force and the capo in its staff details, and per chord a measure
// with the chord symbol (root, kind, degrees, bass) and its diagram (every
// sounding string with its fret and finger, the barre), over a rest or the
// chord's notes as played. ".mxl" names get the compressed file.
#pragma once

#include <QString>

#include "core/file_io.h"
#include "tuning.h"

class CQuorDoc;
class QIODevice;

enum class MusicXmlMeasures {
    OnePerChord,   // a 4/4 measure per chord
    PatternLength, // a measure as long as the chord's strum pattern, eight steps a beat
};

enum class MusicXmlNotes {
    Rests,  // a measure rest under each chord symbol
    Played, // the chord's sounding notes, with their strings and frets
};

struct MusicXmlOptions {
    MusicXmlMeasures measures = MusicXmlMeasures::OnePerChord;
    MusicXmlNotes notes = MusicXmlNotes::Rests;
    voicing::Tuning tuning;
    int capo = 0;
};

// Pattern steps a quarter note holds: a strum pattern's 32 steps are one 4/4 measure.
inline constexpr int kStepsPerBeat = 8;

// The tempo, in quarter notes a minute, that plays a step every speed x 10 ms.
double musicXmlTempo(int speed);

// Writes the score into device as it goes; false when device failed a write.
bool writeMusicXml(const CQuorDoc &doc, QIODevice &device, const MusicXmlOptions &options);

// Writes the score to path, compressed when the name ends in ".mxl", streamed
// through the checked writer: a failure leaves the old file whole.
FileResult exportSequenceMusicXml(const CQuorDoc &doc, const QString &path, const MusicXmlOptions &options = {});

// Whether path names a compressed MusicXML file.
bool isCompressedMusicXmlName(const QString &path);

// Reads the sequence file at input and writes it to output: what
// "Quor --export-musicxml IN OUT" does.
FileResult exportSequenceMusicXmlFile(const QString &input, const QString &output, const MusicXmlOptions &options);
