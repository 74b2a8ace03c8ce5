/*
 * Copies the five colour indices between the settings and the page's working set, and paints a
 * picker entry and a small board from them. The indices turn into colours only while painting,
 * through paletteColour; the copying functions pass them on without a range check. Both painters
 * save and restore the QPainter, so the caller's pen, brush and font survive.
 */
#include "fret_colors_preview.h"

#include "chordpanel/chord_diagram.h"
#include "widgets/horizontal_mirror.h"
#include "widgets/palette.h"
#include "widgets/pixel_shapes.h"

// The values fill FretColourSet by position and its members are all int, so a different order here
// or in the struct would still compile and swap colours.
FretColourSet fretColoursOf(const FretboardSettings &s) {
    return {s.fretboardBackgroundColour, s.checkedNotesColour, s.fretboardColour, s.markedNotesColour,
            s.stringNamesColour};
}

void storeFretColours(const FretColourSet &c, FretboardSettings &s) {
    s.fretboardBackgroundColour = c.background;
    s.checkedNotesColour = c.checkedNotes;
    s.fretboardColour = c.fretboard;
    s.markedNotesColour = c.markedNotes;
    s.stringNamesColour = c.stringNames;
}

void paintColourPickerEntry(QPainter &p, const QRect &rect, int index, bool focus) {
    p.save();
    p.setPen(QPen(focus ? paletteColour(3) : QColor(255, 255, 255), 0));
    p.setBrush(paletteColour(index));
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    drawPixelRectangle(p, rect.left() + 2, rect.top() + 2, right - 2, bottom - 2);
    p.restore();
}

void paintFretColorsPreview(QPainter &p, const QRect &area, const FretColourSet &c) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // The area's right and bottom edges lie just outside it.
    const int left = area.left();
    const int top = area.top();
    const int right = area.left() + area.width();
    const int bottom = area.top() + area.height();

    p.fillRect(left, top, area.width(), area.height(), paletteColour(c.background));

    p.setFont(chordDiagramStyle().labelFont);
    p.setPen(paletteColour(c.stringNames));
    p.setBackgroundMode(Qt::TransparentMode);
    const char *letters[5] = {"E", "B", "G", "D", "A"};
    for (int i = 0; i < 5; ++i) {
        drawTextAt(p, left + 4, top + 5 + 15 * i, QString::fromLatin1(letters[i]));
    }

    p.setPen(QPen(paletteColour(c.fretboard), 0));
    for (int x = left + 38; x < right; x += 20) {
        drawPixelLine(p, x, top + 10, x, top + 86);
    }
    for (int y = top + 10; y < bottom; y += 15) {
        drawPixelLine(p, left + 38, y, right, y);
    }

    for (int row = 0; row < 5; ++row) {
        // Row 0 is the lowest: its boxes run from top + 65 to top + 75, around the string line at
        // top + 70. Row 4 starts at top + 5.
        const int y = top + 65 - 15 * row;
        for (int i = 0; i <= 12; ++i) {
            const int x = left + 20 * i;
            if (i % 2 != 0 || x >= 481) {
                continue;
            }
            // Odd i were skipped above, so the marked boxes are i = 0, 6 and 12, with two checked
            // ones between each pair.
            p.setBrush(paletteColour(i % 3 == 0 ? c.markedNotes : c.checkedNotes));
            drawPixelRectangle(p, x + 23, y, x + 34, y + 10);
        }
    }
    p.restore();
}
