/*
 * Checks where the layout puts the titles, chords and lyrics of a ChordPro text, and how lines
 * wrap on a narrow sheet. Each test lays out a short song, picks the items of one kind and
 * compares their boxes with one another. Exact coordinates are avoided because text widths depend
 * on the fonts.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "qt_test_app.h"
#include "sequence/chordpro_song.h"
#include "sequence/song_sheet_layout.h"

namespace {

// Set up at namespace scope, before any test runs, because measuring text needs a running
// application object.
const auto &kQtApp = testAppEnvironment<QApplication>();

using Kind = SongSheetItem::Kind;

// Chord names are shown unchanged, and "Zz" is the one name reported as unreadable, so the marking
// can be tested without the real chord reader.
SongSheetLayout layOut(const char *text, qreal width) {
    return layoutSongSheet(
        chordpro::Song::read(text), SongSheetFonts::atZoom(100), width, 0, [](const QString &n) { return n; },
        [](const QString &n) { return n != QStringLiteral("Zz"); });
}

// The pointers lead into layout.items, in its order. The layout must outlive the result, so don't
// pass a temporary.
std::vector<const SongSheetItem *> itemsOf(const SongSheetLayout &layout, Kind kind) {
    std::vector<const SongSheetItem *> out;
    for (const SongSheetItem &item : layout.items) {
        if (item.kind == kind)
            out.push_back(&item);
    }
    return out;
}

} // namespace

TEST(SongSheetLayout, EachChordStandsAboveItsSyllableAndChordsNeverOverlap) {
    const SongSheetLayout layout = layOut("{title: Swing Low}\nSwing [D]low, sweet [G]chari[D7]ot", 800);
    ASSERT_EQ(itemsOf(layout, Kind::Title).size(), 1u);
    const auto chords = itemsOf(layout, Kind::Chord);
    const auto lyrics = itemsOf(layout, Kind::Lyrics);
    ASSERT_EQ(chords.size(), 3u);
    ASSERT_EQ(lyrics.size(), 4u); // "Swing ", "low, sweet ", "chari", "ot"
    // "Swing " has no chord over it, so the lyrics run one index ahead of the chords: chord 0
    // belongs to lyric 1.
    EXPECT_EQ(lyrics[1]->text, QStringLiteral("low, sweet "));
    EXPECT_DOUBLE_EQ(chords[0]->box.left(), lyrics[1]->box.left());
    EXPECT_LT(chords[0]->box.bottom(), lyrics[1]->box.top() + 1);
    // "chari" is shorter than "G " needs: the next syllable moves right.
    for (std::size_t i = 1; i < chords.size(); ++i)
        EXPECT_GE(chords[i]->box.left(), chords[i - 1]->box.right()) << i;
    EXPECT_EQ(chords[2]->line, 1);
    EXPECT_EQ(chords[2]->chord, 2);
}

TEST(SongSheetLayout, ANarrowSheetReflowsTheLineAndKeepsEveryChordAndWord) {
    const char *song = "[C]Twinkle, twinkle, [F]little [C]star, how I [G]wonder what you [C]are";
    const SongSheetLayout wide = layOut(song, 2000);
    const SongSheetLayout narrow = layOut(song, 220);
    EXPECT_GT(narrow.height, wide.height);
    EXPECT_EQ(itemsOf(narrow, Kind::Chord).size(), 5u);
    QString words;
    for (const SongSheetItem *item : itemsOf(narrow, Kind::Lyrics)) {
        EXPECT_LE(item->box.right(), 220) << item->text.toStdString();
        // The added space keeps words apart where a line was broken, and simplified() folds the
        // doubles. This works because each chord in this song starts a word; one inside a word
        // would split it.
        words += item->text + QLatin1Char(' ');
    }
    EXPECT_EQ(words.simplified(), QStringLiteral("Twinkle, twinkle, little star, how I wonder what you are"));
}

TEST(SongSheetLayout, AClickFindsTheChordAndAnUnreadableChordIsMarked) {
    const SongSheetLayout layout = layOut("[Am]one [Zz]two", 600);
    const auto chords = itemsOf(layout, Kind::Chord);
    ASSERT_EQ(chords.size(), 2u);
    EXPECT_FALSE(chords[0]->unreadable);
    EXPECT_TRUE(chords[1]->unreadable);
    // chordAt returns the item inside the layout itself, so comparing pointers is enough. A point
    // outside the sheet gives null.
    EXPECT_EQ(layout.chordAt(chords[1]->box.center()), chords[1]);
    EXPECT_EQ(layout.chordAt(QPointF(-5, -5)), nullptr);
}
