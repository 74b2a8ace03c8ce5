/*
 * Checks how chordpro::Song reads, reports on, renames and writes ChordPro text. Each test feeds
 * bytes to Song::read and looks at the parsed lines, sections, defines, metadata or problems;
 * several then write the song back and compare the bytes. Bad input does not stop the reading: it
 * is listed in problems() while its text is kept, so write() can return it unchanged. The text
 * does change for renamed chords and for input that is not UTF-8, which is written as UTF-8.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "sequence/chordpro_song.h"

using chordpro::LineKind;
using chordpro::Song;

namespace {

// A file that does not open is reported by name as a failure, and the test goes on with empty
// bytes.
QByteArray dataFile(const char *name) {
    QFile f(QStringLiteral(QUOR_TEST_DATA "/chordpro/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// Plain std::string values compare directly with the expected lists and are printed readably by
// gtest when they differ.
std::vector<std::string> names(const std::vector<QString> &chords) {
    std::vector<std::string> out;
    for (const QString &c : chords)
        out.push_back(c.toStdString());
    return out;
}

} // namespace

TEST(ChordProSong, PublishedSongsOpenShowTheirChordsAndSaveBackUnchanged) {
    struct Case {
        const char *file;
        const char *title;
        std::vector<std::string> chords;
        std::vector<std::string> sections;
    };
    const std::vector<Case> cases = {
        {"swinglow.cho", "Swing Low Sweet Chariot", {"D", "G", "A7", "D7"}, {"chorus"}},
        // The abc notation and the text block are kept as they stand: their
        // quoted chord names are not song chords.
        {"mollymalone.cho", "Molly Malone", {"G", "Em", "Am", "D7", "A7"}, {"abc", "verse", "textblock"}},
        {"html5_grid_bars.cho", "Grid Bars", {"C", "G", "Am", "Dm", "F"}, {"grid"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes = dataFile(c.file);
        const Song song = Song::read(bytes);
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(song.problems().empty()) << song.problems().front().text.toStdString();
        EXPECT_EQ(song.metadata(QStringLiteral("title")).toStdString(), c.title);
        EXPECT_EQ(names(song.chordsInOrder()), c.chords);
        std::vector<std::string> kinds;
        for (const chordpro::Section &s : song.sections())
            kinds.push_back(s.kind.toStdString());
        EXPECT_EQ(kinds, c.sections);
        // The comparison is byte for byte, so spacing, line endings and unknown content have to
        // survive the round trip as well.
        EXPECT_EQ(song.write(), bytes);
    }
}

TEST(ChordProSong, DirectivesInTheirShortAndLongFormsAndTheMetaForm) {
    // Only the second line ends in \r\n, which shows that the ending is kept per line. lines()
    // counts from 0: index 1 is the subtitle, 7 the textsize directive and 9 the lyrics inside the
    // chorus.
    const Song song = Song::read("{t:Song}\n{st: Sub}\r\n{meta: artist Ann Lee}\n{key: Bb}\n{capo: 3}\n"
                                 "{tempo: 96}\n{time: 3/4}\n{textsize-piano: 12}\n{soc: Refrain}\n[C]la\n{eoc}\n");
    EXPECT_EQ(song.metadata(QStringLiteral("title")), QStringLiteral("Song"));
    EXPECT_EQ(song.metadata(QStringLiteral("subtitle")), QStringLiteral("Sub"));
    EXPECT_EQ(song.metadata(QStringLiteral("artist")), QStringLiteral("Ann Lee"));
    EXPECT_EQ(song.metadata(QStringLiteral("key")), QStringLiteral("Bb"));
    EXPECT_EQ(song.capo(), 3);
    EXPECT_EQ(song.metadata(QStringLiteral("tempo")), QStringLiteral("96"));
    EXPECT_EQ(song.metadata(QStringLiteral("time")), QStringLiteral("3/4"));
    EXPECT_EQ(song.lines()[1].ending, QStringLiteral("\r\n"));
    EXPECT_EQ(song.lines()[7].selector, QStringLiteral("piano"));
    ASSERT_EQ(song.sections().size(), 1u);
    EXPECT_EQ(song.sections()[0].kind, QStringLiteral("chorus"));
    EXPECT_EQ(song.sections()[0].label, QStringLiteral("Refrain"));
    // A line holds the index of its section in sections(), so 0 is the chorus checked just above.
    EXPECT_EQ(song.lines()[9].section, 0);
    EXPECT_TRUE(song.problems().empty());
}

TEST(ChordProSong, ChordsStandWhereTheBracketsAreAndAnnotationsAreNoChords) {
    const Song song = Song::read("Swing [D]low, [*riff]sweet [G/B]chari[D]ot");
    const chordpro::Line &line = song.lines()[0];
    EXPECT_EQ(line.kind, LineKind::Lyrics);
    ASSERT_EQ(line.chords.size(), 3u);
    EXPECT_EQ(line.chords[1].name, QStringLiteral("G/B"));
    // start and length cover the name without its brackets, so a name can be replaced in place
    // while the brackets stay.
    EXPECT_EQ(line.text.mid(line.chords[1].start, line.chords[1].length), QStringLiteral("G/B"));
}

TEST(ChordProSong, DefinesGiveFretsFromTheNutAndFingers) {
    // The third define has no colon after the keyword and must be read all the same. In the
    // second, base-fret 3 turns the frets x 3 2 3 1 x into -1 5 4 5 3 -1.
    const Song song = Song::read("{define: Am base-fret 1 frets x 0 2 2 1 0 fingers 0 0 2 3 1 0}\n"
                                 "{define: D7 base-fret 3 frets x 3 2 3 1 x}\n"
                                 "{define Bb base-fret 1 frets 1 1 3 3 3 1}\n");
    ASSERT_EQ(song.defines().size(), 3u);
    const chordpro::ChordDefine *am = song.defineOf(QStringLiteral("Am"));
    ASSERT_NE(am, nullptr);
    EXPECT_EQ(am->frets, (std::array<int, 6>{-1, 0, 2, 2, 1, 0}));
    EXPECT_EQ(am->fingers, (std::array<int, 6>{0, 0, 2, 3, 1, 0}));
    EXPECT_TRUE(am->hasFingers);
    // Fret 1 of the diagram is the base fret.
    EXPECT_EQ(song.defineOf(QStringLiteral("D7"))->frets, (std::array<int, 6>{-1, 5, 4, 5, 3, -1}));
    EXPECT_FALSE(song.defineOf(QStringLiteral("D7"))->hasFingers);
    // A define's line counts from 1, as in the problem messages, unlike the index into lines().
    EXPECT_EQ(song.defineOf(QStringLiteral("Bb"))->line, 3);
}

TEST(ChordProSong, BadInputIsSaidWithItsLineAndTheRestOfTheSongStillReads) {
    struct Case {
        const char *text;
        const char *says;
    };
    // Only the first problem is compared, so a text may cause more than one: in the fourth case
    // the chorus is never ended either. Short directives such as {eoc} are named in their long
    // form in the messages.
    const std::vector<Case> cases = {
        {"{title: Open\n[C]la", "Line 1: a directive without its closing brace."},
        {"[C]la\n{eoc}", "Line 2: {end_of_chorus} ends no {start_of_chorus}."},
        {"{sov}\n[C]la", "Line 1: {start_of_verse} is not ended."},
        {"{soc}\n{sov}\n{eov}", "Line 2: {start_of_verse} starts before {end_of_chorus} of line 1."},
        {"{define: X frets 1 2 3}\n[C]la", "Line 1: the chord definition is not read: its frets are not six, one per string."},
        {"{define: X base-fret 0 frets 1 1 1 1 1 1}", "Line 1: the chord definition is not read: its base-fret is not a fret from 1 to 24."},
        {"{define: X base-fret 2}", "Line 1: the chord definition is not read: it has no frets."},
        {"Swing [D low", "Line 1: a chord without its closing bracket."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const Song song = Song::read(c.text);
        ASSERT_FALSE(song.problems().empty());
        EXPECT_EQ(song.problems().front().text.toStdString(), c.says);
        EXPECT_EQ(song.write(), QByteArray(c.text)); // nothing lost
    }
    // The lines after a broken one still read.
    EXPECT_EQ(names(Song::read("{title: Open\n[C]la [G]la").chordsInOrder()), (std::vector<std::string>{"C", "G"}));
}

TEST(ChordProSong, AFileThatIsNotUtf8IsReadAsLatin1AndSaidSo) {
    // A lone byte E9 followed by an ASCII character is not valid UTF-8, but in Latin-1 it is an e
    // with an acute accent. Written back, each one becomes the two bytes C3 A9, so this song does
    // not return its input bytes.
    const QByteArray latin1("{title: Caf\xe9}\n[C]\xe9t\xe9\n");
    const Song song = Song::read(latin1);
    EXPECT_EQ(song.encoding(), chordpro::Encoding::Latin1);
    EXPECT_EQ(song.metadata(QStringLiteral("title")), QString::fromUtf8("Caf\xc3\xa9"));
    ASSERT_FALSE(song.problems().empty());
    EXPECT_TRUE(song.problems().front().text.contains(QStringLiteral("Latin-1")));
    EXPECT_EQ(song.write(), QByteArray("{title: Caf\xc3\xa9}\n[C]\xc3\xa9t\xc3\xa9\n"));
    // A byte-order mark stays.
    const QByteArray bom("\xEF\xBB\xBF{title: X}\n");
    EXPECT_EQ(Song::read(bom).write(), bom);
}

TEST(ChordProSong, RenamingChordsChangesOnlyTheirNamesAndTheKey) {
    const QByteArray text("# keep me  \n{key: C}\n{unknown_directive: 1}\n  [C]Twinkle, [F]little  [C]star\n"
                          "{sog}\n| C . | G7 . |\n{eog}\n{sot}\n[C] not a chord\n{eot}\n");
    Song song = Song::read(text);
    // The function is given one chord name at a time and the key gets the second argument. The
    // names in the grid are renamed too, while [C] inside the tab is text and stays.
    song.renameChords([](const QString &name) { return name == QStringLiteral("C") ? QStringLiteral("Db") : name + QStringLiteral("!"); },
                      QStringLiteral("Db"));
    EXPECT_EQ(song.write(), QByteArray("# keep me  \n{key: Db}\n{unknown_directive: 1}\n  [Db]Twinkle, [F!]little  [Db]star\n"
                                       "{sog}\n| Db . | G7! . |\n{eog}\n{sot}\n[C] not a chord\n{eot}\n"));
    // A name is listed once, at its first place: Db stands in the lyrics twice and again in the
    // grid, yet appears one time.
    EXPECT_EQ(names(song.chordsInOrder()), (std::vector<std::string>{"Db", "F!", "G7!"}));
}
