/*
 * A constant table of 29 scales, whose rows hold a display name, an upper-case lookup name, a set
 * of notes and a comment, answers the exported C functions. GetScale and GetComments first turn
 * the caller's name into a row number through GetScaleNumber, then read that row and hand the
 * number back. A name the table does not hold becomes ZV_UNKNOWN_SCALE, which is no row, so it has
 * to be tested before it is used as an index. Calls write to the caller's buffers alone, so they
 * need no particular order.
 */
#include "zv_scale.h"

#include <initializer_list>

namespace {

// Sizes the table and bounds its loops and index checks. More rows than this do not compile; fewer
// leave trailing rows with null names, which the lookup would dereference.
constexpr int kScaleCount = 29;

// Row order is part of the interface: the row index is the scale number callers receive, so
// inserting or moving a row renumbers those after it.
struct ScaleRow {
    const char *name;
    // Has to be upper case already, because matchesLookupName folds the caller's text and not this
    // one; a lower-case letter here would make the row impossible to find.
    const char *lookupName;
    unsigned short notes; // bit k set: the note k semitones above the root is in the scale
    const char *comment;
};

// Each semitone sets its own bit, so order and repeats do not matter: {0, 3, 6, 9} gives 1 + 8 +
// 64 + 512 = 585. Values belong in 0..11, the bits GetScale reads.
constexpr unsigned short notes(std::initializer_list<int> semitones) {
    unsigned short bits = 0;
    for (int k : semitones)
        bits = static_cast<unsigned short>(bits | (1u << k));
    return bits;
}

// Comments are shown as the user knows them, spelling included.
constexpr ScaleRow kScales[kScaleCount] = {
    {"Ionic (Major)", "IONIC (MAJOR)", notes({0, 2, 4, 5, 7, 9, 11}),
     "The basic scale of the music. Every oher thing is based on this sequence of notes...Why?..well , I "
     "think that the human brain 'recepts' this sequence of intervals in a different way from other "
     "sequences : it 'simple and natural' to sing 'Do Re Mi Fa Sol La Si Do...'...for a child this scale "
     "has a 'happy' feeling"},
    {"Doric", "DORIC", notes({0, 2, 3, 5, 7, 9, 10}),
     "This scale is built on the 2nd grade of a major scale...is also a strict parent of the natural "
     "minor:you can also call it Natural Minor with the sixth grade raised!"},
    {"Phrygian", "PHRYGIAN", notes({0, 1, 3, 5, 7, 8, 10}),
     "3rd grade of a major scale...It'a also a minor scale with a flat second that makes it sound "
     "'unresolved' when played alone."},
    {"Lydian", "LYDIAN", notes({0, 2, 4, 6, 7, 9, 11}),
     "4th grade of a major scale. Is a major scale with the fourth raised...I like to call it "
     "'Suspended scale'"},
    {"Mixolydian", "MIXOLYDIAN", notes({0, 2, 4, 5, 7, 9, 10}),
     "5th grade of a major scale.(It's a major scale with 7b).Very important in Jazz music...sounds wery "
     "well played alone)"},
    {"Eolian (Minor natural)", "EOLIAN (MINOR NATURAL)", notes({0, 2, 3, 5, 7, 8, 10}),
     "The second 'big' scale in the music.6th grade of a major scale."},
    {"Locrian", "LOCRIAN", notes({0, 1, 3, 5, 6, 8, 10}),
     "7th grade of a major scale.It's also called 'halfdiminished' because of the flat 5th"},
    {"Pentatonic minor (pos1)", "PENTATONIC MINOR (POS1)", notes({0, 3, 5, 7, 10}),
     "This is the first scale that a rock guitarist should learn...it's easy to play and remember.Used "
     "everywhere in the Blues music"},
    {"Pentatonic major", "PENTATONIC MAJOR", notes({0, 2, 4, 7, 9}),
     "This is a strict parent of the pentatonic minor...(is built on the 2nd grade of that scale).In "
     "fact this is the second position of the pentatonic minor! "},
    {"Pentatonic minor (pos3)", "PENTATONIC MINOR (POS3)", notes({0, 2, 5, 7, 10}),
     "3rd grade of a pentatonic minor scale"},
    {"Pentatonic minor (pos4)", "PENTATONIC MINOR (POS4)", notes({0, 3, 5, 8, 10}),
     "4th grade of a pentatonic minor scale"},
    {"Pentatonic minor (pos5)", "PENTATONIC MINOR (POS5)", notes({0, 2, 5, 7, 9}),
     "5th grade of a pentatonic minor scale"},
    {"Diminished ('Fuga')", "DIMINISHED ('FUGA')", notes({0, 3, 6, 9}),
     "Commonly used in Classical music..is built by minor 3rd intervals..."},
    {"Esatonal ('Debussy')", "ESATONAL ('DEBUSSY')", notes({0, 2, 4, 6, 8, 10}),
     "six notes scale with only whole tone intervals...Debussy used it in his compositions"},
    {"Chromatic", "CHROMATIC", notes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
     "All the possible notes!...(THE full scale!).This one and the 'empty scale' are the only scales "
     "that you can play in every key!"},
    {"Melodic minor", "MELODIC MINOR", notes({0, 2, 3, 5, 7, 9, 11}),
     "A major scale with the minor third...(I like to call it 'Camaleon' scale...)"},
    {"Doric 2b", "DORIC 2B", notes({0, 1, 3, 5, 7, 9, 10}),
     "This scale is built on the 2nd grade of a melodic minor scale..."},
    {"Lydian augmented", "LYDIAN AUGMENTED", notes({0, 2, 4, 6, 8, 9, 11}),
     "3rd grade of a melodic minor scale.The strict parent is the Lydian scale and it works well over "
     "augmented chords..."},
    {"Mixolydian 4#", "MIXOLYDIAN 4#", notes({0, 2, 4, 6, 7, 9, 10}), "4th grade of a melodic minor scale"},
    {"Mixolydian 6b", "MIXOLYDIAN 6B", notes({0, 2, 4, 5, 7, 8, 10}), "5th grade of a melodic minor scale"},
    {"Eolian diminished", "EOLIAN DIMINISHED", notes({0, 2, 3, 5, 6, 8, 10}),
     "6th grade of a melodic minor scale"},
    {"Superlocrian", "SUPERLOCRIAN", notes({0, 1, 3, 4, 6, 8, 10}),
     "7th grade of a melodic minor scale, it's also a locrian with 4b.Note that this scale is both minor "
     "and major!"},
    {"Harmonic minor", "HARMONIC MINOR", notes({0, 2, 3, 5, 7, 8, 11}),
     "Is a natural minor with the 7th raised...(i feel that it sounds 'Indian...')"},
    {"Locrian 6#", "LOCRIAN 6#", notes({0, 1, 3, 5, 6, 9, 10}), "2nd grade of a harmonic minor scale"},
    {"Ionic augmented", "IONIC AUGMENTED", notes({0, 2, 4, 5, 8, 9, 11}),
     "3rd grade of a harmonic minor scale"},
    {"Doric 4#", "DORIC 4#", notes({0, 2, 3, 6, 7, 9, 10}), "4th grade of a harmonic minor scale"},
    {"Major phrygian", "MAJOR PHRYGIAN", notes({0, 1, 4, 5, 7, 8, 10}),
     "5th grade of a harmonic minor scale,it's phrygian scale with the 3rd raised"},
    {"Superlydian", "SUPERLYDIAN", notes({0, 3, 4, 6, 7, 9, 11}),
     "6th grade of a harmonic minor scale, i like to call it 'hybrid lydian'"},
    {"Superlocrian 7b", "SUPERLOCRIAN 7B", notes({0, 1, 3, 4, 6, 8, 9}),
     "7th grade of a harmonic minor scale,it's a locrian scale with the 4b and the 7b'"},
};

// Upper-casing of the ANSI code page: no byte outside a-z maps into A-Z and
// the lookup names are plain ASCII, so A-Z folding decides every match.
constexpr char upper(char c) {
    // Compares with character constants instead of calling toupper, so the result does not depend
    // on the process locale.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool matchesLookupName(const char *name, const char *lookupName) {
    for (; *name != '\0' && *lookupName != '\0'; ++name, ++lookupName) {
        if (upper(*name) != *lookupName)
            return false;
    }
    // Both strings must end together: "Dor" leaves "IC" of DORIC unread and fails, and "Doric "
    // fails on its extra blank.
    return *name == '\0' && *lookupName == '\0';
}

// Takes no buffer size, so dst has to hold the longest text of the column copied from, plus its
// NUL.
void copyText(char *dst, const char *src) {
    // The assignment is the loop condition: the NUL is stored before it ends the loop, so even an
    // empty source writes one byte.
    while ((*dst++ = *src++) != '\0') {
    }
}

} // namespace

extern "C" {

int GetScalesKnown(void) {
    return kScaleCount;
}

int GetScaleNames(int index, char *name) {
    // As unsigned, a negative index becomes a huge number, so one comparison rejects both ends: -1
    // turns into 4294967295, which is not below 29.
    if (name != nullptr && static_cast<unsigned>(index) < static_cast<unsigned>(kScaleCount))
        copyText(name, kScales[index].name);
    return 1;
}

int GetScaleNumber(const char *scaleName) {
    // Tested here because the matcher reads the first character at once; GetScale and GetComments
    // rely on it for a null scaleName.
    if (scaleName == nullptr)
        return ZV_UNKNOWN_SCALE;
    // The first match wins, so lookup names have to stay distinct for a later row to be reachable.
    for (int i = 0; i < kScaleCount; ++i) {
        if (matchesLookupName(scaleName, kScales[i].lookupName))
            return i;
    }
    return ZV_UNKNOWN_SCALE;
}

int GetScale(int mask[12], const char *scaleName) {
    const int number = GetScaleNumber(scaleName);
    // A null mask is accepted and makes the call a plain name lookup.
    if (mask != nullptr) {
        // An unknown scale gets an empty note set, which also keeps 1000 from being used as an
        // index.
        const unsigned bits = number == ZV_UNKNOWN_SCALE ? 0u : kScales[number].notes;
        // The mask is the inverse of the table bits: a set bit writes 0. The notes {0, 3, 6, 9}
        // become 0 1 1 0 1 1 0 1 1 0 1 1.
        for (int k = 0; k < 12; ++k)
            mask[k] = (bits >> k) & 1u ? 0 : 1;
    }
    return number;
}

int GetComments(const char *scaleName, char *text) {
    // The lookup is done with scaleName before text is written, so the two may be the same buffer.
    const int number = GetScaleNumber(scaleName);
    if (text != nullptr)
        copyText(text, number == ZV_UNKNOWN_SCALE ? "Unknown scale" : kScales[number].comment);
    return number;
}

} // extern "C"
