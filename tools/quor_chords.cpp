// quor-chords: prints the fingerings of a chord as text diagrams.
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <optional>
#include <string>
#include <vector>

#include "chord_text.h"
#include "fretboard/chord_namer.h"
#include "zv_chord.h"

namespace {

constexpr int kUsageError = 2;

void printUsage(FILE *to) {
    std::fputs("usage: quor-chords ROOT TYPE\n"
               "       quor-chords --list\n"
               "       quor-chords --name FRETS\n"
               "ROOT is a note name (C, C#, Db, ... B) or a number 0..11 (C = 0).\n"
               "TYPE is a chord type as --list shows it, in any letter case, e.g. \"Minor 7th (m7)\".\n"
               "FRETS are six frets low E first, x for a muted string: x32010, or x,10,12,12,11,x.\n"
               "--name prints every chord the shape spells, best first.\n",
               to);
}

void listTypes(FILE *to) {
    char name[50];
    for (int i = 0; i < GetKnownChordTypes(); ++i) {
        GetTypeName(i, name);
        std::fprintf(to, "%s\n", name);
    }
}

// The catalogue's own spelling of a type the user wrote in any case.
std::string catalogueName(const char *typeName) {
    char name[50];
    for (int i = 0; i < GetKnownChordTypes(); ++i) {
        GetTypeName(i, name);
        if (strcasecmp(name, typeName) == 0)
            return name;
    }
    return typeName;
}

// The readings of a shape, best first, after a line with its frets and notes.
int nameShape(const char *frets) {
    const std::optional<chordnamer::Shape> shape = chordnamer::parseShape(frets);
    if (!shape) {
        std::fprintf(stderr,
                     "quor-chords: cannot read the frets \"%s\"; give six frets 0..24 low E first, x for a "
                     "muted string, e.g. x32010 or x,10,12,12,11,x\n",
                     frets);
        return kUsageError;
    }
    std::string notes;
    for (int pitch : chordnamer::shapePitches(*shape)) {
        if (pitch != 0)
            notes += std::string(notes.empty() ? "" : " ") + quorchords::noteName(pitch % 12);
    }
    std::printf("%s: %s\n", chordnamer::shapeText(*shape).c_str(), notes.empty() ? "no note" : notes.c_str());
    const chordnamer::ChordNamer namer;
    const std::vector<chordnamer::Reading> readings = namer.name(*shape);
    if (readings.empty())
        std::printf("No chord reading: it takes two different notes or more.\n");
    for (const chordnamer::Reading &r : readings)
        std::printf("%s\n", namer.readingLine(r, chordnamer::sharpNoteNames()).c_str());
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--list") == 0)) {
        listTypes(stdout);
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        printUsage(stdout);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--name") == 0)
        return nameShape(argv[2]);
    if (argc != 3) {
        printUsage(stderr);
        return kUsageError;
    }

    const auto root = quorchords::parseRoot(argv[1]);
    if (!root) {
        std::fprintf(stderr,
                     "quor-chords: unknown root \"%s\"; use C, C#, Db, D, D#, Eb, E, F, F#, Gb, G, G#, Ab, "
                     "A, A#, Bb, B or a number 0..11\n",
                     argv[1]);
        return kUsageError;
    }

    ChordVoicing block;
    std::memset(&block, 0, sizeof block);
    if (GetChord(*root, argv[2], &block) == 0) {
        std::fprintf(stderr, "quor-chords: unknown chord type \"%s\"; the types are:\n", argv[2]);
        listTypes(stderr);
        return kUsageError;
    }

    char alchemy[40];
    GetAlchemy(argv[2], alchemy);
    const int count = GetAvailablePositions(&block);
    std::printf("%s %s: %s\n", quorchords::noteName(*root), catalogueName(argv[2]).c_str(), alchemy);
    if (count == 0)
        std::printf("No fingering is known for this chord.\n");
    for (int i = 0; i < count; ++i)
        std::printf("\n%s", quorchords::diagramText(block.positions[i], *root, i + 1, count).c_str());
    return 0;
}
