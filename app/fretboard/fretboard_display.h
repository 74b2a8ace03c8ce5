// Drawing the fretboard: the background (colour, then the image stretched
// over the board), the string names, the strings and frets, and one small box
// per lit cell.
#pragma once

#include <QImage>
#include <QPainter>
#include <QSize>

#include <array>
#include <optional>

#include "fretboard/fretboard_model.h"
#include "settings/fretboard_settings.h"
#include "widgets/palette.h"

// Palette indices of the board's colours.
struct FretboardColours {
    int fretboard = 3;
    int stringNames = 4;
    int checkedNotes = 3;
    int markedNotes = 5;
    int background = 0;
};

struct FretboardInput {
    QSize size{540, 97};
    // Drawn stretched over the board when shown and not null.
    bool showBackgroundImage = false;
    QImage background;
    bool showStringNames = false;
    bool markRootNote = true;
    bool markChordOverScale = true;
    FretboardColours colours;

    int mode = kModeCurrentChord;
    bool freeMode = false;
    // Normal state: the lit cells and the root cells, already filled.
    FretboardLayer notes{};
    FretboardLayer roots{};
    // Free configuration mode: the checked cells, drawn in the marked colour
    // where also marked.
    FretboardLayer checked{};
    FretboardLayer marked{};
    // The current chord's fingering, marked over a scale in the scale modes.
    ChordPosition chord{};
    bool octaveShift = false;
    // The left-handed view: the whole board mirrored left to right, the nut
    // on the right; the string names still read the right way.
    bool mirrored = false;
    // Fret numbers under the neck and inlay dots between the strings, in
    // the fretboard colour, behind the cells. Off, the board is drawn
    // exactly as without them.
    bool fretMarkers = false;
    // Another tuning names the strings by their open notes; a capo (fret
    // 1..12) is drawn as a bar across the board, and the chord's frets
    // count from it.
    OpenNotes openNotes = kStandardOpenNotes;
    int capo = 0;
    // A lit cell whose note has a label is drawn as a wider box with the
    // label in it, in the background colour; without labels the board is
    // drawn exactly as before.
    CellLabels labels{};
    // The program's own colours (the palette's), or the desktop's: its
    // base for the background, every ink readable on it.
    ColourScheme scheme{};
    // The cell the keyboard is on, outlined while the board has the focus.
    std::optional<BoardCell> focusCell{};
};

// The frets that carry a number and an inlay dot; 12 and 24 carry two dots.
inline constexpr std::array<int, 10> kFretMarkerFrets = {3, 5, 7, 9, 12, 15, 17, 19, 21, 24};
constexpr bool isDoubleDotFret(int fret) {
    return fret == 12 || fret == 24;
}
// The pixel column a fret's marks are centred on: the middle of its cells.
constexpr int fretMarkerColumn(int fret) {
    return 28 + 20 * fret;
}
// The pixel rows the dots are centred on, in the gaps between string lines
// where no cell reaches: one dot between G and D, two between B and G and
// between D and A.
inline constexpr int kSingleDotRow = 47;
inline constexpr std::array<int, 2> kDoubleDotRows = {32, 62};
// The fret numbers' ink lies in these rows, under the lowest cells.
inline constexpr int kFretNumberTop = 90;
inline constexpr int kFretNumberBottom = 96;

// The look of the board from the fretboard settings (flags and colours).
void applyFretboardSettings(FretboardInput &input, const FretboardSettings &settings);

// The box of cell (s, f) in board pixels, right and bottom exclusive.
QRect fretCellRect(int string, int fret);
// The wider box of a labelled cell, centred on the same point.
QRect labelledCellRect(int string, int fret);
// The same box on the mirrored board of the left-handed view.
QRect mirroredFretCellRect(int string, int fret);

void paintFretboard(QPainter &painter, const FretboardInput &input);

struct Picture;
// The board as a picture (image_export.h): on white paper unless
// screenColours, with black lines and names and no background image.
Picture fretboardPicture(FretboardInput input, bool screenColours, const QString &title);
