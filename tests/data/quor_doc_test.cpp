/*
 * Exercises a chord sequence document from its defaults through saving, opening and refusing
 * files. Tests build a document, or patch the known bytes of one at fixed offsets, and then
 * compare stored bytes, because equal bytes mean that no stored field differs. OnOpenDocument and
 * OnSaveDocument report failures as messages, which a MessageRecorder catches; load and save
 * return the same kind of text in a FileResult instead. One rule runs through the refusals: a read
 * that fails leaves the open document as it was. The offsets build on each other, so a change in
 * the layout or the default texts moves most of them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <functional>
#include <random>

#include "chord_fixtures.h"
#include "data/quor_doc.h"
#include "data/sequence_settings.h"
#include "message_recorder.h"

namespace {

// The length 4 is given explicitly because the bytes may contain zeros, which would end a plain C
// string.
QByteArray int32Bytes(std::int32_t v) {
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}

// Uses EXPECT because an ASSERT can't be used in a function that returns a value; a file that
// can't be opened is recorded as a failure and gives empty bytes.
QByteArray fileBytes(const QString &path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// Returns void so that ASSERT can be used. A failed ASSERT leaves just this helper, and the
// calling test goes on. The file is closed when f goes out of scope, so the test can open it
// straight after the call.
void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Gives the document as a file would hold it, without touching the disk. Calling it before and
// after an operation shows whether the operation changed the document.
QByteArray stored(const CQuorDoc &doc) {
    ArchiveWriter ar;
    doc.Serialize(ar);
    return ar.take();
}

// The bytes of a new sequence with the start-up defaults.
QByteArray newSequenceBytes() {
    QByteArray b;
    // The four texts take 25 + 24 + 36 + 1 bytes, length bytes included, so the chord count is at
    // byte 86 and, without chords, the fields after it start at byte 90.
    b += QByteArray("\x18") + "Untitled  chord sequence";
    b += QByteArray("\x17") + "Add here a subtitle... ";
    b += QByteArray("\x23") + "Add here your name and copyright...";
    b += QByteArray("\x00", 1);
    b += int32Bytes(0);
    // Nineteen integers, 76 bytes: the selected chord first, -1 for none, then the settings.
    for (std::int32_t v : {-1, 6, 0, 3, 2, 4, 1, 6, 7, 1, 1, 0, 1, 3, 1, 0, 0, 0, 0}) {
        b += int32Bytes(v);
    }
    // The instrument and the note decay are single bytes, so the speed after them is at 90 + 76 +
    // 2 = 168. Offsets past this point need that extra 2.
    b += QByteArray("\x04\x01", 2);
    b += int32Bytes(10);
    b += int32Bytes(1);
    return b;
}

// Each test gets its own fixture object, so files and changed defaults don't carry over from one
// test to the next. The folder is removed with m_dir.
class SequenceFile : public ::testing::Test {
protected:
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

    QTemporaryDir m_dir;
    SequenceSettings m_defaults;
};

} // namespace

TEST_F(SequenceFile, NewSequenceSavedAtOnceIsThe176BytesOfItsDefaults) {
    CQuorDoc doc(m_defaults);
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_TRUE(doc.OnSaveDocument(path("new.cms")));
    const QByteArray bytes = fileBytes(path("new.cms"));
    EXPECT_EQ(bytes.size(), 176);
    EXPECT_EQ(bytes, newSequenceBytes());
    // A successful save also gives the document its path, and the title is the file name without
    // the folder.
    EXPECT_EQ(doc.pathName(), path("new.cms"));
    EXPECT_EQ(doc.documentTitle(), "new.cms");
}

TEST_F(SequenceFile, NewSequenceTakesTheCurrentDefaults) {
    // Values other than the start-up defaults show that a new document takes its settings from the
    // object it was built with, not from constants.
    m_defaults.speed = 55;
    m_defaults.separation = 1;
    CQuorDoc doc(m_defaults);
    doc.OnNewDocument();
    EXPECT_EQ(doc.settings.speed, 55);
    EXPECT_EQ(doc.settings.separation, 1);
    EXPECT_EQ(doc.selected, -1);
}

TEST_F(SequenceFile, OneChordSequenceHoldsTheRecordAtByte90) {
    CQuorDoc doc(m_defaults);
    doc.OnNewDocument();
    const CChord chord = takeChord(0, "C", "Major", 0);
    doc.chords.push_back(std::make_unique<CChord>(chord));
    const QByteArray bytes = stored(doc);
    ASSERT_EQ(bytes.size(), 1892);
    EXPECT_EQ(bytes.sliced(86, 4), int32Bytes(1));
    EXPECT_EQ(bytes.sliced(90, 1716), storedBytes(chord));
    // The chord is inserted between the count and the settings, so what was at byte 90 is now at
    // 90 + 1716 = 1806, unchanged.
    EXPECT_EQ(bytes.sliced(1806), newSequenceBytes().sliced(90));
}

TEST_F(SequenceFile, OpenSaveReopenGivesIdenticalBytesAndSequence) {
    CQuorDoc doc(m_defaults);
    doc.OnNewDocument();
    // Both special characters exist in Windows-1252, so the title survives the file. The 300
    // characters of comments need the longer length form.
    doc.title = QString::fromUtf16(u"Caf\u00e9 \u20AC tunes");
    doc.comments = QString(300, QLatin1Char('c'));
    doc.chords.push_back(std::make_unique<CChord>(takeChord(0, "C", "Major", 0)));
    doc.chords.push_back(std::make_unique<CChord>(takeChord(10, "A#\\Bb", "13th #9th (13#9)", 1)));
    doc.chords.push_back(std::make_unique<CChord>(takeChord(4, "E", "Minor (m)", 4)));
    // Must be the index of one of the three chords, since a selection past them would come back as
    // -1.
    doc.selected = 2;
    doc.settings.noteDecay = 16;
    doc.settings.instrument = 127;
    doc.settings.trackCurrentChord = 1;
    ASSERT_TRUE(doc.OnSaveDocument(path("a.cms")));

    CQuorDoc reopened(m_defaults);
    ASSERT_TRUE(reopened.OnOpenDocument(path("a.cms")));
    EXPECT_EQ(reopened.title, doc.title);
    EXPECT_EQ(reopened.comments, doc.comments);
    ASSERT_EQ(reopened.chords.size(), 3u);
    EXPECT_EQ(reopened.chords[1]->rootName, "A#\\Bb");
    EXPECT_EQ(reopened.selected, 2);
    EXPECT_EQ(reopened.settings.noteDecay, 16);
    EXPECT_FALSE(reopened.isModified());
    ASSERT_TRUE(reopened.OnSaveDocument(path("b.cms")));
    // Comparing the two files covers the fields that are not checked above.
    EXPECT_EQ(fileBytes(path("b.cms")), fileBytes(path("a.cms")));
}

TEST_F(SequenceFile, CountOfZeroOrBelowOpensEmptyAndReadsTheSettingsAfterIt) {
    // A negative count is treated like zero, so it must not be turned into a huge unsigned number
    // or a loop bound.
    for (std::int32_t count : {0, -1, INT32_MIN}) {
        SCOPED_TRACE(count);
        QByteArray bytes = newSequenceBytes();
        bytes.replace(86, 4, int32Bytes(count));
        // Patches one setting among the integers and one behind the two single bytes. Both come
        // out right only if the reader goes on directly after the count.
        bytes.replace(90 + 4 * 13, 4, int32Bytes(2));      // separation
        bytes.replace(90 + 4 * 19 + 2, 4, int32Bytes(77)); // speed
        writeBytes(path("n.cms"), bytes);
        CQuorDoc doc(m_defaults);
        ASSERT_TRUE(doc.OnOpenDocument(path("n.cms")));
        EXPECT_TRUE(doc.chords.empty());
        EXPECT_EQ(doc.settings.separation, 2);
        EXPECT_EQ(doc.settings.speed, 77);
        EXPECT_EQ(doc.settings.viewChordThumbnail, 1);
    }
}

TEST_F(SequenceFile, AFileCutShortAnywhereIsRefusedAndChangesNothing) {
    CQuorDoc source(m_defaults);
    source.OnNewDocument();
    source.chords.push_back(std::make_unique<CChord>(takeChord(0, "C", "Major", 0)));
    const QByteArray bytes = stored(source);

    CQuorDoc doc(m_defaults);
    // The document already holds other content, two chords and a title, so that a partly applied
    // read would be visible.
    doc.OnNewDocument();
    doc.title = "kept";
    doc.chords.push_back(std::make_unique<CChord>(takeChord(2, "D", "Minor (m)", 0)));
    doc.chords.push_back(std::make_unique<CChord>(takeChord(2, "D", "Minor (m)", 1)));
    const QByteArray before = stored(doc);
    // The same document takes all 1892 attempts, one for each shorter length, and is compared once
    // at the end: a change made by a single attempt would remain and show up there.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        ArchiveReader in(QByteArrayView(bytes).first(n));
        ASSERT_FALSE(doc.Serialize(in)) << n;
    }
    EXPECT_EQ(stored(doc), before);
}

TEST_F(SequenceFile, ABadFileIsNotOpenedAndSaysWhichFieldIsWrong) {
    QByteArray bytes = newSequenceBytes();
    // The count has to be checked against the file size before any chord is read or memory is
    // reserved for it.
    bytes.replace(86, 4, int32Bytes(INT32_MAX)); // two billion chords in 176 bytes
    writeBytes(path("bad.cms"), bytes);
    MessageRecorder messages;
    CQuorDoc doc(m_defaults);
    EXPECT_FALSE(doc.OnOpenDocument(path("bad.cms")));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text,
              path("bad.cms") + " is not a chord sequence: it counts 2147483647 chords, more than its 176 bytes can hold.");
    // The path stays empty, so a refused file does not become the file that the next save writes
    // to.
    EXPECT_TRUE(doc.pathName().isEmpty());
}

// A valid file of three chords, each field changed in turn to what no
// sequence holds: refused with the first wrong field, the document kept.
TEST_F(SequenceFile, EveryFieldOutsideWhatASequenceHoldsIsRefusedByName) {
    CQuorDoc source(m_defaults);
    source.OnNewDocument();
    source.chords.push_back(std::make_unique<CChord>(takeChord(0, "C", "Major", 0)));
    source.chords.push_back(std::make_unique<CChord>(takeChord(2, "D", "Minor (m)", 1)));
    source.chords.push_back(std::make_unique<CChord>(takeChord(7, "G", "Major", 0)));
    const QByteArray good = stored(source);
    const qsizetype chord2 = 90 + 1716, chord3 = chord2 + 1720; // "Minor (m)" and "D" take 4 bytes more
    // The 4 added here skip the selected chord, so offsets from settings start at the first real
    // setting. Field numbers counted from the selected chord are therefore one higher.
    const qsizetype settings = chord3 + 1716 + 4;
    struct Case {
        const char *what;
        std::function<void(QByteArray &)> change;
        const char *why;
    };
    // Makes a change that overwrites four bytes at a fixed offset. The offset and value are
    // captured by copy, since the function runs after put has returned.
    const auto put = [](qsizetype at, std::int32_t v) {
        return [at, v](QByteArray &b) { b.replace(at, 4, int32Bytes(v)); };
    };
    // The offsets follow the record layout: in the fret case, 20 skips the first position, 8 the
    // two flags and 3 leads to the fourth string. Messages count chords, positions and strings
    // from 1. In the comments cases the length byte at 85 becomes 5, so the chord count and the
    // first byte of chord 1 are read as text, and their small values are control characters. Cut
    // at 88, only two of those five bytes are left, and the message names the end of the file
    // instead.
    const Case cases[] = {
        {"unknown type", [&](QByteArray &b) { b.replace(chord3 + 1705, 5, "Foo\x03C"); b.remove(chord3 + 1704, 1).insert(chord3 + 1704, char(3)); },
         "chord 3 has the unknown type 'Foo'"},
        {"unknown root", [&](QByteArray &b) { b[chord2 + 1704 + 10 + 1] = 'H'; }, "chord 2 has the unknown root 'H'"},
        {"fret", [&](QByteArray &b) { b[chord2 + 20 + 8 + 3] = char(99); }, "chord 2 has in position 2 the fret 99 on string 4"},
        {"finger", [&](QByteArray &b) { b[90 + 14 + 5] = char(7); }, "chord 1 has in position 1 the finger 7 on string 6"},
        {"valid flag", put(90 + 40, 2), "chord 1 has in position 3 the flags 2 and 1, not 0 or 1"},
        {"pattern length", put(chord2 + 160, 100000), "chord 2 has the pattern length 100000"},
        {"octave shift", put(90 + 1700, -4000), "chord 1 has the octave shift -4000"},
        {"position", put(chord3 + 1712, 70000), "chord 3 has the position 70000"},
        {"title", [](QByteArray &b) { b[3] = '\x01'; }, "there are control characters in the title"},
        {"comments", [](QByteArray &b) { b[85] = '\x05'; }, "there are control characters in the comments"},
        {"cut in the comments", [](QByteArray &b) { b[85] = '\x05'; b.truncate(88); }, "it ends in the comments"},
        {"colour", put(settings + 4 * 2, 1000), "the setting selection colour is 1000"},
        {"flag", put(settings + 4 * 17, INT32_MIN), "the setting autorewind is -2147483648"},
        {"speed", put(settings + 4 * 18 + 2, 256), "the setting speed is 256"},
        {"count", put(86, 4), "it counts 4 chords, more than its 5328 bytes can hold"},
        {"empty", [](QByteArray &b) { b.clear(); }, "it is empty"},
        {"cut in a chord", [&](QByteArray &b) { b.truncate(chord3 + 100); }, "it counts 3 chords, more than its 3626 bytes can hold"},
        {"cut in the settings", [&](QByteArray &b) { b.truncate(settings + 20); }, "it ends in the settings after the chords"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy of the valid bytes, so exactly one change is the
        // reason for the refusal.
        QByteArray bytes = good;
        c.change(bytes);
        writeBytes(path("song.cms"), bytes);
        CQuorDoc doc(m_defaults);
        doc.OnNewDocument();
        const QByteArray before = stored(doc);
        // load returns the message instead of showing it, so no recorder is needed here.
        const FileResult result = doc.load(path("song.cms"));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message.toStdString(),
                  (path("song.cms") + " is not a chord sequence: " + c.why + ".").toStdString());
        EXPECT_EQ(stored(doc), before);
    }
}

TEST_F(SequenceFile, RandomBytesNeverOpenAsASequence) {
    // The fixed seed makes every run use the same 3000 inputs, so a failure can be repeated.
    std::mt19937 random(29);
    int refused = 0;
    for (int i = 0; i < 3000; ++i) {
        // Lengths run from 0 to 5999, which covers empty data as well as data long enough for
        // several chords.
        QByteArray bytes(static_cast<qsizetype>(random() % 6000), Qt::Uninitialized);
        for (char &b : bytes)
            b = static_cast<char>(random());
        ArchiveReader in(bytes);
        CQuorDoc doc(m_defaults);
        refused += doc.Serialize(in) ? 0 : 1;
    }
    EXPECT_EQ(refused, 3000);
}

// What a file keeps after its last field (a block a later version adds)
// is not read; what was read saves back byte for byte.
TEST_F(SequenceFile, BytesAfterTheLastFieldAreAllowedAndDropped) {
    CQuorDoc source(m_defaults);
    source.OnNewDocument();
    source.chords.push_back(std::make_unique<CChord>(takeChord(9, "A", "Minor (m)", 2)));
    const QByteArray good = stored(source);
    // The length 16 is given because the added block contains zero bytes.
    writeBytes(path("later.cms"), good + QByteArray("QEXT\x01\x00\x00\x00\x04\x00\x00\x00keys", 16));
    CQuorDoc doc(m_defaults);
    ASSERT_TRUE(doc.load(path("later.cms")).ok);
    EXPECT_EQ(stored(doc), good);
}

// Values just outside their tables come from real files and are mended,
// not refused; so is a selection past the chords.
TEST_F(SequenceFile, ValuesJustOutsideTheirTablesStillOpen) {
    CChord chord = takeChord(0, "C", "Major", 0);
    CQuorDoc source(m_defaults);
    source.OnNewDocument();
    // Position 8 is one above the last index and becomes 7, and pattern length 0 becomes 1. Octave
    // shift 2 is within what the reader accepts and stays, unlike the -4000 refused above.
    chord.position = 8;
    chord.patternLength = 0;
    chord.octaveShift = 2;
    source.chords.push_back(std::make_unique<CChord>(chord));
    // A selection with no chord behind it becomes -1, meaning none, rather than the last chord.
    source.selected = 4000;
    source.settings.speed = 0;
    source.settings.backgroundColour = -1;
    source.settings.repeat = 2;
    ArchiveWriter out;
    source.Serialize(out);
    ArchiveReader in(out.data());
    CQuorDoc doc(m_defaults);
    ASSERT_TRUE(doc.Serialize(in));
    EXPECT_EQ(doc.chords[0]->position, 7);
    EXPECT_EQ(doc.chords[0]->patternLength, 1);
    EXPECT_EQ(doc.chords[0]->octaveShift, 2);
    EXPECT_EQ(doc.selected, -1);
    EXPECT_EQ(doc.settings.speed, 1);
    EXPECT_EQ(doc.settings.backgroundColour, 0);
    // The repeat value 2 is kept as read and not reduced to 0 or 1.
    EXPECT_EQ(doc.settings.repeat, 2);
}

TEST_F(SequenceFile, TypeNamesAreTakenInAnyLetterCaseAsTheLibraryTakesThem) {
    CQuorDoc source(m_defaults);
    source.OnNewDocument();
    source.chords.push_back(std::make_unique<CChord>(takeChord(0, "C", "Major", 0)));
    // The name is replaced after takeChord, so the voicing is still that of "Major". The reader
    // accepts this because it looks the type name up in the catalogue and does not compare the
    // voicing with it.
    source.chords[0]->typeName = "minor 7TH (M7)";
    ArchiveWriter out;
    source.Serialize(out);
    ArchiveReader in(out.data());
    CQuorDoc doc(m_defaults);
    EXPECT_TRUE(doc.Serialize(in));
}

// The writer keeps to the reader's bound: it never writes what would not
// open again, and the old file stays.
TEST_F(SequenceFile, ASequenceLargerThanTheBoundIsNotWritten) {
    CQuorDoc doc(m_defaults);
    doc.OnNewDocument();
    doc.chords.push_back(std::make_unique<CChord>(takeChord(0, "C", "Major", 0)));
    writeBytes(path("old.cms"), "old");
    // The sequence takes 176 + 1716 = 1892 bytes, so a bound of 1891 is one too small and 1892
    // just fits: the bound itself is allowed.
    const FileResult refused = doc.save(path("old.cms"), 1891);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message,
              path("old.cms") + " was not written: the sequence takes 1892 bytes, more than a sequence file can hold.");
    // The size has to be known before the target is opened for writing, or the old content would
    // be lost by then.
    EXPECT_EQ(fileBytes(path("old.cms")), "old");
    ASSERT_TRUE(doc.save(path("old.cms"), 1892).ok);
    CQuorDoc back(m_defaults);
    // Reading uses the same inclusive bound, so whatever save accepts under a bound, load accepts
    // under it too.
    EXPECT_TRUE(back.load(path("old.cms"), 1892).ok);
    EXPECT_FALSE(back.load(path("old.cms"), 1891).ok);
}

TEST_F(SequenceFile, AMissingFileSaysCanNotOpenWithItsPath) {
    MessageRecorder messages;
    CQuorDoc doc(m_defaults);
    EXPECT_FALSE(doc.OnOpenDocument(path("none.cms")));
    ASSERT_EQ(messages.messages.size(), 1u);
    // The message differs from the one for a bad file: here the file could not be opened at all,
    // so nothing is said about its content.
    EXPECT_EQ(messages.messages[0].text, "Can not open " + path("none.cms"));
    EXPECT_EQ(messages.messages[0].caption, "Quor Error!");
}

TEST_F(SequenceFile, SettingsThatIndexTablesAreBroughtIntoRange) {
    QByteArray bytes = newSequenceBytes();
    // Counts fields from the selected chord at byte 90, field 0, and works for the 19 integers;
    // the single bytes and the speed behind them are addressed directly below.
    auto put = [&](int field, std::int32_t v) { bytes.replace(86 + 4 + 4 * field, 4, int32Bytes(v)); };
    put(0, 5);                                        // selected, with no chords
    put(1, -3);                                       // thumbnail colour
    put(8, 8);                                        // title colour
    put(13, 9);                                       // separation
    bytes[90 + 4 * 19] = char(200);                   // instrument
    bytes[90 + 4 * 19 + 1] = char(12);                // note decay
    bytes.replace(90 + 4 * 19 + 2, 4, int32Bytes(0)); // speed
    // The reader is made after the last patch, so it sees all of the changed bytes.
    ArchiveReader in(bytes);
    CQuorDoc doc(m_defaults);
    ASSERT_TRUE(doc.Serialize(in));
    EXPECT_EQ(doc.selected, -1);
    EXPECT_EQ(doc.settings.thumbnailColour, 0);
    // Colour 8 is one past the end and becomes 7, while -3 becomes 0: values go to the nearest end
    // of their range. The note decay has gaps in its range, and 12 becomes 8.
    EXPECT_EQ(doc.settings.titleColour, 7);
    EXPECT_EQ(doc.settings.separation, 3);
    EXPECT_EQ(doc.settings.instrument, 127);
    EXPECT_EQ(doc.settings.noteDecay, 8);
    EXPECT_EQ(doc.settings.speed, 1);

    // Every decay comes out as one the player knows.
    for (int v = 0; v < 256; ++v) {
        const int d = validNoteDecay(static_cast<std::uint8_t>(v));
        EXPECT_TRUE(d == 1 || d == 2 || d == 4 || d == 8 || d == 16) << v;
        // The other half of the rule: a decay that is already valid comes back unchanged. Without
        // this check a function that returned 1 for everything would pass.
        EXPECT_TRUE(d == v || (v != 1 && v != 2 && v != 4 && v != 8 && v != 16)) << v;
    }
}

TEST_F(SequenceFile, RemoveAllChordsSaysWhetherItRemovedAndKeepsTheSelection) {
    CQuorDoc doc(m_defaults);
    doc.OnNewDocument();
    EXPECT_FALSE(doc.RemoveAllChords()); // nothing removed

    doc.chords.push_back(std::make_unique<CChord>(takeChord(0, "C", "Major", 0)));
    doc.selected = 0;
    EXPECT_TRUE(doc.RemoveAllChords());
    EXPECT_TRUE(doc.chords.empty());
    // Removing the chords does not touch selected, so it stays 0 although the list is empty; code
    // that uses it as an index has to check the list first.
    EXPECT_EQ(doc.selected, 0);
}

TEST_F(SequenceFile, AFailedSaveReportsItAndKeepsTheDocumentsPath) {
    CQuorDoc doc(m_defaults);
    doc.OnNewDocument();
    doc.setModified();
    MessageRecorder messages;
    // path only joins the names and creates nothing, so the folder does not exist and the file
    // can't be opened for writing.
    EXPECT_FALSE(doc.OnSaveDocument(path("no such folder/x.cms")));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_FALSE(messages.messages[0].text.isEmpty());
    EXPECT_TRUE(doc.pathName().isEmpty());
    // The document stays marked as modified, so its changes still count as unsaved.
    EXPECT_TRUE(doc.isModified());
}

TEST_F(SequenceFile, RepeatedNamesAreReadIntoOneSharedTextAndStayIndependent) {
    CQuorDoc doc(m_defaults);
    doc.OnNewDocument();
    doc.title = doc.subtitle = QString(80, 'x');
    // Odd chords are "E" and even ones "C"; chords 0 and 3 are "Major" and the rest "Minor (m)".
    // So chords 1 and 5 share a root name, and chords 1 and 4 a type name.
    for (int i = 0; i < 6; ++i)
        doc.chords.push_back(std::make_unique<CChord>(
            takeChord(i % 2 ? 4 : 0, i % 2 ? "E" : "C", i % 3 ? "Minor (m)" : "Major", 0)));
    ArchiveWriter out;
    doc.Serialize(out);
    CQuorDoc read(m_defaults);
    ArchiveReader in(out.data());
    ASSERT_TRUE(read.Serialize(in));
    ASSERT_EQ(read.chords.size(), 6u);
    const auto &c = read.chords;
    EXPECT_EQ(c[1]->rootName, "E");
    EXPECT_EQ(c[2]->typeName, "Minor (m)");
    // Equal addresses mean that both strings use one buffer. constData has to be used, because
    // data on a string that is not const would detach it and give each its own copy.
    EXPECT_EQ(c[1]->rootName.constData(), c[5]->rootName.constData()) << "one text for every E";
    EXPECT_EQ(c[1]->typeName.constData(), c[4]->typeName.constData());
    // A text too long to pool is read as it is, each time.
    EXPECT_EQ(read.subtitle, QString(80, 'x'));
    EXPECT_NE(read.title.constData(), read.subtitle.constData());
    // Changing one chord's name leaves the others alone.
    c[1]->rootName[0] = 'F';
    EXPECT_EQ(c[5]->rootName, "E");
}

// A file of many read buffers, with cells other than 0 and 1 and a block of
// a later version after the settings, opens and saves back byte for byte;
// cut short anywhere it is refused and leaves the open sequence as it was.
TEST_F(SequenceFile, ALargeFileReadAsItIsParsedSavesBackByteForByte) {
    CQuorDoc source(m_defaults);
    source.OnNewDocument();
    // The roots, positions and changed cells repeat with different periods, so neighbouring
    // records differ and a mix-up between chords would show in the bytes.
    for (int i = 0; i < 400; ++i) {
        auto chord = std::make_unique<CChord>(takeChord(i % 12, rootNameOfNumber(i % 12), "Major", i % 8));
        // Every seventh chord gets one unusual cell: -i for even i, INT32_MAX - i for odd i. Chord
        // 7 thus holds INT32_MAX - 7 in row 1, step 7.
        if (i % 7 == 0)
            chord->pattern.setCell(i % 6, i % 64, i % 2 == 0 ? -i : INT32_MAX - i);
        source.chords.push_back(std::move(chord));
    }
    // Adds a block with an unfamiliar tag, which has to come through loading and saving as it is.
    source.extension.unknown.push_back({{'L', 'A', 'T', 'R'}, QByteArray("later")});
    ASSERT_TRUE(source.save(path("large.cms")).ok);
    const QByteArray bytes = fileBytes(path("large.cms"));
    // Makes sure that the file is longer than two buffers; otherwise the reader would not have to
    // refill in the middle of the data and the test would prove little.
    ASSERT_GT(bytes.size(), 2 * ArchiveReader::kDeviceBufferBytes);

    CQuorDoc doc(m_defaults);
    const FileResult opened = doc.load(path("large.cms"));
    ASSERT_TRUE(opened.ok) << opened.message.toStdString();
    EXPECT_TRUE(opened.message.isEmpty());
    // takeChord had set this cell to 1, and i = 0 overwrote it with -0, which is 0.
    EXPECT_EQ(doc.chords[0]->pattern.cell(0, 0), 0);
    EXPECT_EQ(doc.chords[7]->pattern.cell(1, 7), INT32_MAX - 7);
    // Chords 1 and 2 have the same untouched pattern, and after loading they use one copy of it.
    EXPECT_TRUE(doc.chords[1]->pattern.sharesWith(doc.chords[2]->pattern));
    ASSERT_TRUE(doc.save(path("again.cms")).ok);
    EXPECT_EQ(fileBytes(path("again.cms")), bytes);

    const QByteArray before = stored(doc);
    // Besides an empty and a very short file, the cuts fall exactly at the end of the first
    // buffer, one byte into the second and close to the end of the file.
    for (qsizetype n : {qsizetype(0), qsizetype(100), ArchiveReader::kDeviceBufferBytes,
                        ArchiveReader::kDeviceBufferBytes + 1, bytes.size() - 100}) {
        SCOPED_TRACE(n);
        writeBytes(path("cut.cms"), bytes.first(n));
        const FileResult cut = doc.load(path("cut.cms"));
        EXPECT_FALSE(cut.ok);
        EXPECT_TRUE(cut.message.contains("is not a chord sequence")) << cut.message.toStdString();
        EXPECT_EQ(stored(doc), before);
        // The path is still the one set by the last successful save, so a refused load does not
        // redirect later saves to the cut file.
        EXPECT_EQ(doc.pathName(), path("again.cms"));
    }
}
