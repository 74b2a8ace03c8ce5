/*
 * Converts coordinates to their mirrored place when the mirror is on, then hands them to the plain
 * drawing primitives.
 */
#include "widgets/horizontal_mirror.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include "widgets/pixel_shapes.h"

void HorizontalMirror::line(QPainter &painter, int x1, int y1, int x2, int y2) const {
    // The end point is left out on both sides of the mirror.
    drawPixelLine(painter, column(x1), y1, column(x2), y2);
}

void HorizontalMirror::rectangle(QPainter &painter, int left, int top, int right, int bottom) const {
    // The edges swap roles so that left stays below right: with columns 0 to 99, edges 10 and 30
    // become 70 and 90.
    if (m_on)
        drawPixelRectangle(painter, m_sum - right, top, m_sum - left, bottom);
    else
        drawPixelRectangle(painter, left, top, right, bottom);
}

void HorizontalMirror::fill(QPainter &painter, int x, int y, int width, int height,
                            const QColor &colour) const {
    painter.fillRect(runStart(x, width), y, width, height, colour);
}

void HorizontalMirror::text(QPainter &painter, int x, int y, const QString &text) const {
    // The width is measured in the painter's current font, so the font must be set before this
    // call.
    if (m_on)
        drawTextAt(painter, runStart(x, QFontMetrics(painter.font()).horizontalAdvance(text)), y, text);
    else
        drawTextAt(painter, x, y, text);
}
