// The eight colours every colour setting of the fretboard (and of the
// sequences) indexes: 0 black, 1 white, 2 red, 3 dark green, 4 blue,
// 5 light green, 6 teal, 7 ochre. And the colour scheme a paint is given:
// the program's own look, or the desktop's palette, light or dark.
#pragma once

#include <QColor>

#include <initializer_list>

class QPalette;

constexpr int kPaletteSize = 8;

// Palette colour 0..7; an index outside the palette gives black.
QColor paletteColour(int index);

// The contrast ratio of two colours as the web's accessibility guidelines
// measure it: 1 (the same) to 21 (black on white).
double contrastRatio(const QColor &a, const QColor &b);

// What text and marks need against their background.
constexpr double kReadableContrast = 4.5;

// colour itself when it has the readable contrast against every one of the
// backgrounds; else the same hue made darker (on light backgrounds) or
// lighter (on dark ones) just enough.
QColor readableOn(const QColor &colour, std::initializer_list<QColor> backgrounds);

// The colours a paint draws in. The program's own scheme draws every colour
// as given; the desktop's puts the palette's base colour in place of the
// backgrounds and makes every ink readable on them, keeping its hue.
struct ColourScheme {
    bool desktop = false;
    QColor base{0, 0, 0};
    QColor text{255, 255, 255};
    QColor highlight{0, 0, 0};

    QColor background(const QColor &own) const { return desktop ? base : own; }
    QColor background(int paletteIndex) const { return background(paletteColour(paletteIndex)); }
    // An ink drawn on the given backgrounds (already the scheme's).
    QColor ink(const QColor &own, std::initializer_list<QColor> on) const {
        return desktop ? readableOn(own, on) : own;
    }
    QColor ink(int paletteIndex, std::initializer_list<QColor> on) const { return ink(paletteColour(paletteIndex), on); }
    // The fill of a selected item: the desktop's highlight softened toward
    // the base, so inks readable on the base stay readable on it too.
    QColor selection(const QColor &own) const;
};

// The program's own look when desktop is false, else the palette's.
ColourScheme colourScheme(bool desktop, const QPalette &palette);
