// Writes a small chord sequence with the program's own writer, for the
// package test's export and for the screenshots: make_sample_sequence OUT.cms
#include <cstdio>
#include <memory>

#include "data/quor_doc.h"
#include "data/strum_pattern.h"
#include "zv_chord.h"

namespace {

// The root is held twice because the lookup takes the number and the document stores the name, so
// the two must agree, as 2 and "D" do. The position picks one fingering of the chord: the last two
// entries are the same A minor at 0 and 1.
struct SampleChord {
    int root;
    const char *rootName;
    const char *type;
    int position;
};

// A ii-V-I in C, then in its relative minor.
constexpr SampleChord kChords[] = {
    {2, "D", "Minor 7th (m7)", 0},
    {7, "G", "7th (7)", 0},
    {0, "C", "Major 7th (maj7)", 0},
    {5, "F", "Major 7th (maj7)", 0},
    {11, "B", "Minor 7th b5th (m7b5)", 0},
    {4, "E", "7th (7)", 0},
    {9, "A", "Minor (m)", 0},
    {9, "A", "Minor (m)", 1},
};

} // namespace

int main(int argc, char **argv) {
    // Exit code 2 marks wrong usage; 1 marks a failed chord lookup or save.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_sequence OUT.cms\n");
        return 2;
    }
    const SequenceSettings defaults;
    CQuorDoc doc(defaults);
    doc.OnNewDocument();
    doc.title = QStringLiteral("Autumn in C");
    doc.subtitle = QStringLiteral("ii-V-I, then to the relative minor");
    doc.author = QStringLiteral("Quor");
    for (const SampleChord &sample : kChords) {
        auto chord = std::make_unique<CChord>();
        // The lookup fills the chord's voicing in place and returns 0 on failure. Returning here
        // comes before save(), so no file is written from an incomplete list.
        if (GetChord(sample.root, sample.type, &chord->voicing) == 0) {
            std::fprintf(stderr, "make_sample_sequence: no chord %s %s\n", sample.rootName, sample.type);
            return 1;
        }
        chord->typeName = QString::fromLatin1(sample.type);
        chord->rootName = QString::fromLatin1(sample.rootName);
        chord->patternLength = 32;
        chord->pattern = firstRunStrumGrid();
        chord->position = sample.position;
        // Ownership passes to the document, so chord is null after this line.
        doc.chords.push_back(std::move(chord));
    }
    doc.selected = 0;
    const FileResult result = doc.save(QString::fromLocal8Bit(argv[1]));
    if (!result.ok) {
        std::fprintf(stderr, "make_sample_sequence: %s\n", qPrintable(result.message));
        return 1;
    }
    return 0;
}
