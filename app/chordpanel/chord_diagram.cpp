#include "chordpanel/chord_diagram.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>

#include "chordpanel/gdi.h"

namespace {

constexpr int kMutedFrom = 30;
constexpr int kHighestFret = 24;

int stringX(int string) {
    return 28 + 15 * string;
}

// The stretch at which text is width pixels wide; the width grows with
// the stretch, so halving the range finds it.
int stretchToSpan(QFont font, const QString &text, qreal width) {
    int low = 50;
    int high = 400;
    while (low < high) {
        const int mid = (low + high) / 2;
        font.setStretch(mid);
        if (QFontMetricsF(font).horizontalAdvance(text) < width)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

ChordDiagramStyle makeStyle() {
    ChordDiagramStyle s;
    s.gridPen = QPen(s.gridColour, 1);
    s.barrePen = QPen(s.barreColour, 1);
    s.dotBrush = QBrush(s.dotColour);
    s.rootBrush = QBrush(s.rootColour);
    // The string names sit one letter a string, 15 pixels apart. No face
    // Linux has reads that way at the label font's nominal width, so the
    // font is widened until "E  " spans one string; fractional advances
    // keep the letters from drifting off their strings.
    s.labelFont = makeFixedSizeFont(QStringLiteral("MS Sans Serif"), 8, 0, 100);
    s.labelFont.setHintingPreference(QFont::PreferVerticalHinting);
    s.labelFont.setStretch(stretchToSpan(s.labelFont, QStringLiteral("E  A  D  G  B  "), 5 * 15));
    s.fingerFont = makeFixedSizeFont(QStringLiteral("Arial"), 8, 6, 700);
    return s;
}

} // namespace

QFont makeFixedSizeFont(const QString &face, int pixelHeight, int avgWidth, int weight) {
    QFont font;
    font.setFamilies({face, QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelHeight);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::NoAntialias);
    // A narrow face cannot widen by itself: stretch it to the width asked.
    const int natural = QFontMetrics(font).averageCharWidth();
    if (natural > 0 && avgWidth > 0) {
        const int stretch = (100 * avgWidth + natural / 2) / natural;
        if (stretch != 100)
            font.setStretch(std::clamp(stretch, 1, 4000));
    }
    return font;
}

const ChordDiagramStyle &chordDiagramStyle() {
    static const ChordDiagramStyle style = makeStyle();
    return style;
}

void drawTextAt(QPainter &painter, int x, int y, const QString &text) {
    const QFontMetrics metrics(painter.font());
    painter.drawText(x, y + metrics.ascent(), text);
}

void HorizontalMirror::line(QPainter &painter, int x1, int y1, int x2, int y2) const {
    // The end point is left out on both sides of the mirror.
    gdiLine(painter, column(x1), y1, column(x2), y2);
}

void HorizontalMirror::rectangle(QPainter &painter, int left, int top, int right, int bottom) const {
    if (m_on)
        gdiRectangle(painter, m_sum - right, top, m_sum - left, bottom);
    else
        gdiRectangle(painter, left, top, right, bottom);
}

void HorizontalMirror::fill(QPainter &painter, int x, int y, int width, int height,
                            const QColor &colour) const {
    painter.fillRect(runStart(x, width), y, width, height, colour);
}

void HorizontalMirror::text(QPainter &painter, int x, int y, const QString &text) const {
    if (m_on)
        drawTextAt(painter, runStart(x, QFontMetrics(painter.font()).horizontalAdvance(text)), y, text);
    else
        drawTextAt(painter, x, y, text);
}

namespace {

// The string names, one letter over each string. Mirrored, the letters
// change places with their strings but each still reads the right way: its
// ink lands where the mirror puts the plain letter's ink.
void drawStringNames(QPainter &painter, bool mirrored, const std::array<QString, 6> &tuned) {
    const QString names = QStringLiteral("E  A  D  G  B  E");
    if (!tuned[0].isEmpty()) {
        // Each name starts where standard tuning's letter does.
        const QFontMetricsF metrics(painter.font());
        const qreal baseline = 2 + QFontMetrics(painter.font()).ascent();
        for (int i = 0; i < 6; ++i) {
            const QString &name = tuned[static_cast<std::size_t>(i)];
            const qreal left = 30 + metrics.horizontalAdvance(names.left(3 * i));
            const QRectF ink = metrics.boundingRect(name);
            const qreal x = mirrored ? kChordDiagramSize.width() - left - ink.left() - ink.right() : left;
            painter.drawText(QPointF(std::round(x), baseline), name);
        }
        return;
    }
    if (!mirrored) {
        drawTextAt(painter, 30, 2, names);
        return;
    }
    const QFontMetricsF metrics(painter.font());
    const qreal baseline = 2 + QFontMetrics(painter.font()).ascent();
    for (int i = 0; i < names.size(); i += 3) {
        const QString letter = names.mid(i, 1);
        const qreal left = 30 + metrics.horizontalAdvance(names.left(i));
        const QRectF ink = metrics.boundingRect(letter);
        const qreal mirroredLeft = kChordDiagramSize.width() - left - ink.left() - ink.right();
        painter.drawText(QPointF(std::round(mirroredLeft), baseline), letter);
    }
}

} // namespace

void paintChordDiagram(QPainter &painter, const ChordDiagramInput &input) {
    const ChordDiagramStyle &style = chordDiagramStyle();
    const ChordPosition &p = input.position;
    const HorizontalMirror mirror(input.mirrored, 0, kChordDiagramSize.width());

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.fillRect(QRect(QPoint(0, 0), kChordDiagramSize), style.background);

    // The grid: six strings and seven frets.
    painter.setPen(style.gridPen);
    for (int i = 0; i < 6; ++i)
        mirror.line(painter, stringX(i), 30, stringX(i), 142);
    for (int k = 0; k <= 6; ++k)
        mirror.line(painter, 28, 30 + 18 * k, 104, 30 + 18 * k);

    // String names, opaque on black.
    painter.setFont(style.labelFont);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(style.background);
    painter.setPen(style.gridColour);
    drawStringNames(painter, input.mirrored, input.stringNames);

    // Fret numbers of the six rows; above the 24th fret they turn red.
    const int lowest = GetLowestFret(p);
    for (int r = 1; r <= 6; ++r) {
        const int n = lowest + r - 1 + (input.octaveShift != 0 ? 12 : 0);
        if (n > kHighestFret)
            painter.setPen(style.highFretColour);
        mirror.text(painter, 4, 16 + 18 * r, QString::number(n));
    }

    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setFont(style.fingerFont);
    for (int i = 0; i < 6; ++i) {
        const int s = 15 * i;
        const int fret = p.frets[i];
        const bool marked = input.markRootNote != 0 && input.rootFlags[static_cast<std::size_t>(i)] == 1;
        painter.setBrush(marked ? style.rootBrush : style.dotBrush);
        if (fret == 0) {
            painter.setPen(style.gridPen);
            mirror.rectangle(painter, 23 + s, 16, 34 + s, 27);
            // Twice, one pixel apart, to look bold.
            painter.setPen(style.fingerTextColour);
            mirror.text(painter, 24 + s, 18, QStringLiteral("0"));
            mirror.text(painter, 25 + s, 18, QStringLiteral("0"));
        } else if (fret >= kMutedFrom) {
            painter.setPen(style.gridPen);
            mirror.line(painter, 23 + s, 16, 34 + s, 27);
            mirror.line(painter, 23 + s, 26, 34 + s, 15);
        } else {
            const int r = fret - lowest + 1;
            painter.setPen(style.gridPen);
            mirror.rectangle(painter, 23 + s, 16 + 18 * r, 34 + s, 27 + 18 * r);
            const int finger = p.fingers[i];
            if (input.showFingering != 0 && finger < ZV_NO_FINGER) {
                painter.setPen(style.fingerTextColour);
                mirror.text(painter, 25 + s, 18 + 18 * r, QString::number(finger));
                mirror.text(painter, 24 + s, 18 + 18 * r, QString::number(finger));
            }
        }
    }

    int first = 0;
    int last = 0;
    if (input.showBarre != 0 && GetBarre(p, &first, &last) != 0) {
        const int r = p.frets[first] - lowest + 1;
        const int y = 18 * r;
        const int xa = stringX(first);
        const int xb = stringX(last);
        // The upper halves of two ellipses, the second flatter, thicken the
        // arc. The bounding boxes exclude their right and bottom edges.
        const auto drawArcs = [&](QPainter &on) {
            on.setPen(style.barrePen);
            on.setBrush(Qt::NoBrush);
            on.drawArc(QRect(xa, y + 10, xb - xa - 1, 9), 0, 180 * 16);
            on.drawArc(QRect(xa, y + 11, xb - xa - 1, 7), 0, 180 * 16);
        };
        if (input.mirrored) {
            // Qt's arcs are not symmetric in themselves, nor under a
            // mirroring transform: draw them plain and flip the pixels.
            QImage arcs(kChordDiagramSize, QImage::Format_ARGB32_Premultiplied);
            arcs.fill(Qt::transparent);
            QPainter on(&arcs);
            on.setRenderHint(QPainter::Antialiasing, false);
            drawArcs(on);
            on.end();
            painter.drawImage(0, 0, arcs.mirrored(true, false));
        } else {
            drawArcs(painter);
        }
    }
    painter.restore();
}
