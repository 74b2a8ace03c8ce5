// Writes the seed corpus of the fuzz targets with the program's own
// writers: make_seeds DIR makes DIR/cms, DIR/ptn, DIR/frt, DIR/fst, DIR/bmp, DIR/socket,
// DIR/symbol (chord symbols as the writer spells them, and a few typed ones),
// DIR/chordpro (the published example songs of the tests and a few broken ones), DIR/musicxml.
// make_seeds --open DIR opens every sequence in DIR/cms and fails when one
// is refused or does not save back byte for byte: what the program wrote
// must keep opening as it was.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <climits>
#include <cstdio>

#include "data/archive.h"
#include "data/quor_doc.h"
#include "fretboard/fretboard_config_file.h"
#include "sequence/musicxml_export.h"
#include "settings/app_state.h"
#include "settings/fretboard_settings_file.h"
#include "settings/sequence_defaults_store.h"
#include "settings/startup_settings.h"
#include "shell/hand_over_message.h"
#include "sound/strum_pattern_file.h"
#include "chord_symbol.h"
#include "zv_chord.h"

namespace {

// Cleared when a seed cannot be made. The run still goes on to the remaining seeds, and main turns
// the flag into exit code 1 at the end.
bool g_ok = true;

// Makes the folder on demand and replaces a file of the same name, so a second run refreshes the
// corpus. A short write counts as a failure just like a file that cannot be opened.
void seed(const QString &dir, const QString &name, const QByteArray &bytes) {
    QDir().mkpath(dir);
    QFile file(QDir(dir).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        g_ok = false;
    }
}

// The voicing comes from the root number while the name is stored as given, so a caller has to
// pass a matching pair, such as 1 with "C#\\Db". The second pattern cell has index 7, the last one
// inside the pattern length of 8.
std::unique_ptr<CChord> chord(int root, const char *rootName, const char *type, int position) {
    auto c = std::make_unique<CChord>();
    GetChord(root, type, &c->voicing);
    c->typeName = QString::fromLatin1(type);
    c->rootName = QString::fromLatin1(rootName);
    c->patternLength = 8;
    c->pattern.setCell(0, 0, 1);
    c->pattern.setCell(5, 7, 1);
    c->position = position;
    return c;
}

// Gives the bytes Serialize produces without going through a file, which lets wide-title.cms be
// cut and joined in memory.
QByteArray stored(const CQuorDoc &doc) {
    ArchiveWriter ar;
    doc.Serialize(ar);
    return ar.take();
}

// One document grows through the whole function and each seed stores it as it stands, so the order
// matters: a chord or cell added earlier is also in every later seed.
void sequences(const QString &dir) {
    AppState state(dir);
    CQuorDoc doc(state.sequenceDefaults().values());
    doc.OnNewDocument();
    seed(dir, "new.cms", stored(doc));
    doc.chords.push_back(chord(0, "C", "Major", 0));
    seed(dir, "one-chord.cms", stored(doc));
    doc.chords.push_back(chord(1, "C#\\Db", "Minor 7th (m7)", 1));
    doc.chords.push_back(chord(11, "B", "13th #9th (13#9)", 7));
    doc.comments = QString(300, QLatin1Char('c')); // the 16-bit length form
    doc.selected = 2;
    seed(dir, "three-chords.cms", stored(doc));

    // Cells other than 0 and 1, which the pattern files may bring in.
    doc.chords[1]->pattern.setCell(2, 3, 2);
    // Index 63 lies past this chord's pattern length of 8, so the seed holds a negative value in a
    // cell beyond the length in use. INT32_MAX below is the other extreme.
    doc.chords[1]->pattern.setCell(4, 63, -1);
    doc.chords[2]->pattern.setCell(0, 0, INT32_MAX);
    seed(dir, "stored-cells.cms", stored(doc));

    // A title in the 16-bit character form, which only other writers use.
    ArchiveWriter wide;
    // The bytes 0xFF and the 16-bit 0xFFFE announce wide text. The 2 after them counts characters,
    // not bytes: four bytes follow, for Q and the euro sign.
    wide.writeUInt8(0xFF);
    wide.writeUInt16(0xFFFE);
    wide.writeUInt8(2);
    wide.writeUInt16(u'Q');
    wide.writeUInt16(0x20AC);
    QByteArray bytes = stored(doc);
    // Encodes the title alone to learn how many bytes it takes at the front of the stored
    // document. The size depends on the title, so it is measured and not assumed.
    const QByteArray title = [&] {
        ArchiveWriter t;
        t.writeCountedString(doc.title);
        return t.take();
    }();
    // Cutting by the title's size works only while the title is the first thing Serialize writes.
    // If a field moves in front of it, this seed becomes a damaged file instead of a wide title.
    seed(dir, "wide-title.cms", wide.data() + bytes.sliced(title.size()));
}

// Covers both ends: a pattern as constructed, and one of length 64 whose cells alternate like a
// chessboard, with 0 at (0,0) and 1 at (0,1) and (1,0).
void patterns(const QString &dir) {
    StrumPattern p;
    seed(dir, "empty.ptn", writeStrumPatternBytes(p));
    p.length = 64;
    for (int r = 0; r < kPatternRows; ++r) {
        for (int s = 0; s < kPatternSteps; ++s) {
            p.cells[r][s] = (r + s) % 2;
        }
    }
    seed(dir, "full.ptn", writeStrumPatternBytes(p));
}

void configurations(const QString &dir) {
    FretboardConfiguration c;
    seed(dir, "empty.frt", writeFretboardConfigurationBytes(c));
    // The cell [0][3] is set in both tables, so the seed has one place that is checked and marked
    // at once.
    c.checked[0][3] = c.checked[5][24] = c.marked[0][3] = 1;
    c.title = QStringLiteral("Blues");
    c.comments = QStringLiteral("a\r\nb");
    seed(dir, "blues.frt", writeFretboardConfigurationBytes(c));
}

void settings(const QString &dir) {
    PersistedSettings s;
    seed(dir, "first-run-ZV_lst.ptn", writeStartupSettings(s));
    ArchiveWriter block;
    writeFretboardSettingsBlock(block, s.fretboard);
    seed(dir, "default.fst", block.data());
    // Only the path changes between the two blocks, so empty-path.fst differs from default.fst in
    // nothing but that string.
    s.fretboard.backgroundImagePath.clear();
    ArchiveWriter empty;
    writeFretboardSettingsBlock(empty, s.fretboard);
    seed(dir, "empty-path.fst", empty.data());
}

void bitmaps(const QString &dir) {
    // At a width of 5, the rows of the indexed and mono bitmaps need padding to BMP's four-byte
    // boundary: 5 bytes become 8 at 8 bits a pixel, and 1 byte becomes 4 at 1 bit.
    QImage rgb(5, 3, QImage::Format_RGB32);
    rgb.fill(qRgb(200, 180, 0));
    rgb.setPixel(1, 1, qRgb(0, 0, 200));
    const QImage indexed = rgb.convertToFormat(QImage::Format_Indexed8);
    const QImage mono = rgb.convertToFormat(QImage::Format_Mono);
    // All three are conversions of the same picture, so the seeds differ in pixel format and not
    // in content.
    const std::pair<const char *, QImage> images[] = {
        {"rgb.bmp", rgb}, {"indexed.bmp", indexed}, {"mono.bmp", mono}};
    for (const auto &[name, image] : images) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        seed(dir, name, bytes);
    }
}

void handOvers(const QString &dir) {
    seed(dir, "none.msg", handOverMessage({}));
    seed(dir, "one.msg", handOverMessage({QStringLiteral("/home/me/song.cms")}));
    // Four entries: a null and an empty string follow each other, and the last path has accented
    // letters and a character that takes two UTF-16 units.
    seed(dir, "several.msg",
         handOverMessage({QStringLiteral("/tmp/a.cms"), QString(), QStringLiteral(""),
                          QString::fromUtf8("/home/me/\u00e9t\u00e9 \U0001F3B8.cms")}));
}

// Scores as the export writes them, plain and compressed, and one written by
// hand with what other programs put in: degrees, a bass, a diagram of its own.
void scores(const QString &dir) {
    AppState state(dir);
    CQuorDoc doc(state.sequenceDefaults().values());
    doc.OnNewDocument();
    doc.chords.push_back(chord(5, "F", "Major", 0));
    doc.chords.push_back(chord(9, "A", "Minor 7th (m7)", 1));
    doc.chords.push_back(chord(1, "C#\\Db", "Triad:Major,1st revolution", 0));
    doc.chords.push_back(chord(7, "G", "13th #9th (13#9)", 2));
    doc.chords[1]->octaveShift = 1;
    QByteArray xml;
    QBuffer buffer(&xml);
    buffer.open(QIODevice::WriteOnly);
    writeMusicXml(doc, buffer, {});
    seed(dir, "four.musicxml", xml);
    const QString mxl = QDir(dir).filePath("four.mxl");
    // exportSequenceMusicXml writes to the path itself and does not pass through seed(), so the
    // folder and the failure flag are handled here.
    QDir().mkpath(dir);
    if (!exportSequenceMusicXml(doc, mxl, {MusicXmlMeasures::PatternLength, MusicXmlNotes::Played, {}, 0}))
        g_ok = false;
    // The first harmony builds a 7b9 from a dominant kind and an added ninth lowered by one. The
    // second puts C over E, with a frame that lists only strings 5, 4 and 2 of its six and a barre
    // that starts on string 4 and stops on string 2. There are no note elements.
    seed(dir, "other.xml", R"(<?xml version="1.0"?>
<score-partwise version="4.0"><work><work-title>Other</work-title></work>
<part-list><score-part id="P1"><part-name>G</part-name></score-part></part-list>
<part id="P1"><measure number="1"><attributes><divisions>1</divisions><time><beats>3</beats><beat-type>4</beat-type></time></attributes>
<direction><sound tempo="120"/></direction>
<harmony><root><root-step>B</root-step><root-alter>-1</root-alter></root><kind text="7b9">dominant</kind>
<degree><degree-value>9</degree-value><degree-alter>-1</degree-alter><degree-type>add</degree-type></degree></harmony>
<harmony><root><root-step>C</root-step></root><kind>major</kind><bass><bass-step>E</bass-step></bass>
<frame><frame-strings>6</frame-strings><frame-frets>4</frame-frets><first-fret>1</first-fret>
<frame-note><string>5</string><fret>3</fret><fingering>3</fingering></frame-note>
<frame-note><string>4</string><fret>2</fret><fingering>2</fingering><barre type="start"/></frame-note>
<frame-note><string>2</string><fret>1</fret><fingering>1</fingering><barre type="stop"/></frame-note>
</frame></harmony></measure></part></score-partwise>
)");
}

} // namespace

// Pairs each type with a changing root and bass: t = 1 gives root 1 over bass 5. When t is a
// multiple of 3 the two are equal, as 3 and 3 for t = 3, so symbols without a passed-in bass occur
// too. The counter n runs on into the typed symbols, which keeps the numbering continuous.
void symbols(const QString &dir) {
    int n = 0;
    for (int t = 0; t < GetKnownChordTypes(); ++t) {
        char name[50] = {};
        GetTypeName(t, name);
        seed(dir, QStringLiteral("type%1").arg(n++), QByteArray::fromStdString(music::chordSymbol(t % 12, name, (t * 5) % 12)));
    }
    // The literals are split because a hex escape takes every hex digit after it: unsplit, the 7
    // would become part of \x94.
    for (const char *typed : {"C-7", "C\xCE\x94" "7", "B\xE2\x99\xAD" "m(maj7)", "N.C.", "C Minor 7th (m7)/G", "Cmaj7q"})
        seed(dir, QStringLiteral("typed%1").arg(n++), QByteArray(typed));
}

// Stops at the first file that is refused or saves differently, and returns the exit code for
// main.
int openSequences(const QDir &dir) {
    AppState state(dir.path());
    int opened = 0;
    for (const QFileInfo &file : dir.entryInfoList({QStringLiteral("*.cms")}, QDir::Files)) {
        CQuorDoc doc(state.sequenceDefaults().values());
        if (const FileResult loaded = doc.load(file.filePath()); !loaded) {
            std::fprintf(stderr, "%s\n", qPrintable(loaded.message));
            return 1;
        }
        // Counted before the skip below: a wide- file must still open, it is only spared the byte
        // comparison.
        ++opened;
        // The 16-bit text form, which only other writers use, is written
        // back in the 8-bit form.
        if (file.fileName().startsWith(QStringLiteral("wide-")))
            continue;
        const QString copy = QDir(dir.path()).filePath(QStringLiteral("saved.again"));
        const FileResult saved = doc.save(copy);
        QFile original(file.filePath()), again(copy);
        // The files are read only when the save and both opens succeeded, so a failure in any of
        // them counts as a difference.
        const bool same = saved && original.open(QIODevice::ReadOnly) && again.open(QIODevice::ReadOnly) &&
                          original.readAll() == again.readAll();
        // The copy goes before the verdict, so a file that fails leaves nothing extra in the
        // folder.
        QFile::remove(copy);
        if (!same) {
            std::fprintf(stderr, "%s does not save back byte for byte\n", qPrintable(file.filePath()));
            return 1;
        }
    }
    std::printf("%d sequences open\n", opened);
    // A folder without sequences fails too; otherwise a mistyped DIR would look like a success.
    return opened > 0 ? 0 : 1;
}

// Copies the songs from the source tree, whose path is compiled in through QUOR_SOURCE_DIR. A
// missing song fails the run but does not keep the others from being written.
void songs(const QString &dir) {
    for (const char *name : {"swinglow.cho", "mollymalone.cho", "html5_grid_bars.cho"}) {
        QFile file(QStringLiteral(QUOR_SOURCE_DIR "/tests/data/chordpro/") + QString::fromLatin1(name));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "make_seeds: cannot read %s\n", name);
            g_ok = false;
            continue;
        }
        seed(dir, QString::fromLatin1(name), file.readAll());
    }
    // In turn: a directive and a chord left open, a section begun inside another, a define with
    // two frets, and a byte that is not valid UTF-8 beside CRLF line ends and a section closed by
    // the wrong directive.
    const char *broken[] = {"{title: open\n[C]la", "{soc}\n{sov}\n[Am\n", "{define: X base-fret 30 frets 1 2}\n",
                            "caf\xe9 [C]\r\n{sot}\n{eoc}\n"};
    int n = 0;
    for (const char *text : broken)
        seed(dir, QStringLiteral("broken%1.cho").arg(n++), QByteArray(text));
}

// Exit code 2 means wrong usage, 1 a seed or sequence that failed, 0 success. With --open, DIR is
// the same corpus root the writing mode takes; the cms folder is added here.
int main(int argc, char **argv) {
    if (argc == 3 && QByteArrayView(argv[1]) == "--open")
        return openSequences(QDir(QDir(QString::fromLocal8Bit(argv[2])).filePath("cms")));
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIR | make_seeds --open DIR\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    sequences(root.filePath("cms"));
    patterns(root.filePath("ptn"));
    configurations(root.filePath("frt"));
    settings(root.filePath("fst"));
    bitmaps(root.filePath("bmp"));
    handOvers(root.filePath("socket"));
    symbols(root.filePath("symbol"));
    songs(root.filePath("chordpro"));
    scores(root.filePath("musicxml"));
    return g_ok ? 0 : 1;
}
