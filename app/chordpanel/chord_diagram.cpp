#include "chordpanel/chord_diagram.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>

#include "played_fingers.h"
#include "widgets/image_export.h"
#include "widgets/horizontal_mirror.h"
#include "widgets/pixel_shapes.h"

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

ChordDiagramStyle makeStyle(ChordDiagramStyle s = {}) {
    s.gridPen = QPen(s.gridColour, 1);
    s.barrePen = QPen(s.barreColour, 1);
    s.dotBrush = QBrush(s.dotColour);
    s.rootBrush = QBrush(s.rootColour);
    // The face is widened to the width of the original "MS Sans Serif",
    // where "E  " spans one string (15 pixels): the fret numbers and the
    // fretboard's string names are drawn at that width. The diagram's own
    // string names are centred letter by letter on their strings.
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

const ChordDiagramStyle &paperDiagramStyle() {
    static const ChordDiagramStyle style = [] {
        ChordDiagramStyle paper;
        paper.background = Qt::white;
        paper.gridColour = Qt::black;
        paper.barreColour = Qt::black;
        paper.dotColour = QColor(200, 200, 200);
        paper.rootColour = QColor(120, 120, 120);
        paper.highFretColour = QColor(200, 20, 0);
        paper.fingerTextColour = Qt::black;
        return makeStyle(paper);
    }();
    return style;
}

Picture chordDiagramPicture(ChordDiagramInput input, bool screenColours, const QString &title) {
    input.style = screenColours ? nullptr : &paperDiagramStyle();
    return Picture{kChordDiagramSize, [input](QPainter &painter) { paintChordDiagram(painter, input); }, title};
}

namespace {

// The string names, one name centred over each string, in both views: the
// names follow their strings and still read the right way. Standard tuning
// shows "EADGBE"; another tuning its own open notes.
void drawStringNames(QPainter &painter, const HorizontalMirror &mirror, const std::array<QString, 6> &tuned) {
    static const std::array<QString, 6> standard = {QStringLiteral("E"), QStringLiteral("A"), QStringLiteral("D"),
                                                    QStringLiteral("G"), QStringLiteral("B"), QStringLiteral("E")};
    const std::array<QString, 6> &names = tuned[0].isEmpty() ? standard : tuned;
    const QFontMetricsF metrics(painter.font());
    const qreal baseline = 2 + QFontMetrics(painter.font()).ascent();
    for (int i = 0; i < 6; ++i) {
        const QString &letter = names[static_cast<std::size_t>(i)];
        const QRectF ink = metrics.tightBoundingRect(letter);
        // Ink from column a to column b - 1 is centred on column c when a + b - 1 = 2c.
        const qreal left = mirror.column(stringX(i)) + 0.5 - (ink.left() + ink.right()) / 2;
        painter.drawText(QPointF(std::round(left), baseline), letter);
    }
}

// A text drawn twice, the second copy one pixel to the left, to look bold.
// Zoomed, the unsmoothed copies fall between device pixels and smear into
// each other; the bold face drawn once reads better there.
void drawBoldText(QPainter &painter, const HorizontalMirror &mirror, int x, int y, const QString &text) {
    mirror.text(painter, x, y, text);
    if (devicePixelsPerUnit(painter) == 1.0)
        mirror.text(painter, x - 1, y, text);
}

} // namespace

namespace {

// The style's colours as the scheme draws them. In the desktop's colours
// the root boxes take the desktop's highlight, so they stand apart from the
// other boxes in any palette; the finger numbers inside the boxes take the
// background, which the boxes stand out from.
struct DiagramColours {
    QColor background, grid, barre, dot, root, highFret, fingerText;
    QPen gridPen, barrePen;
    QBrush dotBrush, rootBrush;
};

DiagramColours diagramColours(const ChordDiagramStyle &style, const ColourScheme &scheme) {
    if (!scheme.desktop)
        return {style.background, style.gridColour, style.barreColour, style.dotColour,    style.rootColour,
                style.highFretColour, style.fingerTextColour, style.gridPen, style.barrePen, style.dotBrush,
                style.rootBrush};
    DiagramColours c;
    c.background = scheme.background(style.background);
    c.grid = scheme.ink(style.gridColour, {c.background});
    c.barre = scheme.ink(style.barreColour, {c.background});
    c.dot = scheme.ink(style.dotColour, {c.background});
    c.root = scheme.ink(scheme.highlight, {c.background});
    c.highFret = scheme.ink(style.highFretColour, {c.background});
    c.fingerText = c.background;
    c.gridPen = QPen(c.grid, 1);
    c.barrePen = QPen(c.barre, 1);
    c.dotBrush = QBrush(c.dot);
    c.rootBrush = QBrush(c.root);
    return c;
}

} // namespace

void paintChordDiagram(QPainter &painter, const ChordDiagramInput &input) {
    const ChordDiagramStyle &fonts = input.style != nullptr ? *input.style : chordDiagramStyle();
    const DiagramColours style = diagramColours(fonts, input.scheme);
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
    painter.setFont(fonts.labelFont);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(style.background);
    painter.setPen(style.grid);
    drawStringNames(painter, mirror, input.stringNames);

    // Fret numbers of the six rows; above the 24th fret they turn red.
    const int lowest = GetLowestFret(p);
    for (int r = 1; r <= 6; ++r) {
        const int n = lowest + r - 1 + (input.octaveShift != 0 ? 12 : 0);
        if (n > kHighestFret)
            painter.setPen(style.highFret);
        mirror.text(painter, 4, 16 + 18 * r, QString::number(n));
    }
    if (input.capo > 0) {
        // Under the grid, as chord charts write it.
        painter.setPen(style.grid);
        mirror.text(painter, 28, 143, QStringLiteral("capo %1").arg(input.capo));
    }

    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setFont(fonts.fingerFont);
    const std::array<std::uint8_t, 6> played = voicing::playedFingers(p);
    for (int i = 0; i < 6; ++i) {
        const int s = 15 * i;
        const int fret = p.frets[i];
        const bool marked = input.markRootNote != 0 && input.rootFlags[static_cast<std::size_t>(i)] == 1;
        painter.setBrush(marked ? style.rootBrush : style.dotBrush);
        if (fret == 0) {
            painter.setPen(style.gridPen);
            mirror.rectangle(painter, 23 + s, 16, 34 + s, 27);
            // Twice, one pixel apart, to look bold.
            painter.setPen(style.fingerText);
            drawBoldText(painter, mirror, 25 + s, 18, QStringLiteral("0"));
        } else if (fret >= kMutedFrom) {
            painter.setPen(style.gridPen);
            mirror.line(painter, 23 + s, 16, 34 + s, 27);
            mirror.line(painter, 23 + s, 26, 34 + s, 15);
        } else {
            const int r = fret - lowest + 1;
            painter.setPen(style.gridPen);
            mirror.rectangle(painter, 23 + s, 16 + 18 * r, 34 + s, 27 + 18 * r);
            const int finger = played[static_cast<std::size_t>(i)];
            if (input.showFingering != 0 && finger < ZV_NO_FINGER) {
                painter.setPen(style.fingerText);
                drawBoldText(painter, mirror, 25 + s, 18 + 18 * r, QString::number(finger));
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
            // At the device's resolution, so a zoomed diagram keeps a sharp arc.
            const qreal ratio = devicePixelsPerUnit(painter);
            QImage arcs(kChordDiagramSize * ratio, QImage::Format_ARGB32_Premultiplied);
            arcs.setDevicePixelRatio(ratio);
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
