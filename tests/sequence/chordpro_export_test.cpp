// A sequence as ChordPro, checked by a reader of its own that knows only
// the ChordPro format (not the song model the program reads songs with).
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <map>

#include "data/quor_doc.h"
#include "sequence/chordpro_export.h"
#include "sequence/chordpro_song.h"
#include "sequence/song_sheet_chords.h"
#include "sequence/song_sheet_symbols.h"
#include "settings/app_state.h"
#include "settings/sequence_defaults_store.h"
#include "zv_chord.h"

namespace {

// What another ChordPro program sees: the defines by name (frets from the
// nut, -1 muted; fingers, 0 none) and the chord names in order.
struct Seen {
    std::map<QString, std::pair<std::array<int, 6>, std::array<int, 6>>> defines;
    QStringList chords;
    std::map<QString, QString> directives;
};

// The define pattern is tried first because the general directive pattern would match a define
// line too and store it under "define". Lines that match neither are searched for bracketed names,
// which are appended in reading order with repeats kept, so the n-th name belongs to the n-th
// chord of the sequence.
Seen readIndependently(const QByteArray &bytes) {
    Seen seen;
    // The captures are the name, the base fret, the six frets and, where written, the six fingers.
    // The name is a run without spaces, so a define with a space in its name does not match.
    const QRegularExpression define(QStringLiteral(
        R"(^\{define:\s*(\S+)\s+base-fret\s+(\d+)\s+frets\s+((?:[x\d]+\s*){6})(?:fingers\s+((?:\d+\s*){6}))?\}$)"));
    const QRegularExpression directive(QStringLiteral(R"(^\{(\w+):\s*(.*)\}$)"));
    const QRegularExpression chord(QStringLiteral(R"(\[([^\]]+)\])"));
    for (const QString &line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        if (const auto m = define.match(line); m.hasMatch()) {
            const int base = m.captured(2).toInt();
            const QStringList frets = m.captured(3).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const QStringList fingers = m.captured(4).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            std::array<int, 6> f{}, g{};
            for (int s = 0; s < 6; ++s) {
                // A diagram's fret 1 is the base fret itself, so base 3 and fret 2 give 2 + 3 - 1
                // = 4 from the nut. An open string stays 0 whatever the base is, and x becomes -1.
                f[s] = frets[s] == QStringLiteral("x") ? -1 : frets[s].toInt() == 0 ? 0 : frets[s].toInt() + base - 1;
                // Without a fingers part the capture is empty and splits into no entries, so the
                // fingers all become 0.
                g[s] = fingers.size() == 6 ? fingers[s].toInt() : 0;
            }
            // A second define of the same name replaces the first, so two fingerings exported
            // under one name show up as wrong frets for the earlier chord.
            seen.defines[m.captured(1)] = {f, g};
        } else if (const auto d = directive.match(line); d.hasMatch()) {
            seen.directives[d.captured(1)] = d.captured(2);
        } else {
            for (auto it = chord.globalMatch(line); it.hasNext();)
                seen.chords << it.next().captured(1);
        }
    }
    return seen;
}

// root is the pitch class the voicings are built from and rootName is the spelling; the caller
// keeps the two in step, as with 10 and "A#\Bb". position indexes voicing.positions and is not
// checked here.
std::unique_ptr<CChord> chordOf(int root, const char *rootName, const char *type, int position) {
    auto chord = std::make_unique<CChord>();
    GetChord(root, type, &chord->voicing);
    chord->rootName = QString::fromLatin1(rootName);
    chord->typeName = QString::fromLatin1(type);
    chord->position = position;
    chord->patternLength = 32;
    return chord;
}

} // namespace

TEST(ChordProExport, EveryTypeArrivesWithItsExactFingeringUnderAReadableName) {
    AppState state;
    CQuorDoc doc(state.sequenceDefaults().values());
    doc.OnNewDocument();
    // Braces and a line break would end or split the title directive, so the export is expected to
    // turn them into round brackets and a space.
    doc.title = QStringLiteral("All {types}\nhere");
    doc.extension.key = SequenceKey{10, false};
    const char *roots[] = {"C", "A#\\Bb", "F#\\Gb"};
    const int pcs[] = {0, 10, 6};
    for (int t = 0; t < GetKnownChordTypes(); ++t) {
        char type[50] = {};
        GetTypeName(t, type);
        for (int r = 0; r < 3; ++r) {
            // t % 3 walks through positions 0, 1 and 2, so fingerings beyond the table's first
            // entry are exported too. Where the table has no valid entry at that position, the
            // chord falls back to 0.
            auto chord = chordOf(pcs[r], roots[r], type, t % 3);
            if (chord->voicing.positions[chord->position].valid == 0)
                chord->position = 0;
            doc.chords.push_back(std::move(chord));
        }
    }
    // The same chord at another position needs a name of its own.
    doc.chords.push_back(chordOf(0, "C", "Major", 0));
    doc.chords.push_back(chordOf(0, "C", "Major", 2));

    const Seen seen = readIndependently(sequenceChordPro(doc, 3));
    EXPECT_EQ(seen.directives.at(QStringLiteral("title")), QStringLiteral("All (types) here"));
    EXPECT_EQ(seen.directives.at(QStringLiteral("key")), QStringLiteral("Bb"));
    EXPECT_EQ(seen.directives.at(QStringLiteral("capo")), QStringLiteral("3"));
    EXPECT_EQ(seen.directives.at(QStringLiteral("tempo")), QStringLiteral("75")); // speed 10
    // The loop below pairs names and chords by index, so a differing count has to stop the test
    // here.
    ASSERT_EQ(seen.chords.size(), static_cast<qsizetype>(doc.chords.size()));
    for (std::size_t i = 0; i < doc.chords.size(); ++i) {
        const CChord &chord = *doc.chords[i];
        const QString name = seen.chords[static_cast<qsizetype>(i)];
        SCOPED_TRACE(name.toStdString() + " for " + chord.typeName.toStdString());
        ASSERT_TRUE(seen.defines.count(name));
        const ChordPosition &p = chord.voicing.positions[chord.position];
        const auto &[frets, fingers] = seen.defines.at(name);
        for (int s = 0; s < 6; ++s) {
            // A fret above 24 in the voicing table is a muted string, which the reader gives as
            // -1. In the same way a finger above 4 counts as no finger, 0.
            EXPECT_EQ(frets[s], p.frets[s] > 24 ? -1 : p.frets[s]) << s;
            EXPECT_EQ(fingers[s], p.fingers[s] <= 4 ? p.fingers[s] : 0) << s;
        }
        // The name reads back as the chord (an alternate fingering's "~2" aside).
        const std::optional<SheetChord> read = readSheetChord(name.section(QLatin1Char('~'), 0, 0));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->typeName, chord.typeName);
        EXPECT_EQ(read->rootName, chord.rootName);
    }
    EXPECT_NE(seen.chords[seen.chords.size() - 1], seen.chords[seen.chords.size() - 2]);
}

TEST(ChordProExport, ImportingTheExportGivesTheSameChordsAndFingerings) {
    AppState state;
    CQuorDoc doc(state.sequenceDefaults().values());
    doc.OnNewDocument();
    doc.chords.push_back(chordOf(9, "A", "Minor 7th (m7)", 1));
    doc.chords.push_back(chordOf(2, "D", "Major", 3));
    doc.chords.push_back(chordOf(7, "G", "7th (7)", 0));
    const chordpro::Song song = chordpro::Song::read(sequenceChordPro(doc, 0));
    EXPECT_TRUE(song.problems().empty());
    const std::unique_ptr<CQuorDoc> back = songToSequence(song, state, readSheetChord);
    ASSERT_EQ(back->chords.size(), doc.chords.size());
    for (std::size_t i = 0; i < doc.chords.size(); ++i) {
        const CChord &a = *doc.chords[i];
        const CChord &b = *back->chords[i];
        EXPECT_EQ(b.rootName, a.rootName);
        EXPECT_EQ(b.typeName, a.typeName);
        const ChordPosition &pa = a.voicing.positions[a.position];
        const ChordPosition &pb = b.voicing.positions[b.position];
        for (int str = 0; str < 6; ++str)
            EXPECT_EQ(pa.frets[str] > 24 ? -1 : pa.frets[str], pb.frets[str] > 24 ? -1 : pb.frets[str]) << i;
        // Equal frets would also pass if the import had appended the fingering as an extra
        // position; the equal index shows that it found the existing entry.
        EXPECT_EQ(b.position, a.position) << i; // the table's own position, not an added one
    }
}

TEST(ChordProExport, AWriteThatFailsLeavesNoFileAndSaysSo) {
    AppState state;
    CQuorDoc doc(state.sequenceDefaults().values());
    doc.OnNewDocument();
    QTemporaryDir dir;
    // The temporary folder is new and holds no "missing/folder", so the file cannot be created
    // there.
    const FileResult result = exportSequenceChordPro(doc, 0, dir.filePath(QStringLiteral("missing/folder/out.cho")));
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.message.isEmpty());
}
