/*
 * Turns note text into pitch classes 0..11 and draws a chord position as fixed-width text.
 * diagramText first collects the note names, fingers, sounding pitches and barre, then appends the
 * heading, the nut, the fret rows and the summary lines to one string. The strings line up because
 * their entries go through cells three characters wide.
 */
#include "chord_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <string>

#include "chord_symbol.h"
#include "fingering_source.h"
#include "notes.h"
#include "played_fingers.h"

namespace quorchords {
namespace {

// Frets 0..24 can be played; a larger value marks a string that is not.
bool isMuted(uint8_t fret) {
    return fret > 24;
}

// Pads on the left, so "x" becomes two spaces and x. Longer text is not cut and would push the
// later columns to the right.
std::string cell(const std::string &text) {
    std::string out = text;
    while (out.size() < 3)
        out.insert(out.begin(), ' ');
    return out;
}

} // namespace

std::optional<int> parseRoot(std::string_view text) {
    // Two characters cover the longest accepted forms, "11" and "Db", and keep the number below at
    // 99 or less.
    if (text.empty() || text.size() > 2)
        return std::nullopt;
    if (std::isdigit(static_cast<unsigned char>(text[0]))) {
        int value = 0;
        for (char c : text) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return std::nullopt;
            value = value * 10 + (c - '0');
        }
        if (value > 11)
            return std::nullopt;
        return value;
    }
    // Letter case does not matter here: "DB" is Db.
    const std::string name{text[0], text.size() == 2 && text[1] == 'B' ? 'b' : text.size() == 2 ? text[1] : '\0'};
    // The view has the length of text, so the '\0' that fills the second place of a one-letter
    // name stays outside it.
    const std::optional<music::ReadNote> note = music::readNoteName(std::string_view(name.data(), text.size()));
    // The whole text must be the note: "Cm" is refused, because the C covers only one of its two
    // characters.
    if (!note || note->length != text.size())
        return std::nullopt;
    return note->pitchClass;
}

std::optional<int> parseNoteName(std::string_view text) {
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    return parseRoot(text);
}

const char *noteName(int note) {
    return music::sharpName(note).data();
}

std::string diagramText(const ChordPosition &p, int root, int number, int count, const voicing::Tuning &tuning,
                        int capo, const char *typeName) {
    // Sharps are the default, replaced below when a type name allows the chord's own spelling.
    std::array<std::string, 12> noteNames;
    for (int pc = 0; pc < 12; ++pc)
        noteNames[static_cast<std::size_t>(pc)] = music::sharpName(pc);
    if (typeName != nullptr) {
        char formula[50] = {};
        GetAlchemy(typeName, formula);
        const auto spelled = music::spelledChordNotes(root, typeName, formula);
        for (int pc = 0; pc < 12; ++pc)
            noteNames[static_cast<std::size_t>(pc)] = spelled[static_cast<std::size_t>(pc)].text();
    }
    const music::Accidentals tuningKey = music::keyAccidentals(tuning.open[0], false);
    const std::array<std::uint8_t, 6> played = voicing::playedFingers(p);
    unsigned char pitch[6] = {};
    int rootFlags[6] = {};
    voicing::soundingPitches(p, tuning, capo, pitch);
    // Pitch 0 means a silent string. Without the first test it would count as a C, since 0 % 12 is
    // 0.
    for (int s = 0; s < 6; ++s)
        rootFlags[s] = pitch[s] != 0 && pitch[s] % 12 == root ? 1 : 0;
    int barreFirst = -1;
    int barreLast = -1;
    const bool hasBarre = GetBarre(p, &barreFirst, &barreLast) != 0;
    // barreFirst is a usable index only when a barre was found; it starts as -1.
    const int barreFret = hasBarre ? p.frets[barreFirst] : -1;

    const int lowest = GetLowestFret(p);
    const int highest = GetHigestFret(p);
    // Short shapes still get five rows: frets 1 to 3 draw rows 1 to 5, while 5 to 10 need six.
    const int rows = std::max(5, highest - lowest + 1);

    std::string out;
    out += "Position " + std::to_string(number) + " of " + std::to_string(count);
    out += p.moveable ? " (moveable)" : " (fixed)";
    if (hasBarre) {
        out += ", barre at fret " + std::to_string(barreFret) + " from string " +
               std::to_string(barreFirst + 1) + " to " + std::to_string(barreLast + 1);
    }
    out += "\n";
    std::string names = "          ";
    for (int open : tuning.open)
        names += cell(std::string(music::noteName(open, tuningKey)));
    out += names + "\n";

    std::string top = "           ";
    for (int s = 0; s < 6; ++s)
        top += cell(isMuted(p.frets[s]) ? "x" : p.frets[s] == 0 ? "o" : "");
    out += top + "\n";
    out += lowest == 1 ? "           ==================\n" : "           ------------------\n";

    for (int r = 0; r < rows; ++r) {
        const int fret = lowest + r;
        char label[16];
        // The label is 11 characters wide for one- and two-digit frets, the same as the margin of
        // the open-string row and of the summary lines.
        std::snprintf(label, sizeof label, "  fret %2d  ", fret);
        std::string line = label;
        for (int s = 0; s < 6; ++s) {
            const bool pressed = !isMuted(p.frets[s]) && p.frets[s] == fret;
            // The barre's first string is left out, so the bar starts to the right of its finger.
            // A barre by finger 1 over all six strings, with only the first and the last two
            // pressed at that fret, gives "  1===========1==1".
            const bool inBarre = hasBarre && fret == barreFret && s > barreFirst && s <= barreLast;
            // A pressed string without a finger 1..4 still has to show in the grid, hence the
            // star; the fingers line below prints "-" for it.
            const std::string finger =
                played[s] >= 1 && played[s] <= 4 ? std::to_string(played[s]) : "*";
            if (pressed)
                line += inBarre ? "==" + finger : cell(finger);
            else if (inBarre)
                line += "===";
            else
                line += "  |";
        }
        out += line + "\n";
    }

    std::string frets = "  frets    ";
    std::string fingers = "  fingers  ";
    std::string notes = "  notes    ";
    std::string roots = "  root     ";
    for (int s = 0; s < 6; ++s) {
        const bool muted = isMuted(p.frets[s]);
        frets += cell(muted ? "x" : std::to_string(p.frets[s]));
        fingers += cell(played[s] >= 1 && played[s] <= 4 ? std::to_string(played[s]) : "-");
        notes += cell(muted || pitch[s] == 0 ? "" : noteNames[static_cast<std::size_t>(pitch[s] % 12)]);
        roots += cell(rootFlags[s] ? "R" : "");
    }
    out += frets + "\n" + fingers + "\n" + notes + "\n" + roots + "\n";
    return out;
}

} // namespace quorchords
