#include "chord_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <string>

#include "fingering_source.h"
#include "played_fingers.h"

namespace quorchords {
namespace {

constexpr std::array<const char *, 12> kSharpNames = {"C",  "C#", "D",  "D#", "E",  "F",
                                                      "F#", "G",  "G#", "A",  "A#", "B"};

struct NoteSpelling {
    const char *text;
    int note;
};

constexpr NoteSpelling kRootSpellings[] = {
    {"C", 0},   {"C#", 1},  {"DB", 1}, {"D", 2},   {"D#", 3}, {"EB", 3}, {"E", 4},
    {"F", 5},   {"F#", 6},  {"GB", 6}, {"G", 7},   {"G#", 8}, {"AB", 8}, {"A", 9},
    {"A#", 10}, {"BB", 10}, {"B", 11}, {"CB", 11}, {"E#", 5}, {"FB", 4}, {"B#", 0},
};

bool isMuted(uint8_t fret) {
    return fret > 24;
}

std::string cell(const std::string &text) {
    std::string out = text;
    while (out.size() < 3)
        out.insert(out.begin(), ' ');
    return out;
}

} // namespace

std::optional<int> parseRoot(std::string_view text) {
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
    std::string upper;
    for (char c : text)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const NoteSpelling &s : kRootSpellings) {
        if (upper == s.text)
            return s.note;
    }
    return std::nullopt;
}

std::optional<int> parseNoteName(std::string_view text) {
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    return parseRoot(text);
}

const char *noteName(int note) {
    return kSharpNames[static_cast<std::size_t>(((note % 12) + 12) % 12)];
}

std::string diagramText(const ChordPosition &p, int root, int number, int count, const voicing::Tuning &tuning,
                        int capo) {
    const std::array<std::uint8_t, 6> played = voicing::playedFingers(p);
    unsigned char pitch[6] = {};
    int rootFlags[6] = {};
    voicing::soundingPitches(p, tuning, capo, pitch);
    for (int s = 0; s < 6; ++s)
        rootFlags[s] = pitch[s] != 0 && pitch[s] % 12 == root ? 1 : 0;
    int barreFirst = -1;
    int barreLast = -1;
    const bool hasBarre = GetBarre(p, &barreFirst, &barreLast) != 0;
    const int barreFret = hasBarre ? p.frets[barreFirst] : -1;

    const int lowest = GetLowestFret(p);
    const int highest = GetHigestFret(p);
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
        names += cell(noteName(open));
    out += names + "\n";

    std::string top = "           ";
    for (int s = 0; s < 6; ++s)
        top += cell(isMuted(p.frets[s]) ? "x" : p.frets[s] == 0 ? "o" : "");
    out += top + "\n";
    out += lowest == 1 ? "           ==================\n" : "           ------------------\n";

    for (int r = 0; r < rows; ++r) {
        const int fret = lowest + r;
        char label[16];
        std::snprintf(label, sizeof label, "  fret %2d  ", fret);
        std::string line = label;
        for (int s = 0; s < 6; ++s) {
            const bool pressed = !isMuted(p.frets[s]) && p.frets[s] == fret;
            const bool inBarre = hasBarre && fret == barreFret && s > barreFirst && s <= barreLast;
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
        notes += cell(muted || pitch[s] == 0 ? "" : noteName(pitch[s]));
        roots += cell(rootFlags[s] ? "R" : "");
    }
    out += frets + "\n" + fingers + "\n" + notes + "\n" + roots + "\n";
    return out;
}

} // namespace quorchords
