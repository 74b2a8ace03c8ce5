#include "widgets/pixel_shapes.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The painter's transform scales what it draws (a panel drawn larger).
// Paper keeps its hairlines: only what goes to the screen.
bool drawnLarger(const QPainter &painter) {
    const QPaintDevice *device = painter.device();
    if (device == nullptr || (device->devType() != QInternal::Widget && device->devType() != QInternal::Pixmap &&
                              device->devType() != QInternal::Image))
        return false;
    const QTransform &t = painter.worldTransform();
    return t.type() >= QTransform::TxScale && (t.m11() != 1.0 || t.m22() != 1.0);
}

} // namespace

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
    if (outlined && drawnLarger(painter)) {
        // Drawn larger, the outline is a pixel of the drawing wide, as the
        // fill's inset is: four strips, which the transform grows together.
        const QBrush outline = pen.brush();
        const int w = right - left;
        const int h = bottom - top;
        painter.fillRect(left, top, w, 1, outline);
        if (h > 1)
            painter.fillRect(left, bottom - 1, w, 1, outline);
        if (h > 2) {
            painter.fillRect(left, top + 1, 1, h - 2, outline);
            if (w > 1)
                painter.fillRect(right - 1, top + 1, 1, h - 2, outline);
        }
    } else if (outlined) {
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
    if ((dx == 0 || dy == 0) && drawnLarger(painter)) {
        // Drawn larger, a line is a pixel of the drawing wide.
        painter.fillRect(std::min(x1, ex), std::min(y1, ey), std::abs(ex - x1) + 1, std::abs(ey - y1) + 1,
                         painter.pen().brush());
    } else if (ex == x1 && ey == y1) {
        painter.drawPoint(x1, y1);
    } else {
        painter.drawLine(x1, y1, ex, ey);
    }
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
