/*
 * Checks the text of the chord info: first the ChordInfo that makeChordInfo builds from a
 * looked-up voicing block, then the dialog that displays it. infoOf performs the lookup and the
 * conversion, and row flattens one string's four values so that a whole table row can be compared
 * at once. Strings are indexed from the low E at 0 to the high E at 5, whereas the dialog lists
 * them the other way round. Semitones are counted from the lowest sounding root, and the interval
 * names are derived from that count.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include <algorithm>
#include <vector>

#include "chordpanel/chord_info.h"
#include "chordpanel/chord_info_dialog.h"
#include "qt_test_app.h"
#include "res/ids.h"
#include <QApplication>

namespace {

// The root number and type select the voicings; rootName is passed on to makeChordInfo and plays
// no part in the lookup. position counts from 0 while the info shows it from 1, so position 1
// reads "2".
ChordInfo infoOf(int root, const char *rootName, const char *type, int position) {
    ChordVoicing block{};
    GetChord(root, type, &block);
    return makeChordInfo(QString::fromLatin1(rootName), root, QString::fromLatin1(type), block, position);
}

// Fret, pitch, interval, halftones of one string.
std::vector<QString> row(const ChordInfo &info, int string) {
    const ChordInfoString &s = info.strings[static_cast<std::size_t>(string)];
    return {s.fret, s.pitch, s.interval, s.halftones};
}

using Row = std::vector<QString>;

TEST(ChordInfo, CMajorPosition2RowByRow) {
    const ChordInfo info = infoOf(0, "C", "Major", 1);
    EXPECT_EQ(info.chordName, QStringLiteral("C Major"));
    EXPECT_EQ(info.position, QStringLiteral("2"));
    EXPECT_EQ(info.positionCount, QStringLiteral("5"));
    EXPECT_EQ(info.moveable, QStringLiteral("Moveable"));
    EXPECT_EQ(info.alchemy, QStringLiteral("1 , 3 , 5"));
    EXPECT_EQ(row(info, 0), (Row{"Mute", "Mute", "Mute", "Mute"}));
    EXPECT_EQ(row(info, 1), (Row{"3", "C", "Tonic", "0"}));
    EXPECT_EQ(row(info, 2), (Row{"5", "G", "5", "7"}));
    EXPECT_EQ(row(info, 3), (Row{"5", "C", "Octave", "12"}));
    // The E on this string lies 16 semitones above the C on the A string: an octave (12) plus a
    // major third (4). The name gives the compound interval first and the simple one in brackets,
    // hence "10 (3)".
    EXPECT_EQ(row(info, 4), (Row{"5", "E", "10 (3)", "16"}));
    EXPECT_EQ(row(info, 5), (Row{"3", "G", "12 (5)", "19"}));
    EXPECT_EQ(info.strings[0].label, QStringLiteral("Low E"));
    EXPECT_EQ(info.strings[5].label, QStringLiteral("High E"));
}

// The chord's own tones, spelled from its root as its key writes them,
// whatever the stored root name says.
TEST(ChordInfo, NamesAndTonesSpelledInTheChordsKey) {
    // The stored names carry both spellings, such as "A#\Bb", and the expected ones a single
    // spelling. Bb is chosen for root 10 major but F# for root 6, so the choice can't be a fixed
    // preference for sharps or flats.
    const struct {
        int root;
        const char *stored;
        const char *type;
        const char *name;
        std::vector<QString> tones; // what each sounding string may read
    } cases[] = {
        {10, "A#\\Bb", "Major", "Bb Major", {"Bb", "D", "F"}},
        {6, "F#\\Gb", "Major", "F# Major", {"F#", "A#", "C#"}},
        {1, "C#\\Db", "Minor (m)", "C# Minor (m)", {"C#", "E", "G#"}},
        {3, "D#\\Eb", "7th (7)", "Eb 7th (7)", {"Eb", "G", "Bb", "Db"}},
    };
    for (const auto &c : cases) {
        const ChordInfo info = infoOf(c.root, c.stored, c.type, 0);
        EXPECT_EQ(info.chordName, QString::fromLatin1(c.name));
        int sounding = 0;
        for (const ChordInfoString &s : info.strings) {
            // Muted strings hold the mute text instead of a pitch, so they are left out of the
            // tone check.
            if (s.pitch == kMuteText)
                continue;
            ++sounding;
            EXPECT_NE(std::find(c.tones.begin(), c.tones.end(), s.pitch), c.tones.end())
                << c.name << ": " << s.pitch.toStdString();
        }
        // Without this count, a voicing with every string muted would pass the loop above
        // unnoticed.
        EXPECT_GE(sounding, 3) << c.name;
    }
}

// Both E strings are at fret 8 in this voicing, so the high one is 24 semitones above the root on
// the low one. The count is shown in full, but the name is plain "Octave", as it is at 12.
TEST(ChordInfo, TwoOctavesAboveTheRootReadsItsCountAndOctave) {
    EXPECT_EQ(row(infoOf(0, "C", "Major", 0), 5), (Row{"8", "C", "Octave", "24"}));
}

TEST(ChordInfo, FixedVoicingOfE) {
    const ChordInfo info = infoOf(4, "E", "Major", 5);
    EXPECT_EQ(info.moveable, QStringLiteral("Fixed"));
    EXPECT_EQ(info.position, QStringLiteral("6"));
    EXPECT_EQ(info.positionCount, QStringLiteral("8"));
    // An open string is a sounding one: it shows fret 0 and a pitch, not the mute text.
    EXPECT_EQ(row(info, 0), (Row{"0", "E", "Tonic", "0"}));
}

TEST(ChordInfo, AStringBelowTheLowestRootCountsDownButIsNamedWithinTheOctave) {
    // C major position 2 with a G added on the low E string, five
    // semitones below the lowest C.
    ChordVoicing block{};
    GetChord(0, "Major", &block);
    // The edit touches the local block alone. The count still starts from the C on the A string
    // although the G is now the lowest note, giving -5; the name comes from -5 + 12 = 7, a "5".
    block.positions[1].frets[0] = 3; // G on the low E string, 5 below the C
    const ChordInfo info = makeChordInfo(QStringLiteral("C"), 0, QStringLiteral("Major"), block, 1);
    EXPECT_EQ(row(info, 0), (Row{"3", "G", "5", "-5"}));
}

TEST(ChordInfo, IntervalNamesCoverTwoOctaves) {
    struct Case {
        int semitones;
        const char *name;
    };
    // Values outside 0 to 24 are folded in by octaves: -5 becomes 7 and reads "5", -12 becomes 0
    // and reads "Tonic" rather than "Octave", and 35 becomes 23 and reads "14 (7)".
    const std::vector<Case> cases = {{0, "Tonic"},
                                     {1, "2b"},
                                     {6, "4#/5b"},
                                     {11, "7"},
                                     {12, "Octave"},
                                     {15, "9#/10b (3b)"},
                                     {18, "11#/12b (4#/5b)"},
                                     {23, "14 (7)"},
                                     {24, "Octave"},
                                     {-5, "5"},
                                     {-12, "Tonic"},
                                     {35, "14 (7)"}};
    for (const Case &c : cases)
        EXPECT_EQ(intervalName(c.semitones), QString::fromLatin1(c.name)) << c.semitones;
}

TEST(ChordInfoDialog, EveryControlShowsItsValueAndRowsRunFromHighEDown) {
    testApp();
    const ChordInfo info = infoOf(0, "C", "Major", 1);
    CChordInfoDlg dialog(info);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Chord info"));
    EXPECT_EQ(dialog.valueOf(IDC_INFO_CHORD_NAME), QStringLiteral("C Major"));
    EXPECT_EQ(dialog.valueOf(IDC_INFO_POSITION), QStringLiteral("2"));
    EXPECT_EQ(dialog.valueOf(IDC_INFO_POSITION_COUNT), QStringLiteral("5"));
    EXPECT_EQ(dialog.valueOf(IDC_INFO_MOVEABLE), QStringLiteral("Moveable"));
    EXPECT_EQ(dialog.valueOf(IDC_INFO_ALCHEMY), QStringLiteral("1 , 3 , 5"));
    // The "High E" row holds 1128, 1134, 1140, 1146; "Low E" 1133, 1139, 1145, 1151.
    EXPECT_EQ(dialog.valueOf(1128), QStringLiteral("3"));
    EXPECT_EQ(dialog.valueOf(1134), QStringLiteral("G"));
    EXPECT_EQ(dialog.valueOf(1140), QStringLiteral("12 (5)"));
    EXPECT_EQ(dialog.valueOf(1146), QStringLiteral("19"));
    for (int id : {1133, 1139, 1145, 1151})
        EXPECT_EQ(dialog.valueOf(id), QStringLiteral("Mute")) << id;
    // Each column has six consecutive ids, starting with the high E. The D string is index 2 from
    // the low end, so it is row 5 - 2 = 3: its fret is at 1128 + 3 = 1131 and its interval at 1140
    // + 3 = 1143.
    EXPECT_EQ(dialog.valueOf(1131), QStringLiteral("5")); // the D string's fret
    EXPECT_EQ(dialog.valueOf(1143), QStringLiteral("5")); // its interval

    // The labels, and the High E label above the Low E one.
    QStringList texts;
    const QLabel *highE = nullptr;
    const QLabel *lowE = nullptr;
    for (const QLabel *label : dialog.findChildren<QLabel *>()) {
        texts << label->text();
        if (label->text() == QStringLiteral("High E"))
            highE = label;
        if (label->text() == QStringLiteral("Low E"))
            lowE = label;
    }
    for (const char *text : {"Chord name:", "Position:", "  of  ", "Type:", "Alchemy:", "String", "Fret",
                             "Pitch", "Interval", "Int. in halftones"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(text))) << text;
    ASSERT_NE(highE, nullptr);
    ASSERT_NE(lowE, nullptr);
    // The label positions are compared after the dialog is shown and its events are handled, since
    // the layout has to place the labels first.
    dialog.show();
    QApplication::processEvents();
    EXPECT_LT(highE->mapTo(&dialog, QPoint()).y(), lowE->mapTo(&dialog, QPoint()).y());
}

} // namespace
