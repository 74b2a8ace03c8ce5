// Text chord diagrams for the terminal, drawn from the ZV_CHORD queries.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tuning.h"
#include "zv_chord.h"

namespace quorchords {

// Note number 0..11 of a name such as "C", "c#", "Db" or a number "0".."11".
std::optional<int> parseRoot(std::string_view text);

// Note number 0..11 of a note name only: "C", "c#", "Db", "E#".
std::optional<int> parseNoteName(std::string_view text);

// Sharp spelling of a note number, "C" .. "B".
const char *noteName(int note);

// One position as a diagram: open and muted strings over the nut, a row per
// fret with finger numbers and the barre, then frets, fingers, notes and the
// strings that sound the root. The strings are named by the tuning, in its
// key; the frets count from the capo, the notes are what sounds with it,
// spelled as the chord of typeName spells them (sharps without one).
std::string diagramText(const ChordPosition &position, int root, int number, int count,
                        const voicing::Tuning &tuning = voicing::standardTuning(), int capo = 0,
                        const char *typeName = nullptr);

} // namespace quorchords
