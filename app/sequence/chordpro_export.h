// A chord sequence as a ChordPro song: its title, subtitle and comments, its
// key when it has one, its tempo (data/sequence_timing.h), the capo in force, a
// {define} of every fingering it uses (so any ChordPro program draws the
// same diagrams) and the chords in order, four to a line. No widgets.
#pragma once

#include <QByteArray>
#include <QString>

#include "core/file_io.h"

class CChord;
class CQuorDoc;
class QIODevice;

// The chord's short symbol ("Bb", "F#m7"), as the song and the MIDI
// file's markers name it.
QString chordSymbolOf(const CChord &chord);

// Writes the song to device, chord by chord, never holding the whole text.
bool writeSequenceChordPro(QIODevice &device, const CQuorDoc &doc, int capo);
// The whole text, for tests and the clipboard.
QByteArray sequenceChordPro(const CQuorDoc &doc, int capo);
// Writes the song to outPath, whole or not at all.
FileResult exportSequenceChordPro(const CQuorDoc &doc, int capo, const QString &outPath);
