/*
 * Makes the blank 32-step pattern and draws one cell of the strum grid from its rectangle and list
 * state.
 */
#include "chordpanel/pattern_grid.h"

#include <QPainter>

#include "widgets/pixel_shapes.h"

StrumPattern emptyStrumPattern() {
    StrumPattern pattern;
    pattern.length = 32;
    for (auto &row : pattern.cells)
        row.fill(0);
    return pattern;
}

void paintPatternCell(QPainter &painter, const PatternCellInput &input) {
    static const QPen outlinePen(kPatternOutlineColour, 1);
    static const QPen crossPen(kPatternCrossColour, 2);

    // An item at left 0, top 0, bottom 15 gives l = 2, t = 2, b = 13; r is derived from the
    // height, so the outline stays square.
    const int l = input.left + 2;
    const int t = input.top + 2;
    const int b = input.bottom - 2;
    const int r = l + (b - t);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(outlinePen);
    painter.setBrush(input.focused && !input.selected ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
    drawPixelRectangle(painter, l, t, r, b);
    if (input.selected) {
        painter.setPen(crossPen);
        drawPixelLine(painter, l + 3, t + 3, r - 3, b - 3);
        drawPixelLine(painter, l + 3, b - 3, r - 3, t + 3);
    }
    painter.restore();
}
