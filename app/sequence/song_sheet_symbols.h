// What a song's chord names mean to Quor, through the chord symbol reader:
// the chord the panel can show, and the name it takes when transposed,
// spelled as the new chord's key writes it.
#pragma once

#include "sequence/song_sheet_chords.h"

// A symbol of a catalogue type reads as that chord; "N.C.", the wider
// vocabulary outside the catalogue and what does not read give none.
std::optional<SheetChord> readSheetChord(const QString &name);
// The symbol moved by semitones ("Am7" +2 is "Bm7", "C/E" +1 is "Db/F"),
// none when the name does not read as a chord.
std::optional<QString> transposeSheetChord(const QString &name, int semitones);
