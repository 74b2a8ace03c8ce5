#include "sequence/thumbnail.h"

#include <QHash>
#include <QPainter>
#include <QPaintEngine>
#include <QStaticText>
#include <QTextLayout>
#include <QString>
#include <QVarLengthArray>

#include <cmath>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "chord_symbol.h"
#include "chordpanel/chord_diagram.h"
#include "data/chord.h"
#include "data/sequence_settings.h"
#include "widgets/horizontal_mirror.h"
#include "widgets/palette.h"
#include "widgets/pixel_shapes.h"

namespace {

// Between the position line above a box and the next chord's number.
constexpr int kPositionLineGap = 12;

// Frets of 32 and more are the muted-string markers.
constexpr int kFirstMutedFret = 32;

SequenceFonts makeFonts() {
    // The faces' own proportions: stretched to a width equal to the height
    // the names would no longer fit a 100-pixel box.
    const QString face = QStringLiteral("MS Sans Serif");
    return SequenceFonts{makeFixedSizeFont(face, 38, 0, 100), makeFixedSizeFont(face, 20, 0, 100),
                         makeFixedSizeFont(face, 14, 0, 100)};
}

const ChordPosition &storedPosition(const CChord &chord) {
    return chord.voicing.positions[static_cast<std::size_t>(std::clamp(chord.position, 0, ZV_POSITIONS - 1))];
}

// Straight lines and boxes as solid fills: the same pixels as the pixel-rule
// line (end point left out) and rectangle (outline inside), much faster
// than stroking when a view paints hundreds of thumbnails. The rectangles of
// one colour are filled after one change of brush: a printed page then sets
// the colour once for the whole grid instead of once for each line. Each
// stays a fill of its own, which viewers round to device pixels the same
// way as before (one path of many rectangles they round differently).
class Fills {
public:
    void hLine(int x1, int x2, int y) { add(x1, y, x2 - x1, 1); }
    void vLine(int x, int y1, int y2) { add(x, y1, 1, y2 - y1); }
    void add(int x, int y, int width, int height) {
        if (width > 0 && height > 0)
            m_rects.append(QRect(x, y, width, height));
    }
    void draw(QPainter &painter, const QColor &colour) {
        if (m_rects.isEmpty())
            return;
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        for (const QRect &rect : m_rects)
            painter.drawRect(rect);
        m_rects.clear();
    }

private:
    QVarLengthArray<QRect, 16> m_rects;
};

// A box's outline is the whole box; its inside is filled over it.
void addBox(Fills &outlines, Fills &insides, const Bounds &b) {
    if (b.right <= b.left || b.bottom <= b.top)
        return;
    outlines.add(b.left, b.top, b.width(), b.height());
    if (b.width() > 2 && b.height() > 2)
        insides.add(b.left + 1, b.top + 1, b.width() - 2, b.height() - 2);
}

// What QStaticText gives a line when it has no width limit (Qt's largest
// fixed-point width).
constexpr qreal kUnlimitedLineWidth = std::numeric_limits<int>::max() / 256;

// Laid-out texts by font and text: a view repaints the same names and
// numbers over and over.
class TextCache {
public:
    const QStaticText &get(const QFont &font, const QString &text) {
        QHash<QString, QStaticText> &texts = m_texts[font.pixelSize()];
        auto it = texts.find(text);
        if (it != texts.end())
            return it.value();
        if (texts.size() > 4096)
            texts.clear();
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        laidOut.prepare(QTransform(), font);
        return texts.insert(text, laidOut).value();
    }

    // A printer's painter draws a static text by laying it out again each
    // time; this keeps the layout it would make (the same steps as
    // QStaticText's: one line, leading included, no width limit), by the
    // font as the device resolves it.
    QTextLayout &printed(const QFont &font, int dpi, const QString &text) {
        auto &texts = m_printed[std::pair{font.pixelSize(), dpi}];
        auto it = texts.find(text);
        if (it != texts.end())
            return *it->second;
        if (texts.size() > 4096)
            texts.clear();
        auto layout = std::make_unique<QTextLayout>(text, font);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        line.setLeadingIncluded(true);
        line.setLineWidth(kUnlimitedLineWidth);
        line.setPosition(QPointF(0.0, 0.0));
        layout->endLayout();
        return *texts.emplace(text, std::move(layout)).first->second;
    }

private:
    QHash<int, QHash<QString, QStaticText>> m_texts;
    std::map<std::pair<int, int>, std::unordered_map<QString, std::unique_ptr<QTextLayout>>> m_printed;
};

TextCache &textCache() {
    static TextCache cache;
    return cache;
}

// The type as its short symbol after the root ("m7add11" for "Minor 7th
// add 11th (m7 add11)") where the name would be cut at the box's edges;
// the name where it fits or the type has no symbol.
QString typeLine(const QFont &font, const Bounds &b, const CChord &chord) {
    const QStaticText &laidOut = textCache().get(font, chord.typeName);
    if (laidOut.size().width() <= b.width())
        return chord.typeName;
    const QByteArray type = chord.typeName.toLatin1();
    const std::string_view name(type.constData(), static_cast<std::size_t>(type.size()));
    if (!music::symbolSuffix(name))
        return chord.typeName;
    const QByteArray root = chord.rootName.toLatin1();
    const std::optional<int> pc =
        music::pitchClassOfStoredName(std::string_view(root.constData(), static_cast<std::size_t>(root.size())));
    if (!pc)
        return chord.typeName;
    // The symbol without its root, which the line above shows.
    const std::string symbol = music::chordSymbol(*pc, name);
    return QString::fromStdString(symbol.substr(music::spelledRoot(*pc, name).text().size()));
}

enum class Align { Left, Centre, Right };

// One line of text at the top of box, cut off at the box's edges.
void drawLine(QPainter &painter, const Bounds &b, const QString &text, Align align) {
    const QStaticText &laidOut = textCache().get(painter.font(), text);
    const qreal width = laidOut.size().width();
    const qreal x = align == Align::Centre  ? b.left + (b.width() - width) / 2.0
                    : align == Align::Right ? b.right - width
                                            : b.left;
    const bool clip = width > b.width() || laidOut.size().height() > b.height();
    if (clip) {
        painter.save();
        painter.setClipRect(b.toRect(), Qt::IntersectClip);
    }
    const QPointF at(std::round(x), b.top);
    if (painter.paintEngine()->type() == QPaintEngine::Raster) {
        painter.drawStaticText(at, laidOut);
    } else {
        // As drawStaticText does on such a painter: the pen's colour only.
        painter.setPen(painter.pen().color());
        textCache().printed(painter.font(), painter.device()->logicalDpiY(), text).draw(&painter, at);
    }
    if (clip)
        painter.restore();
}

} // namespace

const SequenceFonts &sequenceFonts() {
    static const SequenceFonts fonts = makeFonts();
    return fonts;
}

int thumbnailFretLabel(const CChord &chord) {
    const int lowest = GetLowestFret(storedPosition(chord));
    return chord.octaveShift == 1 ? lowest + 12 : lowest;
}

int thumbnailReachBelow(const CChord &chord) {
    const ChordPosition &p = storedPosition(chord);
    const int lowest = GetLowestFret(p);
    int reach = kThumbnailHeight + 1;
    for (const std::uint8_t f : p.frets) {
        if (f > 0 && f < kFirstMutedFret)
            reach = std::max(reach, 37 + 6 * (f - lowest) + 3);
    }
    return reach;
}

PositionLinePlace positionLinePlace(const Bounds &box, const SequenceSettings &settings) {
    Bounds line = box;
    const bool above = settings.viewChordThumbnail != 0;
    line.top = above ? box.top - kThumbnailReachAbove : box.top + 37;
    // The next chord's number starts where this box ends.
    if (above)
        line.right -= kPositionLineGap;
    return PositionLinePlace{line, above};
}

void paintThumbnail(QPainter &painter, const ThumbnailInput &in) {
    painter.save();
    paintThumbnailLeavingState(painter, in);
    painter.restore();
}

void paintThumbnailLeavingState(QPainter &painter, const ThumbnailInput &in) {
    const CChord &chord = *in.chord;
    const SequenceSettings &s = *in.settings;
    const SequenceFonts &fonts = sequenceFonts();
    const int L = in.box.left;
    const int T = in.box.top;
    const int R = in.box.right;
    const int B = in.box.bottom;

    // A printer's painter writes every change of a hint, even to the value
    // it had.
    if (painter.testRenderHint(QPainter::Antialiasing))
        painter.setRenderHint(QPainter::Antialiasing, false);
    if (painter.testRenderHint(QPainter::TextAntialiasing))
        painter.setRenderHint(QPainter::TextAntialiasing, false);

    // The box: only the frame style shows an outline; the others draw it in
    // the background colour.
    const ColourScheme &scheme = in.scheme;
    const QColor background = scheme.background(s.backgroundColour);
    const QColor fill = in.selected ? scheme.selection(paletteColour(s.selectionColour)) : background;
    // The separators run along the box, by the selection's fill.
    const QColor separators = scheme.ink(s.separatorsColour, {background, fill});
    Fills outlines, insides, lines;
    addBox(outlines, insides, in.box);
    outlines.draw(painter, s.separation == 3 ? separators : background);
    insides.draw(painter, fill);
    if (s.separation == 1) {
        lines.vLine(L, T, B);
        lines.vLine(R, T, B);
    } else if (s.separation == 2) {
        lines.vLine(L, B - 5, B);
        lines.hLine(L, R, B);
        lines.vLine(R, B - 4, B + 1); // drawn upwards from (R, B)
    }
    lines.draw(painter, separators);

    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setBackground(QBrush(background));

    // The last font selected before the position line and the number.
    const QFont *font = &fonts.small;
    if (s.viewChordThumbnail != 0) {
        const HorizontalMirror mirror(in.mirrored, L, R);
        const QColor grid = scheme.ink(s.thumbnailColour, {fill});
        for (int x = L + 37; x < R - 34; x += 5)
            lines.vLine(mirror.column(x), T + 35, B - 3);
        const int fretsFrom = mirror.runStart(L + 37, R - 38 - (L + 37));
        const int fretsTo = fretsFrom + (R - 38 - (L + 37));
        for (int y = T + 35; y < B - 3; y += 6)
            lines.hLine(fretsFrom, fretsTo, y);
        lines.draw(painter, grid);

        const ChordPosition &p = storedPosition(chord);
        const int lowest = GetLowestFret(p);
        painter.setPen(grid);
        painter.setFont(fonts.small);
        mirror.text(painter, L + 24, T + 33, QString::number(chord.octaveShift == 1 ? lowest + 12 : lowest));

        // The squares keep the box's fill in their centre pixel.
        const QColor names = scheme.ink(s.chordNamesColour, {fill});
        painter.setPen(QPen(names, 1));
        for (int k = 0; k < ZV_STRINGS; ++k) {
            const int x = L + 36 + 5 * k;
            const int f = p.frets[k];
            const int boxLeft = mirror.runStart(x, 3);
            if (f == 0) {
                addBox(outlines, insides, Bounds{boxLeft, T + 32, boxLeft + 3, T + 35});
            } else if (f < kFirstMutedFret) {
                const int y = T + 37 + 6 * (f - lowest);
                addBox(outlines, insides, Bounds{boxLeft, y, boxLeft + 3, y + 3});
            } else {
                const int y = T + 32;
                mirror.line(painter, x, y, x + 3, y + 3);
                mirror.line(painter, x, y + 2, x + 3, y - 1);
            }
        }
        // The strings' squares lie apart from each other and from the crosses.
        outlines.draw(painter, names);
        insides.draw(painter, fill);
    }

    painter.setPen(scheme.ink(s.chordNamesColour, {fill}));
    Bounds text = in.box;
    if (s.viewChordPitch != 0) {
        painter.setFont(fonts.medium);
        font = &fonts.medium;
        drawLine(painter, text, chord.rootName, Align::Centre);
    }
    text.top = T + 17;
    if (s.viewChordType != 0) {
        painter.setFont(fonts.small);
        font = &fonts.small;
        drawLine(painter, text, typeLine(fonts.small, text, chord), Align::Centre);
    }
    // The position line and the number lie on the box or above it.
    painter.setPen(scheme.ink(s.normalTextColour, {background, fill}));
    if (s.viewPosition != 0) {
        const PositionLinePlace place = positionLinePlace(in.box, s);
        painter.setFont(place.aboveTheBox ? fonts.small : *font);
        drawLine(painter, place.box, QStringLiteral("position ") + QString::number(chord.position + 1),
                 place.aboveTheBox ? Align::Right : Align::Centre);
    }
    painter.setFont(*font);
    if (s.viewChordNumber != 0) {
        text.top = T - 12;
        drawLine(painter, text, QString::number(in.index + 1), Align::Left);
    }
    if (!in.function.isEmpty()) {
        // In the row gap, clear of the underline and of the next row's numbers.
        painter.setPen(scheme.ink(s.chordNamesColour, {background}));
        painter.setFont(fonts.small);
        Bounds below{L, B + 2, R, B + kFunctionLineReach};
        drawLine(painter, below, in.function, Align::Centre);
        painter.setFont(*font);
    }
}
