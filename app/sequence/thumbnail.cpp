#include "sequence/thumbnail.h"

#include <QHash>
#include <QPainter>
#include <QStaticText>
#include <QString>

#include <cmath>

#include <algorithm>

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

QPen pen(int colour) {
    return QPen(paletteColour(colour), 1);
}

// Straight lines and boxes as solid fills: the same pixels as the pixel-rule
// line (end point left out) and rectangle (outline inside), much faster
// than stroking when a view paints hundreds of thumbnails.
void hLine(QPainter &painter, int x1, int x2, int y, const QColor &colour) {
    if (x2 > x1)
        painter.fillRect(x1, y, x2 - x1, 1, colour);
}

void vLine(QPainter &painter, int x, int y1, int y2, const QColor &colour) {
    if (y2 > y1)
        painter.fillRect(x, y1, 1, y2 - y1, colour);
}

void box(QPainter &painter, const Bounds &b, const QColor &outline, const QColor &fill) {
    if (b.right <= b.left || b.bottom <= b.top)
        return;
    painter.fillRect(b.left, b.top, b.width(), b.height(), outline);
    if (b.width() > 2 && b.height() > 2)
        painter.fillRect(b.left + 1, b.top + 1, b.width() - 2, b.height() - 2, fill);
}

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

private:
    QHash<int, QHash<QString, QStaticText>> m_texts;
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
    painter.drawStaticText(QPointF(std::round(x), b.top), laidOut);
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
    const CChord &chord = *in.chord;
    const SequenceSettings &s = *in.settings;
    const SequenceFonts &fonts = sequenceFonts();
    const int L = in.box.left;
    const int T = in.box.top;
    const int R = in.box.right;
    const int B = in.box.bottom;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);

    // The box: only the frame style shows an outline; the others draw it in
    // the background colour.
    const QColor background = paletteColour(s.backgroundColour);
    const QColor fill = in.selected ? paletteColour(s.selectionColour) : background;
    const QColor separators = paletteColour(s.separatorsColour);
    box(painter, in.box, s.separation == 3 ? separators : background, fill);
    if (s.separation == 1) {
        vLine(painter, L, T, B, separators);
        vLine(painter, R, T, B, separators);
    } else if (s.separation == 2) {
        vLine(painter, L, B - 5, B, separators);
        hLine(painter, L, R, B, separators);
        vLine(painter, R, B - 4, B + 1, separators); // drawn upwards from (R, B)
    }

    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setBackground(QBrush(background));

    // The last font selected before the position line and the number.
    const QFont *font = &fonts.small;
    if (s.viewChordThumbnail != 0) {
        const HorizontalMirror mirror(in.mirrored, L, R);
        const QColor grid = paletteColour(s.thumbnailColour);
        for (int x = L + 37; x < R - 34; x += 5)
            vLine(painter, mirror.column(x), T + 35, B - 3, grid);
        const int fretsFrom = mirror.runStart(L + 37, R - 38 - (L + 37));
        const int fretsTo = fretsFrom + (R - 38 - (L + 37));
        for (int y = T + 35; y < B - 3; y += 6)
            hLine(painter, fretsFrom, fretsTo, y, grid);

        const ChordPosition &p = storedPosition(chord);
        const int lowest = GetLowestFret(p);
        painter.setPen(grid);
        painter.setFont(fonts.small);
        mirror.text(painter, L + 24, T + 33, QString::number(chord.octaveShift == 1 ? lowest + 12 : lowest));

        // The squares keep the box's fill in their centre pixel.
        const QColor names = paletteColour(s.chordNamesColour);
        painter.setPen(pen(s.chordNamesColour));
        for (int k = 0; k < ZV_STRINGS; ++k) {
            const int x = L + 36 + 5 * k;
            const int f = p.frets[k];
            const int boxLeft = mirror.runStart(x, 3);
            if (f == 0) {
                box(painter, Bounds{boxLeft, T + 32, boxLeft + 3, T + 35}, names, fill);
            } else if (f < kFirstMutedFret) {
                const int y = T + 37 + 6 * (f - lowest);
                box(painter, Bounds{boxLeft, y, boxLeft + 3, y + 3}, names, fill);
            } else {
                const int y = T + 32;
                mirror.line(painter, x, y, x + 3, y + 3);
                mirror.line(painter, x, y + 2, x + 3, y - 1);
            }
        }
    }

    painter.setPen(paletteColour(s.chordNamesColour));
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
    painter.setPen(paletteColour(s.normalTextColour));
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
    painter.restore();
}
