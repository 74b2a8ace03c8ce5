// A sequence's key and its chords' functions: the estimate, the key the
// user sets (and one that is not a key, refused), the texts under the
// thumbnails and the room they take on a printed page.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include "data/sequence_extension.h"
#include "sequence/sequence_key.h"
#include "sequence/sequence_printing.h"
#include "sequence/thumbnail.h"
#include "settings/sequence_defaults_store.h"
#include "view_fixtures.h"
#include "widgets/palette.h"

namespace {

// A catalogue chord as the chord panel hands it over, at its first position.
std::unique_ptr<CChord> chordOf(int root, const char *type, int length = 4) {
    auto chord = std::make_unique<CChord>();
    GetChord(root, type, &chord->voicing);
    chord->patternLength = length;
    chord->typeName = QString::fromLatin1(type);
    chord->rootName = rootNameOfNumber(root);
    return chord;
}

class SequenceKeyTest : public ::testing::Test {
protected:
    SequenceKeyTest() {
        viewTestApp();
        // ii-V-I in Bb.
        doc.OnNewDocument();
        doc.chords.push_back(chordOf(0, "Minor 7th (m7)"));
        doc.chords.push_back(chordOf(5, "7th (7)"));
        doc.chords.push_back(chordOf(10, "Major 7th (maj7)"));
        doc.setModified(false);
    }

    QStringList functions(std::optional<music::NumeralStyle> style) const {
        QStringList out;
        for (const QString &text : chordFunctionTexts(doc, {style, voicing::kStandardOpenNotes, std::nullopt}, 0, 3))
            out << text;
        return out;
    }

    AppState state;
    CQuorDoc doc{state.sequenceDefaults().values()};
};

TEST_F(SequenceKeyTest, TheChordsGiveTheKeyAndTheirFunctionsInIt) {
    EXPECT_EQ(keyText(estimatedKey(doc)), "Bb major");
    EXPECT_EQ(keyText(sequenceKey(doc)), "Bb major");
    EXPECT_EQ(functions(music::NumeralStyle::Roman), (QStringList{"ii7", "V7", "Imaj7"}));
    EXPECT_EQ(functions(music::NumeralStyle::Nashville).size(), 3);
    EXPECT_EQ(functions(std::nullopt), (QStringList{"", "", ""}));
    // Only the range asked for; one beyond the chords is cut to them.
    EXPECT_EQ(chordFunctionTexts(doc, {music::NumeralStyle::Roman, voicing::kStandardOpenNotes, std::nullopt}, 1, 9).size(),
              2u);

    CQuorDoc empty{state.sequenceDefaults().values()};
    empty.OnNewDocument();
    EXPECT_FALSE(estimatedKey(empty).has_value());
    EXPECT_TRUE(
        chordFunctionTexts(empty, {music::NumeralStyle::Roman, voicing::kStandardOpenNotes, std::nullopt}, 0, 1).empty());
}

TEST_F(SequenceKeyTest, TheBassIsTheLowestNoteOfTheStoredPositionInTheTuningGiven) {
    auto c = chordOf(0, "Major");
    // x32010 played as 032010: E in the bass.
    ChordPosition &p = c->voicing.positions[0];
    p = ChordPosition{{0, 3, 2, 0, 1, 0}, {0, 3, 2, 0, 1, 0}, 1, 0};
    c->position = 0;
    EXPECT_EQ(keyChordOf(*c).bass, 4);
    EXPECT_EQ(music::chordFunction({0, false}, keyChordOf(*c), music::NumeralStyle::Nashville), "1/3");
    // The low string tuned down to D: the bass is D.
    std::array<int, 6> dropD = voicing::kStandardOpenNotes;
    dropD[0] -= 2;
    EXPECT_EQ(keyChordOf(*c, dropD).bass, 2);
    // A type outside the catalogue has no tones and no function.
    c->typeName = QStringLiteral("Not a type");
    EXPECT_EQ(keyChordOf(*c).tones, 0);
}

TEST_F(SequenceKeyTest, ASetKeyOverridesTheEstimateAndOneThatIsNotAKeyIsRefused) {
    EXPECT_TRUE(setSequenceKey(doc, SequenceKey{7, true}));
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(keyText(sequenceKey(doc)), "G minor");
    EXPECT_EQ(keyText(estimatedKey(doc)), "Bb major");
    EXPECT_EQ(functions(music::NumeralStyle::Roman), (QStringList{"iv7", "bVII7", "bIIImaj7"}));

    doc.setModified(false);
    EXPECT_FALSE(setSequenceKey(doc, SequenceKey{7, true})) << "the same key is no change";
    for (const SequenceKey bad : {SequenceKey{12, false}, SequenceKey{-1, true}, SequenceKey{200, false}}) {
        EXPECT_FALSE(setSequenceKey(doc, bad)) << bad.tonic;
        EXPECT_EQ(doc.extension.key, (SequenceKey{7, true}));
    }
    EXPECT_FALSE(doc.isModified());

    // Back to the estimate.
    EXPECT_TRUE(setSequenceKey(doc, std::nullopt));
    EXPECT_FALSE(doc.extension.key.has_value());
    EXPECT_EQ(keyText(sequenceKey(doc)), "Bb major");
}

TEST_F(SequenceKeyTest, TheSetKeyIsSavedAndReadBack) {
    setSequenceKey(doc, SequenceKey{9, true});
    const QString path =
        QDir::temp().filePath(QStringLiteral("quor-key-%1.cms").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(doc.save(path).ok);
    CQuorDoc again{state.sequenceDefaults().values()};
    ASSERT_TRUE(again.load(path).ok);
    QFile::remove(path);
    EXPECT_EQ(again.extension.key, (SequenceKey{9, true}));
    EXPECT_EQ(keyText(sequenceKey(again)), "A minor");
}

TEST_F(SequenceKeyTest, TheFunctionStandsUnderTheBoxInTheRowGapOnly) {
    const auto render = [&](const QString &function) {
        QImage image(200, 160, QImage::Format_RGB32);
        // The view's background, which the thumbnail paints over.
        image.fill(paletteColour(doc.settings.backgroundColour));
        QPainter painter(&image);
        ThumbnailInput in;
        in.box = Bounds{50, 20, 150, 90};
        in.chord = doc.chords[1].get();
        in.settings = &doc.settings;
        in.function = function;
        paintThumbnail(painter, in);
        return image;
    };
    const QImage without = render(QString());
    const QImage with = render(QStringLiteral("V7/V"));
    int changedBelow = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y))
                continue;
            const bool inGap = x >= 50 && x < 150 && y >= 92 && y < 90 + kFunctionLineReach;
            EXPECT_TRUE(inGap) << x << "," << y;
            changedBelow += inGap;
        }
    }
    EXPECT_GT(changedBelow, 20);
}

TEST(PrintedFunctions, ARowWhoseFunctionsWouldBeCutGoesToTheNextPage) {
    // The first page holds exactly five rows of boxes, the last one reaching
    // the bottom edge: with the functions under them, four.
    const int height = kFirstRowTop + kThumbnailHeight + 4 * kThumbnailPitch;
    EXPECT_EQ(planPrintedPages(25, height).front().rowCount, 5);
    PrintOptions options;
    EXPECT_EQ(printedReachBelow(options), 0);
    options.functions.style = music::NumeralStyle::Roman;
    EXPECT_EQ(planPrintedPages(25, height, printedReachBelow(options)).front().rowCount, 4);
    EXPECT_EQ(planPrintedPages(25, height, printedReachBelow(options)).size(), 2u);
}

} // namespace
