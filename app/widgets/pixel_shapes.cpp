#include "widgets/pixel_shapes.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>

void drawPixelRectangle(QPainter &painter, int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top)
        return;
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPen pen = painter.pen();
    const QBrush brush = painter.brush();
    const bool outlined = pen.style() != Qt::NoPen;
    if (brush.style() != Qt::NoBrush) {
        // The fill lies inside the outline; without a pen it covers the
        // whole rectangle.
        const int inset = outlined ? 1 : 0;
        if (right - left > 2 * inset && bottom - top > 2 * inset)
            painter.fillRect(left + inset, top + inset, right - left - 2 * inset, bottom - top - 2 * inset,
                             brush);
    }
    if (outlined) {
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline of a w x h rectangle: Qt's outline of a
        // rectangle of size (w - 1) x (h - 1) covers exactly w x h pixels.
        painter.drawRect(left, top, right - left - 1, bottom - top - 1);
    }
    painter.setBrush(brush);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
}

void drawPixelLine(QPainter &painter, int x1, int y1, int x2, int y2) {
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    if (steps == 0)
        return;
    // The last pixel is the one before the end point along the major axis.
    const int ex = x1 + dx * (steps - 1) / steps;
    const int ey = y1 + dy * (steps - 1) / steps;
    // A printer's painter writes every change of a hint: change it only when on.
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    if (antialiased)
        painter.setRenderHint(QPainter::Antialiasing, false);
    if (ex == x1 && ey == y1)
        painter.drawPoint(x1, y1);
    else
        painter.drawLine(x1, y1, ex, ey);
    if (antialiased)
        painter.setRenderHint(QPainter::Antialiasing, true);
}

void drawTextAt(QPainter &painter, int x, int y, const QString &text) {
    const QFontMetrics metrics(painter.font());
    painter.drawText(x, y + metrics.ascent(), text);
}

double devicePixelsPerUnit(const QPainter &painter) {
    const double ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    const QTransform &t = painter.worldTransform();
    return ratio * std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
}
