/*
 * Turns tunings into text and text into tunings, with the preset list as the common reference.
 * Parsing tries a preset's name first, then reads six single notes, checks their range and looks
 * for a preset with the same notes. Throughout, the open notes decide what a tuning is; its name
 * is only a label.
 */
#include "tuning.h"

#include "notes.h"
#include "text.h"

namespace voicing {

using music::sameIgnoringCase;
using music::trimmed;

bool Tuning::isStandard() const {
    return open == standardTuning().open;
}

std::string Tuning::notesText() const {
    std::string out;
    for (int note : open)
        out += (out.empty() ? "" : " ") + noteText(note);
    return out;
}

std::string Tuning::spelledNotesText() const {
    std::string out;
    for (int s = 0; s < kStrings; ++s)
        out += (out.empty() ? "" : " ") + spelledOpenNote(s);
    return out;
}

// The lowest string sets the spelling for all six: with 39 (Eb) at the bottom, 44 reads Ab and not
// G#. The index must be 0..5, as it is not checked here.
std::string Tuning::spelledOpenNote(int string) const {
    return music::noteWithOctave(open[static_cast<std::size_t>(string)], music::keyAccidentals(open[0], false));
}

std::string Tuning::displayName() const {
    for (const Tuning &preset : presetTunings()) {
        if (preset.open == open)
            return preset.name;
    }
    return spelledNotesText();
}

Tuning standardTuning() {
    return Tuning{};
}

const std::vector<Tuning> &presetTunings() {
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // reference.
    static const std::vector<Tuning> presets = {
        {{40, 45, 50, 55, 59, 64}, "Standard"},
        {{38, 45, 50, 55, 59, 64}, "Drop D"},
        {{39, 44, 49, 54, 58, 63}, "Half step down"},
        {{38, 43, 48, 53, 57, 62}, "Whole step down"},
        {{36, 43, 48, 53, 57, 62}, "Drop C"},
        {{38, 45, 50, 55, 57, 62}, "DADGAD"},
        {{38, 45, 50, 54, 57, 62}, "Open D"},
        {{40, 47, 52, 56, 59, 64}, "Open E"},
        {{38, 43, 50, 55, 59, 62}, "Open G"},
        {{36, 43, 48, 55, 60, 64}, "Open C"},
    };
    return presets;
}

bool inRange(const std::array<int, kStrings> &open) {
    for (int note : open) {
        if (note < kLowestOpenNote || note > kHighestOpenNote)
            return false;
    }
    return true;
}

std::string noteText(int midiNote) {
    return music::noteWithOctave(midiNote, music::Accidentals::Sharps);
}

// Works out (octave + 1) * 12 + tone: "Eb2" is 3 * 12 + 4 - 1 = 39. The flat sign must be a small
// b, while the letter may have either case, so "bb3" is 58. The result may lie outside the range
// for open strings; parseTuning checks that.
std::optional<int> parseNote(std::string_view text) {
    static const int kLetterTones[7] = {9, 11, 0, 2, 4, 5, 7}; // A..G
    if (text.size() < 2 || text.size() > 3)
        return std::nullopt;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G')
        return std::nullopt;
    int tone = kLetterTones[letter - 'A'];
    std::size_t at = 1;
    if (text.size() == 3) {
        if (text[1] == '#')
            ++tone;
        else if (text[1] == 'b')
            --tone;
        else
            return std::nullopt;
        at = 2;
    }
    if (!std::isdigit(static_cast<unsigned char>(text[at])))
        return std::nullopt;
    const int octave = text[at] - '0';
    // B#3 is C4 and Cb4 is B3: the octave goes with the letter.
    return (octave + 1) * 12 + tone;
}

std::optional<Tuning> parseTuning(std::string_view text) {
    text = trimmed(text);
    // Names go first because some contain spaces and would be split into notes below.
    for (const Tuning &preset : presetTunings()) {
        if (sameIgnoringCase(text, preset.name))
            return preset;
    }
    Tuning tuning;
    std::size_t count = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == ' ' || c == ',' || c == '\t') {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != ',' && text[end] != '\t')
            ++end;
        const std::optional<int> note = parseNote(text.substr(at, end - at));
        // Testing the count before the store keeps a seventh note from being written past the
        // array.
        if (!note || count == kStrings)
            return std::nullopt;
        tuning.open[count++] = *note;
        at = end;
    }
    if (count != kStrings || !inRange(tuning.open))
        return std::nullopt;
    // A new Tuning is already named "Standard", so the name has to be replaced even when no preset
    // matches.
    tuning.name = "Custom";
    for (const Tuning &preset : presetTunings()) {
        if (preset.open == tuning.open)
            tuning.name = preset.name;
    }
    return tuning;
}

} // namespace voicing
