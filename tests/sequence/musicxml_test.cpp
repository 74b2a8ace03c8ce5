// MusicXML out and back: every catalogue type with its diagram survives our
// own reader, the schema and a real notation program; bad files are refused
// with the place named and nothing changed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include <set>

#include <sys/stat.h>

#include "data/chord.h"
#include "data/quor_doc.h"
#include "fingering_source.h"
#include "played_fingers.h"
#include "qt_test_app.h"
#include "sequence/musicxml_export.h"
#include "sequence/musicxml_import.h"
#include "sequence/musicxml_kinds.h"
#include "sequence/mxl_container.h"
#include "sequence/sequence_export_dialog.h"
#include "sequence/transpose.h"
#include "settings/current_chord_store.h"

namespace {

// Initialised during static initialisation, before gtest runs the tests here. QApplication is the
// type asked for because the dialog export works with QWidget parents, which a core application
// cannot serve.
const auto &kApp = testAppEnvironment<QApplication>();

// GetTypeName writes into the caller's buffer, so a catalogue name has to fit in 39 characters and
// the terminator. Latin-1 is also what fillEveryType uses to turn the name back into bytes for the
// fingering lookup, so the two conversions must stay the same.
QString typeName(int index) {
    char name[40] = {};
    GetTypeName(index, name);
    return QString::fromLatin1(name);
}

// One chord of every catalogue type, the roots going round the circle of
// fourths, the positions cycling through the first three and every fourth
// moveable chord an octave up, as the chord panel takes them.
void fillEveryType(CQuorDoc &doc, const voicing::Tuning &tuning = voicing::standardTuning(), int capo = 0) {
    doc.title = QStringLiteral("Every type");
    // The ampersand must be escaped on writing and restored on reading, so comparing the subtitle
    // after a round trip checks that as well.
    doc.subtitle = QStringLiteral("46 chords & their diagrams");
    doc.author = QStringLiteral("A. Player");
    doc.settings.speed = 15;
    for (int i = 0; i < GetKnownChordTypes(); ++i) {
        auto chord = std::make_unique<CChord>();
        // Five has no common factor with 12, so the roots run 0, 5, 10, 3, 8, 1 and so on through
        // all twelve before type 12 starts again at 0.
        const int root = (i * 5) % 12;
        chord->rootName = CurrentChordStore::rootNames().at(root);
        chord->typeName = typeName(i);
        // The voicing has to be filled first: the count of positions, the choice of one and the
        // octave test below all read from it.
        voicing::fingeringsFor(root, chord->typeName.toLatin1().constData(), tuning, capo, &chord->voicing);
        const int available = GetAvailablePositions(&chord->voicing);
        // With two positions available, type 5 takes 5 % 2 = 1; with three or more it takes 5 % 3
        // = 2. The test for zero keeps the modulo from dividing by zero when no position is found,
        // and index 0 is then used.
        chord->position = available > 0 ? i % std::min(3, available) : 0;
        const ChordPosition &p = chord->voicing.positions[chord->position];
        // The shift adds 12 frets, so a chord qualifies only up to fret 12: 12 + 12 = 24 is the
        // last value that fretsText still prints as a fret and not as a mute.
        chord->octaveShift = p.moveable != 0 && i % 4 == 0 && GetHigestFret(p) <= 12 ? 1 : 0;
        // Lengths run 8, 16, 24 up to 56 and start again at 8 with type 7, so neighbouring chords
        // differ and a length given to the wrong chord shows up in the round trip.
        chord->patternLength = 8 + (i % 7) * 8;
        chord->pattern = firstRunStrumGrid();
        doc.chords.push_back(std::move(chord));
    }
}

// Indexes without a check, so position must be a valid index into the voicing. The reference
// points into the chord and must not outlive it.
const ChordPosition &shown(const CChord &chord) { return chord.voicing.positions[chord.position]; }

// A stored fret above 24 stands for a string that is not played. The test looks at the stored
// value before the shift, so a mute stays "x" an octave up. The frets 1 3 3 2 1 1 with shift 12
// give "13 15 15 14 13 13 "; the trailing space is part of the result, and the expected strings in
// the tests include it.
std::string fretsText(const ChordPosition &p, int shift) {
    std::string text;
    for (int s = 0; s < 6; ++s)
        text += p.frets[s] > 24 ? "x " : std::to_string(p.frets[s] + shift) + " ";
    return text;
}

// What a chord is to a player: root, type and the frets sounded.
std::string describe(const CChord &chord) {
    // The root goes in as a number, so two spellings of one root compare equal. The octave shift
    // is folded into the frets, so the text is the same whether a chord holds the shift in
    // octaveShift or in higher fret numbers. Fingers are not part of the text; tests that care
    // compare them separately.
    return std::to_string(rootOfName(chord.rootName)) + " " + chord.typeName.toStdString() + " | " +
           fretsText(shown(chord), chord.octaveShift != 0 ? 12 : 0);
}

// gtest builds a new fixture for every test, so each test has its own temporary folder and may
// reuse file names freely. The folder is deleted with the fixture.
class MusicXmlTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    void writeText(const QString &name, const QByteArray &bytes) const {
        QFile file(path(name));
        // A fatal assertion leaves only this helper, not the test that called it: the test goes on
        // and later fails on the missing file. The file is flushed and closed when the object goes
        // out of scope.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A file that cannot be opened gives empty bytes, the same as an empty file, so callers must
    // check for content they expect and not merely for the absence of an error.
    QByteArray read(const QString &name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    SequenceSettings m_defaults;
    QTemporaryDir m_dir;
};

TEST(ChordSymbols, EveryTypeIsWrittenWithTheNotesOfItsFormula) {
    for (int i = 0; i < GetKnownChordTypes(); ++i) {
        // The type goes through a full circle: catalogue index to MusicXML kind and degrees, those
        // to a set of intervals, and the intervals back to catalogue types. The first comparison
        // proves the symbol says the right notes, the second that the importer could find the type
        // again from them.
        const HarmonySymbol symbol = harmonySymbolOf(i);
        const auto intervals = harmonyIntervals(symbol.kind, symbol.degrees);
        ASSERT_TRUE(intervals.has_value()) << typeName(i).toStdString();
        EXPECT_EQ(*intervals, catalogueIntervals(i)) << typeName(i).toStdString();
        const std::vector<int> back = typesWithIntervals(*intervals, symbol.bassInterval);
        // Membership is enough here, because the lookup returns a list and types with the same
        // notes may share it. The next test is stricter and looks at which type comes first.
        EXPECT_NE(std::find(back.begin(), back.end(), i), back.end()) << typeName(i).toStdString();
    }
}

TEST(ChordSymbols, KindsAndDegreesOfOtherProgramsFindTheirType) {
    // The same notes spelt another way, as other programs write them.
    const struct {
        std::string_view kind;
        // A degree is its number, its alteration in semitones and the operation. {5, 1, "alter"}
        // raises the fifth of the dominant ninth from 7 to 8 semitones, and {9, 0, "add"} puts a
        // plain ninth on top of a dominant seventh.
        std::vector<HarmonyDegree> degrees;
        const char *type;
    } cases[] = {
        {"dominant-ninth", {{5, 1, "alter"}}, "9th augmented (9+)"},
        {"dominant", {{9, 0, "add"}}, "9th (9)"},
        {"suspended-fourth", {{7, 0, "add"}}, "7th sus. 4th (7sus4)"},
        {"major", {{6, 0, "add"}, {9, 0, "add"}}, "6th add 9th (6/9)"},
        {"minor-seventh", {{5, -1, "alter"}}, "Minor 7th b5th (m7b5)"},
        {"dominant-13th", {{9, -1, "alter"}}, "13th b9th (13b9)"},
    };
    for (const auto &c : cases) {
        const auto intervals = harmonyIntervals(c.kind, c.degrees);
        ASSERT_TRUE(intervals.has_value()) << c.kind;
        // These symbols name no bass note, hence -1 in place of a bass interval. The front of the
        // list is compared, so the order in which typesWithIntervals ranks types with equal notes
        // matters to this test.
        const std::vector<int> types = typesWithIntervals(*intervals, -1);
        ASSERT_FALSE(types.empty()) << c.kind;
        EXPECT_EQ(typeName(types.front()), QLatin1String(c.type)) << c.kind;
    }
    // An unknown kind gives no intervals at all, not a guess at a near one.
    EXPECT_FALSE(harmonyIntervals("Neapolitan", {}).has_value());
    // The first subtraction takes the third out of the triad, so the second has nothing left to
    // remove and the whole symbol is rejected.
    EXPECT_FALSE(harmonyIntervals("major", {{3, 0, "subtract"}, {3, 0, "subtract"}}).has_value());
}

// Our own file read back: every chord, the texts and the speed return.
TEST_F(MusicXmlTest, EveryTypeComesBackWithItsFingering) {
    // The suffix selects the container: the same content is written once as plain XML and once as
    // a zipped archive. Both note options write to the same path, so the second export of each
    // also replaces an existing file.
    for (const QString &name : {QStringLiteral("every.musicxml"), QStringLiteral("every.mxl")}) {
        for (const MusicXmlNotes notes : {MusicXmlNotes::Rests, MusicXmlNotes::Played}) {
            SCOPED_TRACE(name.toStdString());
            CQuorDoc doc(m_defaults);
            fillEveryType(doc);
            MusicXmlOptions options;
            options.notes = notes;
            // Measures follow the pattern length here, and the loop at the end checks that each
            // chord's length is recovered.
            options.measures = MusicXmlMeasures::PatternLength;
            ASSERT_TRUE(exportSequenceMusicXml(doc, path(name), options));
            CQuorDoc back(m_defaults);
            QStringList notices;
            const FileResult read = importMusicXmlFile(path(name), back, notices);
            ASSERT_TRUE(read) << read.message.toStdString();
            // Success alone is not enough: a notice would mean that the reader dropped or changed
            // something in a file we wrote ourselves.
            EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(back.title, doc.title);
            EXPECT_EQ(back.subtitle, doc.subtitle);
            EXPECT_EQ(back.author, doc.author);
            EXPECT_EQ(back.settings.speed.load(), 15);
            ASSERT_EQ(back.chords.size(), doc.chords.size());
            for (std::size_t i = 0; i < doc.chords.size(); ++i) {
                EXPECT_EQ(describe(*back.chords[i]), describe(*doc.chords[i])) << "chord " << i;
                EXPECT_EQ(back.chords[i]->patternLength, doc.chords[i]->patternLength) << "chord " << i;
                // The fingers are compared as playedFingers derives them for the shown position,
                // not as raw table bytes, since that is also what the diagram test expects in the
                // file.
                EXPECT_EQ(voicing::playedFingers(shown(*back.chords[i])), voicing::playedFingers(shown(*doc.chords[i])))
                    << "chord " << i;
            }
        }
    }
}

// Texts from old files may hold characters XML cannot: they are left out, the rest is kept.
TEST_F(MusicXmlTest, TextsXmlCannotHoldAreCleaned) {
    CQuorDoc doc(m_defaults);
    fillEveryType(doc);
    // Three cases in one title: the control character U+0001 and the lone high surrogate U+D800
    // are not legal in XML and must go, the tab is legal and must stay. The guitar sign lies
    // outside the 16-bit range and is a proper surrogate pair, so a filter that dropped every
    // surrogate would wrongly lose it.
    doc.title = QStringLiteral("Bell\x01 song\tin E") + QChar(0xD800) + QStringLiteral(" \U0001F3B8");
    // Only the escape character itself is removed; the "[31m" after it is ordinary text and is
    // expected to stay.
    doc.author = QStringLiteral("\x1b[31mMe");
    ASSERT_TRUE(exportSequenceMusicXml(doc, path(QStringLiteral("texts.musicxml"))));
    CQuorDoc back(m_defaults);
    QStringList notices;
    const FileResult read = importMusicXmlFile(path(QStringLiteral("texts.musicxml")), back, notices);
    ASSERT_TRUE(read) << read.message.toStdString();
    EXPECT_EQ(back.title, QStringLiteral("Bell song\tin E \U0001F3B8"));
    EXPECT_EQ(back.author, QStringLiteral("[31mMe"));
    EXPECT_EQ(back.chords.size(), doc.chords.size());
}

// A fingering the type's table lacks is kept as one more position.
TEST_F(MusicXmlTest, ADiagramOutsideTheTableBecomesAPosition) {
    // MusicXML numbers strings from the highest, so string 6 is the low E and becomes index 0 in
    // our arrays. The frame has no first-fret element, so its frets count from the nut, and the
    // two open strings carry no fingering.
    writeText(QStringLiteral("own.musicxml"), R"(<?xml version="1.0"?>
<score-partwise version="4.0"><part-list><score-part id="P1"><part-name>G</part-name></score-part></part-list>
<part id="P1"><measure number="1">
<harmony><root><root-step>G</root-step></root><kind>major</kind>
<frame><frame-strings>6</frame-strings><frame-frets>4</frame-frets>
<frame-note><string>6</string><fret>3</fret><fingering>2</fingering></frame-note>
<frame-note><string>5</string><fret>2</fret><fingering>1</fingering></frame-note>
<frame-note><string>4</string><fret>0</fret></frame-note>
<frame-note><string>3</string><fret>0</fret></frame-note>
<frame-note><string>2</string><fret>3</fret><fingering>3</fingering></frame-note>
<frame-note><string>1</string><fret>3</fret><fingering>4</fingering></frame-note>
</frame></harmony></measure></part></score-partwise>)");
    CQuorDoc doc(m_defaults);
    QStringList notices;
    ASSERT_TRUE(importMusicXmlFile(path(QStringLiteral("own.musicxml")), doc, notices));
    ASSERT_EQ(doc.chords.size(), 1u);
    const CChord &chord = *doc.chords[0];
    EXPECT_EQ(chord.typeName, QStringLiteral("Major"));
    EXPECT_EQ(fretsText(shown(chord), 0), "3 2 0 0 3 3 ");
    // Index 5 is the high E string, which is string 1 in the file, where the fourth finger was
    // written.
    EXPECT_EQ(shown(chord).fingers[5], 4);
    ChordVoicing table{};
    GetChord(7, "Major", &table);
    // Positions count from zero, so an index equal to the table's count is one past its last
    // entry: if the table held five positions, 0 to 4, the added one would be 5. This fails if the
    // fingering is ever matched to a table entry or overwrites one.
    EXPECT_EQ(chord.position, GetAvailablePositions(&table));
    // The file has no title of its own, so the title comes from the file name without its suffix.
    EXPECT_EQ(doc.title, QStringLiteral("own"));
}

TEST_F(MusicXmlTest, WhatHasNoTypeIsReportedWithItsMeasure) {
    // Measure 1 is plain. The pedal in measure 2 has no catalogue type and gives a notice but no
    // chord. Measure 3 keeps its minor seventh and only loses the bass. In measure 4 the kind
    // "none" passes silently, and the last chord keeps its type but not its four-string diagram.
    // That makes three chords and three notices.
    writeText(QStringLiteral("mixed.xml"), R"(<?xml version="1.0"?>
<score-partwise version="4.0"><part-list><score-part id="P1"><part-name>G</part-name></score-part></part-list>
<part id="P1">
<measure number="1"><harmony><root><root-step>C</root-step></root><kind>major</kind></harmony></measure>
<measure number="2"><harmony><root><root-step>D</root-step></root><kind text="Ped">pedal</kind></harmony></measure>
<measure number="3"><harmony><root><root-step>E</root-step><root-alter>-1</root-alter></root><kind>minor-seventh</kind>
<bass><bass-step>A</bass-step></bass></harmony></measure>
<measure number="4"><harmony><root><root-step>G</root-step></root><kind>none</kind></harmony>
<harmony><root><root-step>B</root-step><root-alter>-1</root-alter></root><kind>dominant</kind>
<frame><frame-strings>4</frame-strings><frame-note><string>1</string><fret>1</fret></frame-note></frame></harmony></measure>
</part></score-partwise>)");
    CQuorDoc doc(m_defaults);
    QStringList notices;
    ASSERT_TRUE(importMusicXmlFile(path(QStringLiteral("mixed.xml")), doc, notices));
    ASSERT_EQ(doc.chords.size(), 3u);
    // The first eight characters are the root number, the type and the spaces after them; the
    // frets are left out because this file gives no diagram.
    EXPECT_EQ(describe(*doc.chords[0]).substr(0, 8), "0 Major ");
    EXPECT_EQ(doc.chords[1]->typeName, QStringLiteral("Minor 7th (m7)"));
    EXPECT_EQ(doc.chords[2]->typeName, QStringLiteral("7th (7)"));
    EXPECT_EQ(doc.chords[2]->position, 0);
    ASSERT_EQ(notices.size(), 3) << notices.join(QLatin1Char('\n')).toStdString();
    // The notice quotes the kind's text attribute, "Ped", and not the element's value "pedal", so
    // the user sees the symbol as it was printed.
    EXPECT_TRUE(notices[0].startsWith(QStringLiteral("Measure 2: \"D Ped\""))) << notices[0].toStdString();
    EXPECT_TRUE(notices[1].startsWith(QStringLiteral("Measure 3: the bass note"))) << notices[1].toStdString();
    EXPECT_TRUE(notices[2].startsWith(QStringLiteral("Measure 4: the diagram"))) << notices[2].toStdString();
}

TEST_F(MusicXmlTest, BadFilesAreRefusedWithThePlaceAndNothingChanges) {
    const QByteArray head = "<?xml version=\"1.0\"?>\n<score-partwise version=\"4.0\">\n<part id=\"P1\">\n"
                            "<measure number=\"1\">\n";
    const auto harmonyWithFrameNote = [&head](int string, int fret) {
        return head + "<harmony><root><root-step>C</root-step></root><kind>major</kind>\n<frame>\n"
                      "<frame-strings>6</frame-strings>\n<frame-note><string>" +
               QByteArray::number(string) + "</string><fret>" + QByteArray::number(fret) +
               "</fret></frame-note>\n</frame></harmony></measure></part></score-partwise>";
    };
    QByteArray outside;
    {
        // Builds an archive whose container names score.musicxml while the entry holding the music
        // is stored under a path that climbs out of the folder. The music itself is valid, so the
        // refusal can only come from the archive's structure. The archive must be finished before
        // the file is committed.
        SafeFileWriter file(path(QStringLiteral("outside.mxl")));
        ASSERT_TRUE(file.open());
        MxlWriter archive(file);
        archive.writeHeaderEntries(QStringLiteral("score.musicxml"));
        archive.beginEntry(QStringLiteral("../../escape.musicxml"))->write(harmonyWithFrameNote(1, 0));
        ASSERT_TRUE(archive.finish());
        ASSERT_TRUE(file.commit());
    }
    // Each case is a file name, its bytes and a part of the message expected. In the entities case
    // a is 10 characters and each later entity repeats the one before ten times, so e is 100,000
    // characters and the title would grow to 300,000 from a few hundred bytes.
    const struct {
        const char *name;
        QByteArray bytes;
        const char *message;
    } cases[] = {
        {"cut.musicxml", head + "<harmony><root>", "line 5: "},
        {"junk.xml", "this is not XML at all", "line 1: "},
        {"notzip.mxl", "PK\x03\x04 and then nothing of a zip", "neither XML nor a zip archive"},
        {"string7.musicxml", harmonyWithFrameNote(7, 1), "line 8: the chord diagram has no string 7 (it has 6)"},
        {"string0.musicxml", harmonyWithFrameNote(0, 1), "line 8: the chord diagram has no string 0"},
        {"fret99.musicxml", harmonyWithFrameNote(2, 99), "line 8: the chord diagram has fret 99; a diagram has 0..36"},
        {"timewise.musicxml", "<score-timewise><measure number=\"1\"/></score-timewise>", "timewise"},
        {"empty.musicxml", head + "</measure></part></score-partwise>", "no chord symbols"},
        {"entities.musicxml",
         "<?xml version=\"1.0\"?><!DOCTYPE s [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
         "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]><score-partwise><work><work-title>&e;&e;&e;</work-title>"
         "</work></score-partwise>",
         "line 1: "},
    };
    for (const auto &c : cases)
        writeText(QLatin1String(c.name), c.bytes);
    // A file past the largest score, without writing its bytes.
    QFile huge(path(QStringLiteral("huge.musicxml")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // One byte over the bound is the smallest size that must be refused. Resizing sets the length
    // without passing that much data through memory.
    ASSERT_TRUE(huge.resize(kMaxMusicXmlBytes + 1));
    huge.close();
    // Opening a named pipe for reading normally blocks until somebody writes to it, so an importer
    // that opened it like a plain file would hang here instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe.xml"))).constData(), 0600), 0);

    std::vector<std::pair<QString, QString>> all;
    for (const auto &c : cases)
        all.emplace_back(QLatin1String(c.name), QLatin1String(c.message));
    all.emplace_back(QStringLiteral("outside.mxl"), QStringLiteral("a path outside the archive: \"../../escape.musicxml\""));
    // An empty expected text is contained in every message, so for this file and the pipe only the
    // refusal, the message's opening and the untouched document are checked.
    all.emplace_back(QStringLiteral("huge.musicxml"), QString());
    all.emplace_back(QStringLiteral("pipe.xml"), QString());
    for (const auto &[name, message] : all) {
        SCOPED_TRACE(name.toStdString());
        CQuorDoc doc(m_defaults);
        // Starts from a known state, no chords and the untitled name, so that a half-applied
        // import would show.
        doc.OnNewDocument();
        // The entry put in beforehand shows both ways of going wrong: a refused import may neither
        // add notices nor clear those already there.
        QStringList notices{QStringLiteral("before")};
        const FileResult read = importMusicXmlFile(path(name), doc, notices);
        ASSERT_FALSE(read);
        EXPECT_TRUE(read.message.startsWith(QStringLiteral("Can not open ") + path(name) + QStringLiteral(": ")))
            << read.message.toStdString();
        EXPECT_TRUE(read.message.contains(message)) << read.message.toStdString();
        EXPECT_TRUE(doc.chords.empty());
        EXPECT_EQ(doc.title, QStringLiteral("Untitled  chord sequence"));
        EXPECT_EQ(notices, QStringList{QStringLiteral("before")});
    }
}

TEST_F(MusicXmlTest, DamagedArchivesAreRefused) {
    CQuorDoc doc(m_defaults);
    fillEveryType(doc);
    ASSERT_TRUE(exportSequenceMusicXml(doc, path(QStringLiteral("good.mxl"))));
    const QByteArray good = read(QStringLiteral("good.mxl"));
    QByteArray xml;
    ASSERT_TRUE(readMxlScore(good, xml));
    EXPECT_TRUE(xml.startsWith("<?xml"));
    // Every cut of the archive, and a flipped byte in the score's data, fail cleanly.
    for (qsizetype cut = 0; cut < good.size(); cut += std::max<qsizetype>(1, good.size() / 97)) {
        QByteArray out;
        EXPECT_FALSE(readMxlScore(good.left(cut), out)) << cut;
    }
    QByteArray flipped = good;
    // The score is by far the larger entry, so the middle of the archive falls in its compressed
    // data. The exclusive or with a nonzero value guarantees that the byte changes, whatever it
    // was.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x55);
    EXPECT_FALSE(readMxlScore(flipped, xml));
    // A score that would inflate past the bound is not inflated.
    const FileResult big = readMxlScore(good, xml, 1000);
    ASSERT_FALSE(big);
    EXPECT_TRUE(big.message.contains(QStringLiteral("too large"))) << big.message.toStdString();
}

TEST_F(MusicXmlTest, AFailedExportLeavesTheOldFile) {
    CQuorDoc doc(m_defaults);
    fillEveryType(doc);
    writeText(QStringLiteral("old.mxl"), "old");
    // Without write permission on the folder no new file can be created or moved into place there,
    // which makes the export fail. Permission is given back straight after the call so that the
    // temporary folder can be removed; an ASSERT between the two calls could leave the test with
    // the folder still locked.
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0500), 0);
    const FileResult written = exportSequenceMusicXml(doc, path(QStringLiteral("old.mxl")));
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0700);
    // Root is not held back by permission bits, so the export may succeed there and the check
    // would mean nothing.
    if (::geteuid() != 0) {
        EXPECT_FALSE(written);
        EXPECT_EQ(read(QStringLiteral("old.mxl")), "old");
    }
    // A missing folder is an error for the caller to hear about; the exporter is not to create it.
    EXPECT_FALSE(exportSequenceMusicXml(doc, path(QStringLiteral("missing/dir.musicxml"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("missing/dir.musicxml"))));
}

// File > "Export as MusicXML...": the name asked, the options asked, the suffix added.
TEST_F(MusicXmlTest, TheMenuExportAsksTheNameAndTheOptions) {
    CQuorDoc doc(m_defaults);
    fillEveryType(doc);
    doc.setDocumentTitle(QStringLiteral("Quor1"));
    QString suggested;
    // Builds the callback that answers for the file dialog and notes the name offered. The answer
    // is captured by value because the returned lambda outlives this call; suggested is captured
    // by reference so the test can read it afterwards.
    const auto name = [&](const QString &answer) {
        return [&suggested, answer](QWidget *, const QString &, const QString &offered, const QString &) {
            suggested = offered;
            return answer;
        };
    };
    // The options are changed before the answer is returned, so the callback behaves like a dialog
    // where something was picked and then accepted or cancelled.
    const auto options = [](bool answer) {
        return [answer](QWidget *, MusicXmlOptions &o) {
            o.notes = MusicXmlNotes::Played;
            return answer;
        };
    };
    // With the options refused, the name has still been asked and the suggestion recorded, but no
    // file may appear.
    EXPECT_FALSE(exportMusicXmlWithDialog(doc, nullptr, {}, name(path(QStringLiteral("no"))), options(false)));
    EXPECT_EQ(suggested, QStringLiteral("Quor1.musicxml"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("no.musicxml"))));
    // An empty name is how a cancelled file dialog answers, and it ends the export even though the
    // options would be accepted.
    EXPECT_FALSE(exportMusicXmlWithDialog(doc, nullptr, {}, name(QString()), options(true)));
    ASSERT_TRUE(exportMusicXmlWithDialog(doc, nullptr, {}, name(path(QStringLiteral("chart"))), options(true)));
    const QByteArray written = read(QStringLiteral("chart.musicxml"));
    EXPECT_TRUE(written.contains("<pitch>")); // the options asked were used
    // A name that already ends in .mxl keeps its suffix and gets the zipped form, where the bare
    // name above was given .musicxml.
    ASSERT_TRUE(exportMusicXmlWithDialog(doc, nullptr, {}, name(path(QStringLiteral("chart.mxl"))), options(true)));
    EXPECT_TRUE(looksLikeZip(read(QStringLiteral("chart.mxl"))));
}

// What a chord's diagram says, read from our own file by element.
struct FrameNoteText {
    int string;
    int fret;
    // Stays 0 when the frame-note has no fingering element.
    int finger;
    // The type attribute of the barre element, "start" or "stop", and empty for a string without
    // one.
    QString barre;
};

std::vector<std::vector<FrameNoteText>> framesOf(const QByteArray &xml) {
    std::vector<std::vector<FrameNoteText>> frames;
    QXmlStreamReader r(xml);
    // One note is reused for the whole document: it is reset when a frame-note opens, filled by
    // the elements inside and copied out when the frame-note closes. String, fret and fingering
    // elements elsewhere can overwrite it between frames, but the reset discards that before the
    // next diagram.
    FrameNoteText note{};
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == QLatin1String("frame"))
                frames.emplace_back();
            else if (r.name() == QLatin1String("frame-note"))
                note = {0, 0, 0, {}};
            else if (r.name() == QLatin1String("string") && !frames.empty())
                note.string = r.readElementText().toInt();
            else if (r.name() == QLatin1String("fret") && !frames.empty())
                note.fret = r.readElementText().toInt();
            else if (r.name() == QLatin1String("fingering") && !frames.empty())
                note.finger = r.readElementText().toInt();
            else if (r.name() == QLatin1String("barre"))
                note.barre = r.attributes().value(QLatin1String("type")).toString();
        } else if (r.isEndElement() && r.name() == QLatin1String("frame-note")) {
            frames.back().push_back(note);
        }
    }
    return frames;
}

TEST_F(MusicXmlTest, TheBarreChordsDiagramNamesEveryStringAndFinger) {
    CQuorDoc doc(m_defaults);
    auto chord = std::make_unique<CChord>();
    chord->rootName = QStringLiteral("F");
    chord->typeName = QStringLiteral("Major");
    // Roots count in semitones from C, so 5 is F.
    GetChord(5, "Major", &chord->voicing);
    // The table's F at the first fret: 1 3 3 2 1 1, fingered 1 3 4 2 1 1 with the index across.
    ASSERT_EQ(fretsText(chord->voicing.positions[0], 0), "1 3 3 2 1 1 ");
    doc.chords.push_back(std::move(chord));
    ASSERT_TRUE(exportSequenceMusicXml(doc, path(QStringLiteral("f.musicxml"))));
    const auto frames = framesOf(read(QStringLiteral("f.musicxml")));
    ASSERT_EQ(frames.size(), 1u);
    const std::vector<FrameNoteText> &notes = frames[0];
    ASSERT_EQ(notes.size(), 6u);
    const std::array<std::uint8_t, 6> fingers = voicing::playedFingers(doc.chords[0]->voicing.positions[0]);
    // Our arrays start at the low E string and MusicXML counts from the high one, so index 0 must
    // be string 6 and index 5 string 1. No string of this chord is muted, so all six appear.
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(notes[s].string, 6 - s);
        EXPECT_EQ(notes[s].fret, doc.chords[0]->voicing.positions[0].frets[s]);
        EXPECT_EQ(notes[s].finger, fingers[s]);
    }
    // The barre opens on the low E and closes on the high E. The strings between must not repeat
    // it, even the one at index 4, which is also held at the first fret.
    EXPECT_EQ(notes[0].barre, QStringLiteral("start"));
    EXPECT_EQ(notes[5].barre, QStringLiteral("stop"));
    for (int s = 1; s < 5; ++s)
        EXPECT_TRUE(notes[s].barre.isEmpty());
}

// Roots as their key writes them, a slash chord's bass and the notes as
// played by their degrees: what a notation program shows as the chord.
TEST_F(MusicXmlTest, NotesAreSpelledAsTheChordsKeyWritesThem) {
    const struct {
        const char *root;
        const char *type;
        // Root and bass are written as step and alteration together, "B-1" for B flat and "F0" for
        // a natural F; an empty bass means no slash. F sharp major in first inversion has its
        // third, A sharp, in the bass, so "A1" and not B flat.
        const char *rootText;
        const char *bassText;
    } cases[] = {
        {"A#\\Bb", "Major", "B-1", ""},
        {"C#\\Db", "Minor (m)", "C1", ""},
        {"D#\\Eb", "7th (7)", "E-1", ""},
        {"F#\\Gb", "Triad:Major,1st revolution", "F1", "A1"},
        {"A#\\Bb", "Triad:Minor,2nd revolution", "B-1", "F0"},
        {"G#\\Ab", "Triad:Diminished,1st rev.", "G1", "B0"},
    };
    CQuorDoc doc(m_defaults);
    for (const auto &c : cases) {
        auto chord = std::make_unique<CChord>();
        chord->rootName = QString::fromLatin1(c.root);
        chord->typeName = QString::fromLatin1(c.type);
        voicing::fingeringsFor(rootOfName(chord->rootName), c.type, voicing::standardTuning(), 0, &chord->voicing);
        doc.chords.push_back(std::move(chord));
    }
    MusicXmlOptions options;
    options.notes = MusicXmlNotes::Played;
    ASSERT_TRUE(exportSequenceMusicXml(doc, path(QStringLiteral("spelled.musicxml")), options));
    QXmlStreamReader r(read(QStringLiteral("spelled.musicxml")));
    std::vector<std::string> roots, basses;
    // Holds one set of notes per chord and begins with one set already open. A new measure opens
    // another only after a root has been read, so the first measure does not leave an empty set in
    // front. This counts on one measure for each chord.
    std::vector<std::set<std::string>> played(1);
    QString step;
    QString alter;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const auto name = r.name();
            if (name == QLatin1String("root") || name == QLatin1String("bass") || name == QLatin1String("pitch")) {
                step.clear();
                // A natural note has no alter element at all, so the default must be set again for
                // every root, bass and pitch, or the sharp of the note before would carry over.
                alter = QStringLiteral("0");
            } else if (name.endsWith(QLatin1String("step"))) {
                // The suffix test covers root-step, bass-step and the plain step of a pitch in one
                // branch. The alter branch works the same way but must leave out degree-alter,
                // which belongs to the chord's degrees and not to a note.
                step = r.readElementText();
            } else if (name.endsWith(QLatin1String("alter")) && !name.startsWith(QLatin1String("degree"))) {
                alter = r.readElementText();
            } else if (name == QLatin1String("measure") && !roots.empty()) {
                played.emplace_back();
            }
        } else if (r.isEndElement()) {
            const std::string note = (step + alter).toStdString();
            if (r.name() == QLatin1String("root")) {
                roots.push_back(note);
            } else if (r.name() == QLatin1String("bass")) {
                // Chords without a bass get an empty string here, which keeps the list in step
                // with the roots. The first bass arrives with the fourth root, so the list grows
                // from nothing to four entries and the last of them is filled.
                basses.resize(roots.size());
                basses.back() = note;
            } else if (r.name() == QLatin1String("pitch")) {
                played.back().insert(note);
            }
        }
    }
    ASSERT_EQ(roots.size(), std::size(cases));
    // Pads the end in the same way, for chords after the last slash chord.
    basses.resize(roots.size());
    for (std::size_t i = 0; i < roots.size(); ++i) {
        EXPECT_EQ(roots[i], cases[i].rootText) << cases[i].type;
        EXPECT_EQ(basses[i], cases[i].bassText) << cases[i].type;
    }
    // F# major's tones are F#, A#, C#; Bb minor's Bb, Db, F.
    EXPECT_EQ(played[3], (std::set<std::string>{"F1", "A1", "C1"}));
    // Sets are compared, so doubled notes and octaves do not count; only the spelling and the
    // completeness of the triad do.
    EXPECT_EQ(played[4], (std::set<std::string>{"B-1", "D-1", "F0"}));
}

// The schema of the format, kept out of the repository: see tests/data/musicxml/README.md.
QString schemaDir() {
    // The environment variable is tried first, then the two places relative to the source tree.
    // The first folder that holds musicxml.xsd wins; an empty result makes the schema test skip
    // itself.
    const QString given = qEnvironmentVariable("QUOR_MUSICXML_SCHEMA_DIR");
    const QStringList places = {given, QStringLiteral(QUOR_SOURCE_DIR "/tests/data/musicxml"),
                                QStringLiteral(QUOR_SOURCE_DIR "/../shared/musicxml-4.0")};
    for (const QString &dir : places) {
        if (!dir.isEmpty() && QFile::exists(dir + QStringLiteral("/musicxml.xsd")))
            return dir;
    }
    return {};
}

// Runs a program to its end; its exit code and what it printed.
std::pair<int, QString> run(const QString &program, const QStringList &arguments,
                            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                            int timeoutMs = 120000) {
    QProcess process;
    process.setProcessEnvironment(environment);
    // Error output is merged with normal output, so the text shown when a test fails includes the
    // program's complaints.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // The second wait lets the killed process end before the QProcess object is destroyed.
        process.waitForFinished();
        return {-1, QStringLiteral("timed out")};
    }
    // A crash has no meaningful exit code, so it is reported as -1, which no caller takes for
    // success.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

TEST_F(MusicXmlTest, OurFilesAreValidMusicXml40) {
    const QString dir = schemaDir();
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (dir.isEmpty() || xmllint.isEmpty())
        GTEST_SKIP() << "needs xmllint (libxml2-utils) and the MusicXML 4.0 schema (tests/data/musicxml/README.md)";
    // The schema's imports name their places on the web: a catalogue sends them to the copies.
    QByteArray catalog = "<?xml version=\"1.0\"?>\n<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">\n";
    for (const char *xsd : {"musicxml.xsd", "xlink.xsd", "xml.xsd", "container.xsd"})
        catalog += QByteArray("<uri name=\"http://www.musicxml.org/xsd/") + xsd + "\" uri=\"" +
                   QUrl::fromLocalFile(dir + QLatin1Char('/') + QLatin1String(xsd)).toEncoded() + "\"/>\n";
    writeText(QStringLiteral("catalog.xml"), catalog + "</catalog>\n");
    // This must be set before run is called: its default argument copies the system environment
    // afresh at each call, and xmllint finds the catalogue through it. With --nonet the schema's
    // imports can be resolved only from these local copies.
    qputenv("XML_CATALOG_FILES", QFile::encodeName(path(QStringLiteral("catalog.xml"))));
    int index = 0;
    for (const MusicXmlNotes notes : {MusicXmlNotes::Rests, MusicXmlNotes::Played}) {
        for (const MusicXmlMeasures measures : {MusicXmlMeasures::OnePerChord, MusicXmlMeasures::PatternLength}) {
            CQuorDoc doc(m_defaults);
            MusicXmlOptions options{measures, notes, voicing::standardTuning(), 0};
            // The index goes 0 to 3 over the four combinations, so the odd ones, both with
            // measures by pattern length, also get another tuning and a capo.
            if (index % 2 == 1) {
                options.tuning = *voicing::parseTuning("Drop D");
                options.capo = 3;
            }
            // The chords are fingered for the same tuning and capo that the options tell the
            // exporter, so the frets and the described tuning agree.
            fillEveryType(doc, options.tuning, options.capo);
            const QString name = QStringLiteral("valid%1.musicxml").arg(index++);
            ASSERT_TRUE(exportSequenceMusicXml(doc, path(name), options));
            const auto [code, output] = run(xmllint, {QStringLiteral("--noout"), QStringLiteral("--nonet"),
                                                      QStringLiteral("--schema"), dir + QStringLiteral("/musicxml.xsd"),
                                                      path(name)});
            EXPECT_EQ(code, 0) << output.toStdString();
        }
    }
    // The archive's container too.
    CQuorDoc doc(m_defaults);
    fillEveryType(doc);
    ASSERT_TRUE(exportSequenceMusicXml(doc, path(QStringLiteral("c.mxl"))));
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    // This step is optional: without unzip it is left out quietly, and the schema results above
    // still count.
    if (!unzip.isEmpty()) {
        const auto [listed, list] = run(unzip, {QStringLiteral("-tq"), path(QStringLiteral("c.mxl"))});
        EXPECT_EQ(listed, 0) << list.toStdString();
    }
}

// A real notation program: MuseScore 3 reads our file and keeps every chord
// symbol and every fret and mute of its diagrams, and what it writes back as
// MusicXML reads back into the same sequence.
TEST_F(MusicXmlTest, MuseScoreKeepsTheDiagramsAndGivesBackTheSequence) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    const QString mscore = QStandardPaths::findExecutable(QStringLiteral("mscore3"));
    if (xvfb.isEmpty() || mscore.isEmpty())
        GTEST_SKIP() << "MuseScore 3 is not installed (Debian packages musescore3 and xvfb): scripts/deps installs them";
    CQuorDoc doc(m_defaults);
    fillEveryType(doc);
    ASSERT_TRUE(exportSequenceMusicXml(doc, path(QStringLiteral("every.musicxml"))));
    // MuseScore keeps its settings in the home folder: a fresh one each run.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString home = path(QStringLiteral("home"));
    QDir().mkpath(home);
    // All four variables lead to the same fresh folder, so neither the user's settings nor those
    // of an earlier run can affect the conversion.
    for (const char *variable : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        environment.insert(QLatin1String(variable), home);
    const auto convert = [&](const QString &from, const QString &to) {
        // The display comes from xvfb-run, whose -a option picks a free number, so parallel runs
        // do not collide. MuseScore chooses the output format from the suffix of the target name.
        return run(xvfb, {QStringLiteral("-a"), mscore, QStringLiteral("-o"), path(to), path(from)}, environment);
    };
    const auto [code, output] = convert(QStringLiteral("every.musicxml"), QStringLiteral("every.mscx"));
    ASSERT_EQ(code, 0) << output.toStdString();

    // Its own file: a Harmony and a FretDiagram for every chord, the diagram's
    // strings counted from the low E string as ours are.
    QXmlStreamReader r(read(QStringLiteral("every.mscx")));
    int harmonies = 0;
    std::vector<std::array<int, 6>> diagrams; // fret, -1 muted, -2 not said
    std::vector<std::vector<std::array<int, 3>>> barres; // first string, last string, fret
    // The outer FretDiagram element and the fretDiagram nested in it differ only in the case of
    // one letter. Strings, dots, markers and barres are read only inside the nested one, which
    // this flag tracks.
    bool inner = false;
    // The string element last opened; dots and markers that follow belong to it, and values
    // outside 0 to 5 are ignored.
    int string = -1;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement() && r.name() == QLatin1String("fretDiagram"))
            inner = false;
        if (!r.isStartElement())
            continue;
        if (r.name() == QLatin1String("Harmony")) {
            ++harmonies;
        } else if (r.name() == QLatin1String("FretDiagram")) {
            // Every string starts as "not said", so a string the program left out fails the
            // comparison and is not taken for open or muted.
            diagrams.push_back({-2, -2, -2, -2, -2, -2});
            barres.emplace_back();
        } else if (r.name() == QLatin1String("fretDiagram")) {
            inner = true;
        } else if (inner && r.name() == QLatin1String("string")) {
            string = r.attributes().value(QLatin1String("no")).toInt();
        } else if (inner && r.name() == QLatin1String("dot") && string >= 0 && string < 6) {
            diagrams.back()[string] = r.attributes().value(QLatin1String("fret")).toInt();
        } else if (inner && r.name() == QLatin1String("marker") && string >= 0 && string < 6) {
            const QString marker = r.readElementText();
            // A cross is a mute and a circle an open string. Any other marker becomes -3, which
            // matches no expected fret and so makes the test fail.
            diagrams.back()[string] = marker == QLatin1String("cross") ? -1 : marker == QLatin1String("circle") ? 0 : -3;
        } else if (inner && r.name() == QLatin1String("barre")) {
            const int first = r.attributes().value(QLatin1String("start")).toInt();
            const int last = r.attributes().value(QLatin1String("end")).toInt();
            barres.back().push_back({first, last, r.readElementText().toInt()});
        }
    }
    ASSERT_FALSE(r.hasError()) << r.errorString().toStdString();
    EXPECT_EQ(harmonies, static_cast<int>(doc.chords.size()));
    std::vector<int> frameFrets;
    QXmlStreamReader ours(read(QStringLiteral("every.musicxml")));
    while (!ours.atEnd()) {
        // Collects the size of each frame from the file we wrote, one per chord in order; the
        // barre check below needs it.
        if (ours.readNext() == QXmlStreamReader::StartElement && ours.name() == QLatin1String("frame-frets"))
            frameFrets.push_back(ours.readElementText().toInt());
    }
    ASSERT_EQ(frameFrets.size(), doc.chords.size());
    ASSERT_EQ(diagrams.size(), doc.chords.size());
    int barresKept = 0;
    int barresLost = 0;
    for (std::size_t i = 0; i < doc.chords.size(); ++i) {
        const ChordPosition &p = shown(*doc.chords[i]);
        const int shift = doc.chords[i]->octaveShift != 0 ? 12 : 0;
        for (int s = 0; s < 6; ++s)
            EXPECT_EQ(diagrams[i][s], p.frets[s] > 24 ? -1 : p.frets[s] + shift) << describe(*doc.chords[i]) << " string " << s;
        int first = 0;
        int last = 0;
        // Skips positions without a barre, and those where the two end strings are held at
        // different frets and so do not form one straight barre.
        if (GetBarre(p, &first, &last) == 0 || p.frets[first] != p.frets[last])
            continue;
        // MuseScore 3.2 ignores <first-fret>, so it drops a barre past the
        // frame's size counted from the nut.
        const int fret = p.frets[first] + shift;
        // With a frame of four frets, a barre at fret 5 lies outside and is expected to be
        // missing. It is only counted, not asserted, so a MuseScore that keeps such barres passes
        // as well.
        if (fret > frameFrets[i]) {
            barresLost += barres[i].empty() ? 1 : 0;
            continue;
        }
        ++barresKept;
        ASSERT_EQ(barres[i].size(), 1u) << describe(*doc.chords[i]);
        EXPECT_EQ(barres[i][0], (std::array<int, 3>{first, last, fret})) << describe(*doc.chords[i]);
    }
    // Guards against a loop that skipped every chord and so checked no barre at all.
    EXPECT_GT(barresKept, 0);
    std::printf("MuseScore kept %d barres near the nut, dropped %d further up and every <fingering>\n",
                barresKept, barresLost);

    // Its MusicXML export, read by us: the same roots, types and fingerings.
    const auto [backCode, backOutput] = convert(QStringLiteral("every.mscx"), QStringLiteral("back.musicxml"));
    ASSERT_EQ(backCode, 0) << backOutput.toStdString();
    CQuorDoc back(m_defaults);
    QStringList notices;
    const FileResult imported = importMusicXmlFile(path(QStringLiteral("back.musicxml")), back, notices);
    ASSERT_TRUE(imported) << imported.message.toStdString();
    EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(back.title, doc.title);
    ASSERT_EQ(back.chords.size(), doc.chords.size());
    for (std::size_t i = 0; i < doc.chords.size(); ++i) {
        EXPECT_EQ(describe(*back.chords[i]), describe(*doc.chords[i])) << "chord " << i;
        // The position can be found again only from the frets and the type, so equal indexes mean
        // that the importer matched every diagram to its table entry and did not add it as a new
        // position.
        EXPECT_EQ(back.chords[i]->position, doc.chords[i]->position) << "chord " << i;
    }
}

} // namespace
