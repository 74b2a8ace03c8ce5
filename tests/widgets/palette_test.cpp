// The contrast measure and the readable ink of the desktop's colours.
#include <gtest/gtest.h>

#include <QPalette>

#include "widgets/palette.h"

TEST(Contrast, RunsFromOneForTheSameColourToTwentyOneForBlackOnWhite) {
    // Black has relative luminance 0 and white 1, so (1 + 0.05) / (0 + 0.05) = 21. The swapped
    // pair shows that the order of the arguments does not matter.
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::white, Qt::black), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(QColor(90, 40, 200), QColor(90, 40, 200)), 1.0);
    // Mid grey on white, a textbook figure.
    EXPECT_NEAR(contrastRatio(QColor(118, 118, 118), Qt::white), 4.54, 0.01);
}

// A starting colour and the one or two backgrounds its ink must be readable on, all at once.
struct InkCase {
    QColor colour;
    std::vector<QColor> backgrounds;
};

TEST(ReadableOn, KeepsAReadableColourAndMovesAnotherJustFarEnoughKeepingItsHue) {
    const QColor lightGreen(80, 200, 0);
    // Exact equality: a colour that already has enough contrast comes back untouched.
    EXPECT_EQ(readableOn(lightGreen, {Qt::black}), lightGreen);
    const InkCase cases[] = {
        {lightGreen, {Qt::white}},
        {QColor(0, 100, 0), {QColor(30, 30, 30)}},
        {QColor(0, 0, 200), {QColor(128, 128, 128)}}, // neither black nor white stands far out
        {QColor(200, 180, 0), {Qt::white, QColor(200, 220, 240)}},
        {QColor(Qt::white), {Qt::white}},
        {QColor(Qt::black), {Qt::black}},
    };
    for (const InkCase &c : cases) {
        QColor ink;
        // The lists are written out by length. The default case reads backgrounds[1], so a row
        // with no background would index past the vector.
        switch (c.backgrounds.size()) {
        case 1:
            ink = readableOn(c.colour, {c.backgrounds[0]});
            break;
        default:
            ink = readableOn(c.colour, {c.backgrounds[0], c.backgrounds[1]});
            break;
        }
        for (const QColor &b : c.backgrounds) {
            EXPECT_GE(contrastRatio(ink, b), kReadableContrast) << qPrintable(c.colour.name()) << " on "
                                                               << qPrintable(b.name()) << " gave " << qPrintable(ink.name());
        }
        // Greys have no hue (Qt reports -1), so the white and black rows skip this check. The
        // tolerance of 2 degrees leaves room for rounding to 8-bit channels.
        if (c.colour.hslSaturation() > 0 && ink.hslSaturation() > 0) {
            EXPECT_NEAR(ink.hslHue(), c.colour.hslHue(), 2) << qPrintable(ink.name());
        }
    }
}

TEST(ColourSchemeOf, TheProgramsOwnDrawsEveryColourAsGivenTheDesktopsUsesItsBase) {
    QPalette light;
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    light.setColor(QPalette::Highlight, QColor(48, 140, 198));
    // The palette is passed here too, but with false the results must match paletteColour and not
    // its white base.
    const ColourScheme own = colourScheme(false, light);
    EXPECT_FALSE(own.desktop);
    EXPECT_EQ(own.background(0), paletteColour(0));
    EXPECT_EQ(own.ink(5, {Qt::white}), paletteColour(5)) << "the program's look is left as it is";
    EXPECT_EQ(own.selection(paletteColour(3)), paletteColour(3));

    const ColourScheme desktop = colourScheme(true, light);
    EXPECT_TRUE(desktop.desktop);
    // Two different indexes give the same base, so the index has no influence on these desktop
    // backgrounds.
    EXPECT_EQ(desktop.background(0), QColor(Qt::white));
    EXPECT_EQ(desktop.background(4), QColor(Qt::white));
    EXPECT_GE(contrastRatio(desktop.ink(5, {desktop.base}), desktop.base), kReadableContrast);
    // A selection must stand apart from the unselected base, and is not simply the palette's
    // highlight colour either.
    const QColor selected = desktop.selection(paletteColour(3));
    EXPECT_NE(selected, desktop.base);
    EXPECT_NE(selected, desktop.highlight);
}
