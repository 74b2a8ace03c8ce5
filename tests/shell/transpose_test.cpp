// Transposing chords: the new root's block, the position nearest on the
// neck, the octave shift where the shape allows it, and the command line.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstring>
#include <set>

#include "data/chord.h"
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

int positionWithFrets(int root, const char *type, const std::string &frets) {
    ChordVoicing block;
    GetChord(root, type, &block);
    for (int i = 0; i < GetAvailablePositions(&block); ++i) {
        if (fretsOf(block.positions[i]) == frets)
            return i;
    }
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

TEST(Transpose, TakesTheNewRootsBlockAndThePositionNearestOnTheNeck) {
    struct Case {
        int root;
        const char *type;
        const char *from; // frets of the old position
        int semitones;
        int newRoot;
        const char *to; // frets of the chosen position
    };
    const Case cases[] = {
        {0, "Major", "x 3 2 0 1 0 ", 2, 2, "x x 0 2 3 2 "},   // open C to open D
        {0, "Major", "8 10 10 9 8 8 ", 2, 2, "10 9 7 7 7 10 "}, // from fret 8 to fret 7, not 10
        {2, "Major", "x x 0 2 3 2 ", -2, 0, "x 3 2 0 1 0 "},  // and back down
        {9, "Minor (m)", "x 0 2 2 1 0 ", 5, 2, "x x 0 2 3 1 "}, // Am up a fourth: Dm
        {11, "Major", "7 9 9 8 7 7 ", 1, 0, "8 10 10 9 8 8 "}, // over the octave: B to C
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.from);
        CChord chord = chordOf(c.root, c.type, positionWithFrets(c.root, c.type, c.from));
        ASSERT_TRUE(transposeChord(chord, c.semitones));
        EXPECT_EQ(chord.rootName, QString::fromLatin1(kRootNames[c.newRoot]));
        EXPECT_EQ(chord.typeName, QString::fromLatin1(c.type));
        ChordVoicing expected;
        std::memset(&expected, 0, sizeof expected);
        GetChord(c.newRoot, c.type, &expected);
        for (int i = 0; i < ZV_POSITIONS; ++i)
            EXPECT_EQ(fretsOf(chord.voicing.positions[i]), fretsOf(expected.positions[i])) << "position " << i + 1;
        EXPECT_EQ(fretsOf(chord.voicing.positions[chord.position]), c.to);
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

} // namespace
