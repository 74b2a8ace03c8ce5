// quor-chords: prints the fingerings of a chord as text diagrams.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <optional>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "chord_symbol.h"
#include "notes.h"
#include "chord_text.h"
#include "chordpanel/chord_diagram.h"
#include "widgets/image_export.h"
#include "fingering_source.h"
#include "fretboard/chord_namer.h"
#include "played_fingers.h"
#include "tuning.h"
#include "voicing_list.h"
#include "voicing_search.h"
#include "zv_chord.h"

namespace {

// Exit status for arguments that cannot be used. Status 1 is kept for a failed SVG write and for a
// search that finds no voicing.
constexpr int kUsageError = 2;

// The caller picks the stream: standard output when help was asked for, standard error after a
// mistake, so that piped output is not mixed with it.
void printUsage(FILE *to) {
    std::fputs("usage: quor-chords ROOT TYPE\n"
               "       quor-chords [--tuning TUNING] [--capo N] ROOT TYPE\n"
               "       quor-chords [--tuning TUNING] [--capo N] SYMBOL\n"
               "       quor-chords --all [--tuning TUNING] [--capo N] [--bass NOTE] ROOT TYPE\n"
               "       quor-chords --all [--tuning TUNING] [--capo N] SYMBOL\n"
               "       quor-chords --list\n"
               "       quor-chords --name FRETS\n"
               "       quor-chords --tuning TUNING --name FRETS\n"
               "       quor-chords --svg [--screen-colours] [--tuning TUNING] [--capo N] ROOT TYPE [POSITION]\n"
               "ROOT is a note name (C, C#, Db, ... B) or a number 0..11 (C = 0).\n"
               "TYPE is a chord type as --list shows it, in any letter case, e.g. \"Minor 7th (m7)\".\n"
               "SYMBOL is a chord symbol: Cm7, F#m7b5, Bb13, C6/9, Bb/D (the fingerings with D lowest).\n"
               "FRETS are six frets low E first, x for a muted string: x32010, or x,10,12,12,11,x.\n"
               "--name prints every chord the shape spells, best first.\n"
               "TUNING is a preset (Standard, \"Drop D\", \"Half step down\", \"Whole step down\", \"Drop C\",\n"
               "DADGAD, \"Open D\", \"Open E\", \"Open G\", \"Open C\") or six notes low string first,\n"
               "e.g. \"D2 A2 D3 G3 B3 E4\" (B0..E5). Other tunings than Standard get computed fingerings.\n"
               "--capo N (0..12): ROOT is the chord that sounds; the frets count from the capo.\n"
               "--all lists every playable voicing, the most playable first, one a line; --bass NOTE\n"
               "keeps those whose lowest note is NOTE (C/E: --bass E).\n"
               "--svg writes the diagram of POSITION (1..8, 1 by default) as an SVG image on standard\n"
               "output, on white paper unless --screen-colours.\n",
               to);
}

// Also used after an unknown type, then on standard error. GetTypeName is given no buffer size, so
// the 50 characters must hold the longest name and its terminator.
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
        // strcasecmp ignores case but nothing else: spaces and brackets must match the catalogue.
        if (strcasecmp(name, typeName) == 0)
            return name;
    }
    // An unmatched name goes back as it was typed; main can then quote it when the fingering
    // lookup refuses it.
    return typeName;
}

// The readings of a shape, best first, after a line with its frets and notes.
int nameShape(const char *frets, const voicing::Tuning &tuning) {
    const std::optional<chordnamer::Shape> shape = chordnamer::parseShape(frets);
    if (!shape) {
        std::fprintf(stderr,
                     "quor-chords: cannot read the frets \"%s\"; give six frets 0..24 low E first, x for a "
                     "muted string, e.g. x32010 or x,10,12,12,11,x\n",
                     frets);
        return kUsageError;
    }
    std::string notes;
    // The pitches use the open strings of the chosen tuning, so the same frets can give other
    // notes under --tuning. A 0 is a string that does not sound and is skipped.
    for (int pitch : chordnamer::shapePitches(*shape, tuning.open)) {
        if (pitch != 0)
            notes += std::string(notes.empty() ? "" : " ") + quorchords::noteName(pitch % 12);
    }
    std::printf("%s: %s\n", chordnamer::shapeText(*shape).c_str(), notes.empty() ? "no note" : notes.c_str());
    const chordnamer::ChordNamer namer;
    const std::vector<chordnamer::Reading> readings = namer.name(*shape, tuning.open);
    // A shape that was understood but spells no chord is still an answer, so the exit status stays
    // 0.
    if (readings.empty())
        std::printf("No chord reading: it takes two different notes or more.\n");
    for (const chordnamer::Reading &r : readings)
        std::printf("%s\n", namer.readingLine(r, chordnamer::sharpNoteNames()).c_str());
    return 0;
}

// The diagram as the chord panel draws it, with the barre and the fingers.
int writeSvg(int argc, char **argv, const ChordVoicing &block, int root, const char *typeName, int position,
             const voicing::Tuning &tuning, int capo, bool screenColours) {
    // Qt reads the platform when the application object is constructed, so this has to come first.
    // The offscreen platform needs no display; a value the user has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Built only on this path, so the text output runs without a Qt application.
    QGuiApplication app(argc, argv);
    ChordDiagramInput input;
    // position counts from 1. main has already compared it with the number of available positions,
    // which keeps this index inside the block.
    input.position = block.positions[position - 1];
    input.showFingering = 1;
    input.showBarre = 1;
    input.capo = capo;
    // In standard tuning the names are left as they are in a new input. Otherwise they are written
    // without the octave, with accidentals chosen by the key of the lowest string.
    if (!tuning.isStandard()) {
        for (std::size_t s = 0; s < 6; ++s)
            input.stringNames[s] = QString::fromLatin1(
                music::noteName(tuning.open[s] % 12, music::keyAccidentals(tuning.open[0], false)));
    }
    const QString title = QString::fromStdString(music::spelledRoot(root, typeName).text()) + QLatin1Char(' ') +
                          QString::fromStdString(catalogueName(typeName)) + QStringLiteral(", position %1").arg(position);
    const QByteArray svg = pictureSvg(chordDiagramPicture(input, screenColours, title));
    // Output is buffered, so a full disk may show up only at the flush. Both the count written and
    // the flush are checked, and the flush runs even after a short write.
    const bool written = std::fwrite(svg.constData(), 1, static_cast<std::size_t>(svg.size()), stdout) ==
                         static_cast<std::size_t>(svg.size());
    if (std::fflush(stdout) != 0 || !written) {
        std::fprintf(stderr, "quor-chords: cannot write the SVG to standard output\n");
        return 1;
    }
    return 0;
}

// One line per voicing: its number, frets, fingers and notes.
std::string voicingLine(int number, const ChordPosition &p, const voicing::Tuning &tuning, int capo) {
    // Fingers and pitches are worked out as in diagramText, so a voicing reads the same in the
    // list and in a diagram.
    const std::array<std::uint8_t, 6> played = voicing::playedFingers(p);
    unsigned char pitch[6] = {};
    voicing::soundingPitches(p, tuning, capo, pitch);
    std::string frets, fingers, notes;
    for (int s = 0; s < 6; ++s) {
        const bool muted = p.frets[s] > 24;
        frets += (s ? " " : "") + (muted ? std::string("x") : std::to_string(p.frets[s]));
        fingers += (s ? " " : "") + (played[s] >= 1 && played[s] <= 4 ? std::to_string(played[s]) : std::string("-"));
        // Muted strings add no note, so this column can have fewer entries than the frets and
        // fingers, which always have six.
        if (!muted)
            notes += std::string(notes.empty() ? "" : " ") + quorchords::noteName(pitch[s]);
    }
    char line[160];
    // Six two-digit frets with their spaces take 17 characters and six fingers 11, so both fit
    // their padded columns of 20 and 12. snprintf would cut a longer line instead of writing past
    // the buffer.
    std::snprintf(line, sizeof line, "%4d  %-20s fingers %-12s %s", number, frets.c_str(), fingers.c_str(), notes.c_str());
    return line;
}

// "Eb" as the user wrote it, the letter in upper case.
std::string noteAsWritten(const char *text) {
    // Only the first letter changes: "eb" becomes "Eb". The cast to unsigned char matters because
    // toupper is undefined for negative values other than EOF.
    std::string out = text;
    if (!out.empty())
        out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

} // namespace

// Works in stages: collect the options, settle which chord is meant, fetch its fingerings, then
// print an SVG, the list of voicings or the diagrams. Arguments that are refused return before
// anything is written to standard output.
int main(int argc, char **argv) {
    // --list and --help count only as the sole argument. Next to others they land in args and are
    // read as part of a chord.
    if (argc == 2 && (std::strcmp(argv[1], "--list") == 0)) {
        listTypes(stdout);
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        printUsage(stdout);
        return 0;
    }

    voicing::Tuning tuning = voicing::standardTuning();
    int capo = 0;
    bool capoGiven = false;
    bool svg = false;
    bool screenColours = false;
    bool all = false;
    const char *bassText = nullptr;
    // What is not recognised as an option, in the order given. This includes --name with its
    // frets, misspelled options, and an option that lacks its value because it came last.
    std::vector<const char *> args;
    // Options may stand before, between or after the chord's own words, and when one is repeated
    // the last value wins.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--svg") == 0) {
            svg = true;
        } else if (std::strcmp(argv[i], "--screen-colours") == 0) {
            screenColours = true;
        } else if (std::strcmp(argv[i], "--tuning") == 0 && i + 1 < argc) {
            const std::optional<voicing::Tuning> t = voicing::parseTuning(argv[++i]);
            if (!t) {
                std::fprintf(stderr,
                             "quor-chords: unknown tuning \"%s\"; give a preset name or six notes B0..E5 low "
                             "string first, e.g. \"D2 A2 D3 G3 B3 E4\"\n",
                             argv[i]);
                return kUsageError;
            }
            tuning = *t;
        } else if (std::strcmp(argv[i], "--capo") == 0 && i + 1 < argc) {
            const std::string text = argv[++i];
            // At most two digits, so stoi cannot throw and signs are refused. Other text becomes
            // -1 and fails the range check below with the same message as a number that is too
            // high.
            const bool digits = !text.empty() && text.size() <= 2 &&
                                text.find_first_not_of("0123456789") == std::string::npos;
            capo = digits ? std::stoi(text) : -1;
            if (capo < 0 || capo > voicing::kMaxCapo) {
                std::fprintf(stderr, "quor-chords: the capo goes on a fret 0..12, not \"%s\"\n", argv[i]);
                return kUsageError;
            }
            capoGiven = true;
        } else if (std::strcmp(argv[i], "--all") == 0) {
            all = true;
        } else if (std::strcmp(argv[i], "--bass") == 0 && i + 1 < argc) {
            bassText = argv[++i];
        } else {
            args.push_back(argv[i]);
        }
    }
    std::optional<int> bass;
    // Checked after the loop, so --bass may come before --all on the command line. parseNoteName
    // is used instead of parseRoot because a bass must be a note name, not a number.
    if (bassText != nullptr) {
        bass = quorchords::parseNoteName(bassText);
        if (!bass) {
            std::fprintf(stderr,
                         "quor-chords: unknown bass note \"%s\"; use C, C#, Db, D, D#, Eb, E, F, F#, Gb, G, G#, "
                         "Ab, A, A#, Bb or B\n",
                         bassText);
            return kUsageError;
        }
        if (!all) {
            std::fprintf(stderr, "quor-chords: --bass picks among every voicing; it goes with --all\n");
            return kUsageError;
        }
    }

    if (args.size() == 2 && std::strcmp(args[0], "--name") == 0) {
        if (all) {
            std::fprintf(stderr, "quor-chords: --all lists the voicings of a chord; it takes no --name\n");
            return kUsageError;
        }
        // The flag is needed beside the value: --capo 0 leaves capo at its default but still does
        // not go with --name.
        if (capoGiven) {
            std::fprintf(stderr, "quor-chords: --name reads frets from the nut; it takes no --capo\n");
            return kUsageError;
        }
        return nameShape(args[1], tuning);
    }
    int position = 1;
    // With --svg a third word is the position. Without it three words fall through to the usage
    // text.
    if (svg && args.size() == 3) {
        const std::string text = args[2];
        // 0 marks anything but a single digit 1..8. Whether this chord has that many positions can
        // be told only once its fingerings are fetched.
        position = text.size() == 1 && text[0] >= '1' && text[0] <= '8' ? text[0] - '0' : 0;
        if (position == 0) {
            std::fprintf(stderr, "quor-chords: the position is 1..8, not \"%s\"\n", args[2]);
            return kUsageError;
        }
        // With the position gone, the ROOT and TYPE that remain are handled like any other pair
        // below.
        args.pop_back();
    }
    if (screenColours && !svg) {
        printUsage(stderr);
        return kUsageError;
    }
    std::optional<int> root;
    std::string typeName;
    int slashBass = -1; // a slash chord's bass
    // One word is a chord symbol, two are ROOT and TYPE, which is why a type name with spaces must
    // be quoted in the shell.
    if (args.size() == 1) {
        const music::SymbolReading reading = music::readChordSymbol(args[0]);
        if (!reading.symbol) {
            std::fprintf(stderr, "quor-chords: %s\n", reading.refusal.reason.c_str());
            return kUsageError;
        }
        const music::ChordSymbol &symbol = *reading.symbol;
        // "No chord" is a valid symbol with nothing to draw, so it ends with success.
        if (symbol.noChord) {
            std::printf("N.C.: no chord\n");
            return 0;
        }
        // The symbol could be read, but the lookup works by catalogue type, so it stops here with
        // a message of its own instead of the list of types.
        if (!symbol.inCatalogue) {
            std::fprintf(stderr, "quor-chords: %s is not in the chord catalogue; it has no fingerings\n",
                         music::chordSymbol(symbol).c_str());
            return kUsageError;
        }
        root = symbol.root;
        typeName = symbol.type;
        // Without a slash bass the value stays -1, which the code below takes as no wish about the
        // lowest note.
        if (symbol.hasSlashBass())
            slashBass = symbol.bass;
    } else if (args.size() == 2) {
        root = quorchords::parseRoot(args[0]);
        if (!root) {
            std::fprintf(stderr,
                         "quor-chords: unknown root \"%s\"; use C, C#, Db, D, D#, Eb, E, F, F#, Gb, G, G#, Ab, "
                         "A, A#, Bb, B or a number 0..11\n",
                         args[0]);
            return kUsageError;
        }
        // The catalogue's spelling replaces the user's, so the lookup and the headings do not
        // depend on letter case.
        typeName = catalogueName(args[1]);
    } else {
        printUsage(stderr);
        return kUsageError;
    }

    ChordVoicing block;
    // Clears the whole block, so positions that are not filled in hold zeros instead of stray
    // memory. This works only while ChordVoicing stays plain data.
    std::memset(&block, 0, sizeof block);
    if (voicing::fingeringsFor(*root, typeName.c_str(), tuning, capo, &block) == 0) {
        std::fprintf(stderr, "quor-chords: unknown chord type \"%s\"; the types are:\n", typeName.c_str());
        listTypes(stderr);
        return kUsageError;
    }

    char alchemy[40];
    GetAlchemy(typeName.c_str(), alchemy);
    const int count = GetAvailablePositions(&block);
    if (svg) {
        // A chord without fingerings ends here too, since position is at least 1 and count is then
        // 0.
        if (position > count) {
            std::fprintf(stderr, "quor-chords: %s %s has %d position(s), not %d\n",
                         music::spelledRoot(*root, typeName).text().c_str(),
                         typeName.c_str(), count, position);
            return kUsageError;
        }
        // Leaves before the headings are printed, so standard output holds nothing but the image.
        return writeSvg(argc, argv, block, *root, typeName.c_str(), position, tuning, capo, screenColours);
    }
    const std::string rootName = music::spelledRoot(*root, typeName).text();
    std::printf("%s %s: %s\n", rootName.c_str(), typeName.c_str(), alchemy);
    if (!tuning.isStandard())
        std::printf("Tuning %s (%s)\n", tuning.displayName().c_str(), tuning.spelledNotesText().c_str());
    // ROOT is the chord that sounds; the shape is what the hand plays above the capo. A sounding
    // Eb (3) with the capo on fret 3 is played as a C shape (0).
    if (capo > 0)
        std::printf("%s shape, capo %d\n", music::spelledRoot(voicing::shapeRoot(*root, capo), typeName).text().c_str(),
                    capo);
    if (all) {
        voicing::VoicingFilter filter;
        // A slash chord's bass, or the one --bass names.
        filter.bass = bass ? bass : (slashBass >= 0 ? std::optional<int>(slashBass) : std::nullopt);
        const std::vector<ChordPosition> list = voicing::listVoicings(*root, typeName.c_str(), tuning, capo, filter);
        // A bass from --bass is named as the user typed it, one from a slash chord by its sharp
        // name.
        const std::string bassName =
            filter.bass ? (bassText != nullptr ? noteAsWritten(bassText) : std::string(music::sharpName(*filter.bass))) : "";
        if (list.empty()) {
            // The capo uses up part of a 24-fret neck: with it on fret 12 only 12 frets remain to
            // count, so the smaller limit is the one reported.
            const int lastFret = std::min(voicing::kHighestFret, 24 - capo);
            const std::string chord = rootName + " " + typeName;
            std::printf("%s\n", voicing::noVoicingText(chord, bassName, 0, lastFret).c_str());
            // The request was valid but nothing matched; status 1 lets a script tell this from a
            // usage error.
            return 1;
        }
        std::printf("%zu voicings, the most playable first%s\n", list.size(),
                    filter.bass ? (", " + bassName + " in the bass").c_str() : "");
        for (std::size_t i = 0; i < list.size(); ++i)
            std::printf("%s\n", voicingLine(static_cast<int>(i + 1), list[i], tuning, capo).c_str());
        return 0;
    }
    if (count == 0)
        std::printf("No fingering is known for this chord.\n");
    // A slash chord: the fingerings whose lowest sounding note is its bass.
    std::vector<int> shown;
    // Indexes are kept rather than positions, so a diagram keeps its number when others are left
    // out: indexes 2 and 5 of 8 print as "Position 3 of 8" and "Position 6 of 8".
    for (int i = 0; i < count; ++i) {
        if (slashBass < 0 || voicing::bassOf(block.positions[i], tuning, capo) == slashBass)
            shown.push_back(i);
    }
    if (slashBass >= 0) {
        // The bass name is cut out after the last slash, since the type can contain one as well:
        // in C6/9/E that gives E, where the first slash would give 9/E.
        const std::string symbol = music::chordSymbol(*root, typeName, slashBass);
        // When no fingering has the wanted bass, the message says so and every one is shown
        // instead of none.
        if (shown.empty()) {
            std::printf("No fingering of %s %s has %s lowest; all of them follow.\n", rootName.c_str(),
                        typeName.c_str(), symbol.substr(symbol.rfind('/') + 1).c_str());
            for (int i = 0; i < count; ++i)
                shown.push_back(i);
        } else
            std::printf("%s: the fingerings with %s lowest\n", symbol.c_str(),
                        symbol.substr(symbol.rfind('/') + 1).c_str());
    }
    // The newline in front sets each diagram off from the text before it; diagramText ends its own
    // last line.
    for (int i : shown)
        std::printf("\n%s", quorchords::diagramText(block.positions[i], *root, i + 1, count, tuning, capo,
                                                     typeName.c_str())
                                .c_str());
    return 0;
}
