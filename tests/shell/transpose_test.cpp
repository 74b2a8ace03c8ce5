// Transposing chords: the new root's block, the position nearest on the
// neck, the octave shift where the shape allows it, and the command line.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <set>

#include "data/chord.h"
#include "fingering_source.h"
#include "data/quor_doc.h"
#include "scratch_profile.h"
#include "sequence/transpose.h"
#include "settings/app_state.h"
#include "settings/sequence_defaults_store.h"
#include "shell/batch_commands.h"
#include "shell/quor_app.h"

namespace {

const char *const kRootNames[12] = {"C",  "C#\\Db", "D",  "D#\\Eb", "E",  "F",
                                    "F#\\Gb", "G", "G#\\Ab", "A", "A#\\Bb", "B"};

CChord chordOf(int root, const char *type, int position, int octaveShift = 0) {
    CChord chord;
    GetChord(root, type, &chord.voicing);
    chord.typeName = QString::fromLatin1(type);
    chord.rootName = QString::fromLatin1(kRootNames[root]);
    chord.position = position;
    chord.octaveShift = octaveShift;
    chord.patternLength = 8;
    return chord;
}

std::string fretsOf(const ChordPosition &p) {
    std::string out;
    for (int s = 0; s < 6; ++s)
        out += (p.frets[s] <= 24 ? std::to_string(p.frets[s]) : std::string("x")) + " ";
    return out;
}

int positionWithFrets(int root, const char *type, const std::string &frets, bool mustHave = true) {
    ChordVoicing block;
    GetChord(root, type, &block);
    for (int i = 0; i < GetAvailablePositions(&block); ++i) {
        if (fretsOf(block.positions[i]) == frets)
            return i;
    }
    if (!mustHave)
        return -1;
    ADD_FAILURE() << "no position " << frets;
    return 0;
}

std::set<int> toneSet(const CChord &chord) {
    unsigned char pitch[6] = {};
    GetAbsolutePitch(chord.voicing.positions[chord.position], pitch);
    std::set<int> tones;
    for (unsigned char p : pitch) {
        if (p != 0)
            tones.insert(p % 12);
    }
    return tones;
}

TEST(Transpose, ReadsStoredRootNames) {
    EXPECT_EQ(rootOfName(QStringLiteral("C")), 0);
    EXPECT_EQ(rootOfName(QStringLiteral("C#\\Db")), 1);
    EXPECT_EQ(rootOfName(QStringLiteral("C#")), 1);
    EXPECT_EQ(rootOfName(QStringLiteral("A#\\Bb")), 10);
    EXPECT_EQ(rootOfName(QStringLiteral("B")), 11);
    EXPECT_EQ(rootOfName(QStringLiteral("H")), -1);
    EXPECT_EQ(rootOfName(QString()), -1);
}

TEST(Transpose, TakesTheNewRootsBlockAndKeepsTheHand) {
    struct Case {
        int root;
        const char *type;
        const char *from; // frets of the old position
        int semitones;
        int newRoot;
        const char *to; // frets of the chosen position
    };
    const Case cases[] = {
        {0, "Major", "x 3 2 0 1 0 ", 2, 2, "x x 0 2 3 2 "},        // open C to open D
        {0, "Major", "8 10 10 9 8 8 ", 2, 2, "10 12 12 11 10 10 "}, // the E shape two frets up
        {2, "Major", "x x 0 2 3 2 ", -2, 0, "x 3 2 0 1 0 "},       // and back down
        {9, "Minor (m)", "x 0 2 2 1 0 ", 5, 2, "x x 0 2 3 1 "},      // Am up a fourth: Dm
        {11, "Major", "7 9 9 8 7 7 ", 1, 0, "8 10 10 9 8 8 "},      // over the octave: B to C
        {0, "Minor (m)", "x x 10 12 13 11 ", 1, 1, "x x 11 13 14 12 "}, // one fret up, the bass a half step
        {9, "Major", "5 7 7 6 5 5 ", 8, 5, "1 3 3 2 1 1 "},     // past the table: 12 frets the other way
        {3, "Minor (m)", "11 13 13 11 11 11 ", 1, 4, "12 14 14 12 12 12 "}, // the shape, though the table has it at the nut
        {5, "Major", "1 3 3 2 1 1 ", -1, 4, "0 2 2 1 0 0 "},           // down onto the nut: the block's open chord
        {0, "Minor 7th (m7)", "x 15 13 12 11 x ", 1, 1, "x 16 14 13 12 x "}, // not in the block: put in
        {4, "Major", "0 7 6 4 5 4 ", 1, 5, "1 3 3 2 1 1 "},            // no hand spans 1 8 7 5 6 5: nearest bass
        {7, "Major", "3 2 0 0 0 3 ", 5, 0, "x 3 2 0 1 0 "},         // open G to open C, the bass up a fourth
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.from);
        CChord chord = chordOf(c.root, c.type, positionWithFrets(c.root, c.type, c.from));
        ASSERT_TRUE(transposeChord(chord, c.semitones));
        EXPECT_EQ(chord.rootName, QString::fromLatin1(kRootNames[c.newRoot]));
        EXPECT_EQ(chord.typeName, QString::fromLatin1(c.type));
        // The new root's block; where it lacks the moved shape, that takes
        // the chosen record.
        ChordVoicing expected;
        std::memset(&expected, 0, sizeof expected);
        GetChord(c.newRoot, c.type, &expected);
        for (int i = 0; i < ZV_POSITIONS; ++i) {
            if (i != chord.position || positionWithFrets(c.newRoot, c.type, c.to, false) >= 0) {
                EXPECT_EQ(fretsOf(chord.voicing.positions[i]), fretsOf(expected.positions[i])) << "position " << i + 1;
            }
        }
        EXPECT_EQ(fretsOf(chord.voicing.positions[chord.position]), c.to);
    }
}

// A block of the tuning with the capo, as the chord panel would store it.
CChord chordIn(const voicing::Tuning &tuning, int capo, int root, const char *type, int position) {
    CChord chord = chordOf(root, type, position);
    std::memset(&chord.voicing, 0, sizeof chord.voicing);
    voicing::fingeringsFor(root, type, tuning, capo, &chord.voicing);
    return chord;
}

// Up and down by the same interval comes back to the very position, and
// twelve half steps up bring a moveable shape back to its frets: the hand
// does not drift along the neck.
TEST(Transpose, ComesBackToTheSamePosition) {
    struct Setting {
        const char *tuning;
        int capo;
        double roundTrips; // share of positions that come back
    };
    // Open chords do not always come back: the table's E voicings with the
    // open low E under a shape up the neck (0 7 9 9 8 7) have no twin in
    // other roots and come back as the open E, and in the engine's tunings
    // a chord has several open voicings of one bass. When this was written:
    // 98.6 % in standard tuning, 73 % in Drop D, 80 % in Open G. Moveable
    // shapes always come back.
    const Setting settings[] = {{"Standard", 0, 0.985}, {"Standard", 3, 0.985}, {"Drop D", 0, 0.7}, {"Open G", 2, 0.75}};
    // The engine's tunings search every block afresh: every ninth type.
    for (const Setting &setting : settings) {
        const voicing::Tuning tuning = *voicing::parseTuning(setting.tuning);
        int trips = 0, back = 0, moveable = 0, moveableBack = 0;
        const int typeStep = tuning.isStandard() ? 1 : 9;
        for (int type = 0; type < GetKnownChordTypes(); type += typeStep) {
            char name[50] = {};
            GetTypeName(type, name);
            for (int root = 0; root < 12; ++root) {
                const CChord start = chordIn(tuning, setting.capo, root, name, 0);
                for (int position = 0; position < GetAvailablePositions(&start.voicing); ++position) {
                    const std::string frets = fretsOf(start.voicing.positions[position]);
                    for (int semitones = 1; semitones <= 11; ++semitones) {
                        CChord c = chordIn(tuning, setting.capo, root, name, position);
                        ASSERT_TRUE(transposeChord(c, semitones, tuning, setting.capo));
                        // A finger on every pressed string (the table keeps a
                        // shape's fingers on its open strings at the nut).
                        const ChordPosition &there = c.voicing.positions[c.position];
                        for (int s = 0; s < 6; ++s) {
                            if (there.frets[s] >= 1 && there.frets[s] <= 24) {
                                ASSERT_TRUE(there.fingers[s] >= 1 && there.fingers[s] <= 4)
                                    << name << " root " << root << " +" << semitones << ": " << fretsOf(there);
                            }
                        }
                        ASSERT_TRUE(transposeChord(c, -semitones, tuning, setting.capo));
                        ++trips;
                        back += fretsOf(c.voicing.positions[c.position]) == frets ? 1 : 0;
                    }
                    if (frets.find("0 ") == 0 || frets.find(" 0 ") != std::string::npos)
                        continue; // open strings: not a moveable shape
                    CChord c = chordIn(tuning, setting.capo, root, name, position);
                    for (int step = 0; step < 12; ++step)
                        ASSERT_TRUE(transposeChord(c, 1, tuning, setting.capo));
                    ++moveable;
                    if (fretsOf(c.voicing.positions[c.position]) == frets)
                        ++moveableBack;
                    else
                        ADD_FAILURE() << setting.tuning << " capo " << setting.capo << " " << name << " root " << root
                                      << ": " << frets << "came back as " << fretsOf(c.voicing.positions[c.position]);
                }
            }
        }
        ASSERT_GT(trips, 0);
        EXPECT_GE(static_cast<double>(back) / trips, setting.roundTrips)
            << setting.tuning << " capo " << setting.capo << ": " << back << " of " << trips << " round trips";
        EXPECT_EQ(moveableBack, moveable) << setting.tuning << " capo " << setting.capo
                                          << ": moveable shapes after twelve half steps";
        std::printf("%s capo %d: %d of %d round trips, %d of %d moveable shapes after twelve half steps\n",
                    setting.tuning, setting.capo, back, trips, moveableBack, moveable);
    }
}

TEST(Transpose, SoundsTheSameChordMoved) {
    for (int root = 0; root < 12; ++root) {
        for (const char *type : {"Major", "Minor 7th (m7)", "Triad:Minor,1st revolution"}) {
            for (int semitones : {-11, -5, -1, 1, 2, 7, 11}) {
                CChord chord = chordOf(root, type, 0);
                std::set<int> moved;
                for (int t : toneSet(chord))
                    moved.insert((t + semitones + 12) % 12);
                ASSERT_TRUE(transposeChord(chord, semitones));
                EXPECT_EQ(toneSet(chord), moved) << type << " root " << root << " by " << semitones;
                EXPECT_EQ(rootOfName(chord.rootName), (root + semitones + 12) % 12);
            }
        }
    }
}

TEST(Transpose, KeepsTheOctaveShiftOnAMoveableShapeOnly) {
    // C Major position 1 is a moveable shape: the shift stays.
    CChord moveable = chordOf(0, "Major", 0, 1);
    ASSERT_NE(moveable.voicing.positions[0].moveable, 0);
    ASSERT_TRUE(transposeChord(moveable, 2));
    ASSERT_NE(moveable.voicing.positions[moveable.position].moveable, 0);
    EXPECT_EQ(moveable.octaveShift, 1);

    // The fixed E voicing of Minor 7th (m7) has no twin an octave up; its
    // nearest position in F is then a fixed one or a shape.
    CChord anyChord = chordOf(4, "Minor 7th (m7)", 0, 1);
    for (int semitones = 1; semitones <= 11; ++semitones) {
        CChord c = anyChord;
        ASSERT_TRUE(transposeChord(c, semitones));
        EXPECT_EQ(c.octaveShift, c.voicing.positions[c.position].moveable != 0 ? 1 : 0);
    }
}

TEST(Transpose, RefusesWhatItCannotMove) {
    CChord unknownRoot = chordOf(0, "Major", 0);
    unknownRoot.rootName = QStringLiteral("H");
    const QByteArray before = QByteArray(reinterpret_cast<const char *>(&unknownRoot.voicing), sizeof(ChordVoicing));
    EXPECT_FALSE(transposeChord(unknownRoot, 2));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(&unknownRoot.voicing), sizeof(ChordVoicing)), before);

    CChord unknownType = chordOf(0, "Major", 0);
    unknownType.typeName = QStringLiteral("Majestic");
    EXPECT_FALSE(transposeChord(unknownType, 2));
    EXPECT_EQ(unknownType.rootName, QStringLiteral("C"));

    CChord c = chordOf(0, "Major", 0);
    EXPECT_FALSE(transposeChord(c, 0));
    EXPECT_FALSE(transposeChord(c, 12));
    EXPECT_FALSE(transposeChord(c, -12));
    EXPECT_EQ(c.rootName, QStringLiteral("C"));
}

TEST(Transpose, TheSelectedChordOrTheWholeSequence) {
    AppState state;
    CQuorDoc doc(state.sequenceDefaults().values());
    for (int root : {0, 5, 7})
        doc.chords.push_back(std::make_unique<CChord>(chordOf(root, "Major", 0)));
    doc.chords.push_back(std::make_unique<CChord>(chordOf(9, "Major", 0)));
    doc.chords.back()->typeName = QStringLiteral("Not a type");
    doc.selected = 1;

    TransposeResult one = transposeSequence(doc, 2, true);
    EXPECT_EQ(one.transposed, 1);
    EXPECT_EQ(one.skipped, 0);
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(doc.chords[0]->rootName, QStringLiteral("C"));
    EXPECT_EQ(doc.chords[1]->rootName, QStringLiteral("G"));

    doc.setModified(false);
    TransposeResult all = transposeSequence(doc, -1, false);
    EXPECT_EQ(all.transposed, 3);
    EXPECT_EQ(all.skipped, 1);
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(doc.chords[0]->rootName, QStringLiteral("B"));
    EXPECT_EQ(doc.chords[1]->rootName, QStringLiteral("F#\\Gb"));
    EXPECT_EQ(doc.chords[2]->rootName, QStringLiteral("F#\\Gb"));
    EXPECT_EQ(doc.chords[3]->rootName, QStringLiteral("A"));

    doc.setModified(false);
    doc.selected = -1;
    EXPECT_EQ(transposeSequence(doc, 3, true).transposed, 0);
    EXPECT_FALSE(doc.isModified()) << "nothing selected, nothing changed";
}

TEST(TransposeCommandLine, ReadsItsArguments) {
    const CommandLine ok = parseCommandLine({"Quor", "--transpose", "-3", "in.cms", "out.cms"});
    EXPECT_EQ(ok.action, CommandLine::Action::Transpose);
    EXPECT_EQ(ok.semitones, -3);
    EXPECT_EQ(ok.files, QStringList{"in.cms"});
    EXPECT_EQ(ok.output, QStringLiteral("out.cms"));
    EXPECT_TRUE(ok.isBatch());
    for (const char *bad : {"0", "12", "-12", "two", ""})
        EXPECT_EQ(parseCommandLine({"Quor", "--transpose", bad, "in.cms", "out.cms"}).action,
                  CommandLine::Action::Error)
            << bad;
    EXPECT_EQ(parseCommandLine({"Quor", "--transpose", "2", "in.cms"}).action, CommandLine::Action::Error);
}

TEST(TransposeCommandLine, WritesTheTransposedSequence) {
    ScratchProfile profile; // the run reads the tuning in force from the profile
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString in = dir.filePath(QStringLiteral("in.cms"));
    const QString out = dir.filePath(QStringLiteral("out.cms"));
    {
        AppState state;
        CQuorDoc doc(state.sequenceDefaults().values());
        doc.chords.push_back(std::make_unique<CChord>(chordOf(0, "Major", 0)));
        doc.chords.push_back(std::make_unique<CChord>(chordOf(7, "7th (7)", 1)));
        doc.title = QStringLiteral("Whole tone up");
        ASSERT_TRUE(doc.save(in));
    }
    EXPECT_EQ(runBatchCommand(parseCommandLine({"Quor", "--transpose", "2", in, out})), 0);
    AppState state;
    CQuorDoc doc(state.sequenceDefaults().values());
    ASSERT_TRUE(doc.load(out));
    ASSERT_EQ(doc.chords.size(), 2u);
    EXPECT_EQ(doc.title, QStringLiteral("Whole tone up"));
    EXPECT_EQ(doc.chords[0]->rootName, QStringLiteral("D"));
    EXPECT_EQ(doc.chords[1]->rootName, QStringLiteral("A"));
    EXPECT_EQ(doc.chords[1]->typeName, QStringLiteral("7th (7)"));

    // A missing input and an unwritable output fail with a status.
    EXPECT_EQ(runBatchCommand(parseCommandLine({"Quor", "--transpose", "2", dir.filePath("none.cms"), out})), 1);
    EXPECT_EQ(runBatchCommand(parseCommandLine({"Quor", "--transpose", "2", in, dir.filePath("no/such/dir.cms")})),
              1);
}

// A termination signal while the run works: it ends within a second,
// not with success, and leaves neither the output nor a temporary file.
TEST(TransposeCommandLine, ATerminationSignalStopsItWithNothingWritten) {
    ScratchProfile profile;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString in = dir.filePath(QStringLiteral("in.cms"));
    const QString out = dir.filePath(QStringLiteral("out.cms"));
    {
        AppState state;
        CQuorDoc doc(state.sequenceDefaults().values());
        for (int i = 0; i < 20000; ++i)
            doc.chords.push_back(std::make_unique<CChord>(chordOf(i % 12, "Major", 0)));
        ASSERT_TRUE(doc.save(in));
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(runBatchCommand(parseCommandLine({"Quor", "--transpose", "5", in, out})));
    ::usleep(20 * 1000);
    ASSERT_EQ(::kill(child, SIGTERM), 0);
    QElapsedTimer sinceSignal;
    sinceSignal.start();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_LT(sinceSignal.elapsed(), 1000);
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run ended as if nothing had happened";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("in.cms")});
}

} // namespace
