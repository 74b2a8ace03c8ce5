#include "fretboard_display.h"

#include <QFontMetricsF>

#include <cmath>

#include "chordpanel/chord_diagram.h"
#include "notes.h"
#include "widgets/horizontal_mirror.h"
#include "widgets/image_export.h"
#include "widgets/palette.h"
#include "widgets/pixel_shapes.h"

namespace {

constexpr int kMutedFret = 30;

constexpr std::array<const char *, 6> kStringNames = {"E", "A", "D", "G", "B", "E"};

// With the pen of the fretboard colour selected, so every cell is outlined in it.
void drawCell(QPainter &p, const HorizontalMirror &mirror, int string, int fret, const QColor &fill) {
    const QRect r = fretCellRect(string, fret);
    p.setBrush(fill);
    mirror.rectangle(p, r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

// A labelled cell: the wider box, then its label centred in it.
void drawLabelledCell(QPainter &p, const HorizontalMirror &mirror, int string, int fret, const QColor &fill,
                      const QColor &ink, const QString &label) {
    const QRect r = labelledCellRect(string, fret);
    p.setBrush(fill);
    mirror.rectangle(p, r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    const QRect at(mirror.runStart(r.left(), r.width()), r.top(), r.width(), r.height());
    p.save();
    QFont font = chordDiagramStyle().labelFont;
    font.setPixelSize(9);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(at, Qt::AlignCenter | Qt::TextSingleLine, label);
    p.restore();
}

// Whether the chord's fingering puts a finger on cell (s, f), as drawn over a scale.
bool chordOnCell(const FretboardInput &in, int string, int fret) {
    if (!in.chord.valid) {
        return false;
    }
    const int f = in.chord.frets[string];
    if (f >= kMutedFret) {
        return false;
    }
    return in.octaveShift ? fret == f + 12 + in.capo : fret == f + in.capo;
}

// A round dot of 5 x 5 pixels centred on (x, y), the same in the mirror.
void drawInlayDot(QPainter &p, const HorizontalMirror &mirror, int x, int y, const QColor &colour) {
    mirror.fill(p, x - 1, y - 2, 3, 1, colour);
    mirror.fill(p, x - 2, y - 1, 5, 3, colour);
    mirror.fill(p, x - 1, y + 2, 3, 1, colour);
}

// A fret's number under the neck, centred on its column, in the painter's
// font and pen.
void drawFretNumber(QPainter &p, const HorizontalMirror &mirror, int fret) {
    const QString number = QString::number(fret);
    const QRectF ink = QFontMetricsF(p.font(), p.device()).tightBoundingRect(number);
    // Ink from column a to column b - 1 is centred on column c when a + b - 1 = 2c.
    const qreal left = mirror.column(fretMarkerColumn(fret)) + 0.5 - (ink.left() + ink.right()) / 2;
    // Zoomed, the glyphs are drawn at the device's resolution, where a
    // hinted glyph may reach a device pixel lower than its outline says,
    // and the board's last row would cut it: there the baseline sits a
    // device pixel higher, on the device's grid.
    const qreal ratio = devicePixelsPerUnit(p);
    const qreal outline = kFretNumberBottom + 1 - ink.bottom();
    const qreal baseline = ratio > 1.0 ? std::floor(outline * ratio - 1.0) / ratio : std::round(outline);
    p.drawText(QPointF(std::round(left), baseline), number);
}

// The inlay dots and the fret numbers under the neck. Each number is
// centred on its fret's column, in the plain and the mirrored view alike,
// and still reads left to right.
void drawFretMarkers(QPainter &p, const HorizontalMirror &mirror, const QColor &colour) {
    p.save();
    p.setFont(chordDiagramStyle().labelFont);
    p.setPen(colour);
    p.setBackgroundMode(Qt::TransparentMode);
    for (int fret : kFretMarkerFrets) {
        const int x = fretMarkerColumn(fret);
        if (isDoubleDotFret(fret)) {
            for (int y : kDoubleDotRows) {
                drawInlayDot(p, mirror, x, y, colour);
            }
        } else {
            drawInlayDot(p, mirror, x, kSingleDotRow, colour);
        }
        drawFretNumber(p, mirror, fret);
    }
    p.restore();
}

} // namespace

void applyFretboardSettings(FretboardInput &input, const FretboardSettings &s) {
    input.showBackgroundImage = s.showBackgroundImage != 0;
    input.showStringNames = s.showStringNames != 0;
    input.markRootNote = s.markRootNote != 0;
    input.markChordOverScale = s.markChordOverScale != 0;
    input.colours = {s.fretboardColour, s.stringNamesColour, s.checkedNotesColour, s.markedNotesColour,
                     s.fretboardBackgroundColour};
}

QRect fretCellRect(int string, int fret) {
    const int left = 23 + 20 * fret;
    const int top = 80 - 15 * string;
    return QRect(left, top, 11, 10);
}

QRect labelledCellRect(int string, int fret) {
    const QRect plain = fretCellRect(string, fret);
    return QRect(plain.left() - 4, plain.top() - 2, plain.width() + 8, plain.height() + 4);
}

QRect mirroredFretCellRect(int string, int fret) {
    const QRect plain = fretCellRect(string, fret);
    const HorizontalMirror mirror(true, 0, kBoardWidth);
    return QRect(mirror.runStart(plain.left(), plain.width()), plain.top(), plain.width(), plain.height());
}

void paintFretboard(QPainter &p, const FretboardInput &in) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const int width = in.size.width();
    const int height = in.size.height();
    const HorizontalMirror mirror(in.mirrored, 0, width);
    const QColor background = in.scheme.background(in.colours.background);
    const auto readable = [&](int colour) { return in.scheme.ink(colour, {background}); };

    p.fillRect(0, 0, width, height, background);
    if (in.showBackgroundImage && !in.background.isNull()) {
        if (in.mirrored) {
            // Stretched first, then flipped: a flipped stretch would sample
            // the image at other points than the plain one.
            QImage stretched(width, height, QImage::Format_RGB32);
            {
                QPainter s(&stretched);
                s.drawImage(QRect(0, 0, width, height), in.background, in.background.rect());
            }
            stretched.mirror(true, false);
            p.drawImage(0, 0, stretched);
        } else {
            p.drawImage(QRect(0, 0, width, height), in.background, in.background.rect());
        }
    }

    if (in.showStringNames) {
        p.setFont(chordDiagramStyle().labelFont);
        p.setPen(readable(in.colours.stringNames));
        p.setBackgroundMode(Qt::TransparentMode);
        for (int s = 0; s < 6; ++s) {
            const QString name = in.openNotes == kStandardOpenNotes
                                     ? QString::fromLatin1(kStringNames[s])
                                     : QString::fromLatin1(music::noteName(in.openNotes[static_cast<std::size_t>(s)],
                                                                        music::keyAccidentals(in.openNotes[0], false)));
            mirror.text(p, 4, 80 - 15 * s, name);
        }
    }

    if (in.fretMarkers) {
        drawFretMarkers(p, mirror, readable(in.colours.fretboard));
    }

    QPen lines(readable(in.colours.fretboard), 0);
    p.setPen(lines);
    for (int x = 38; x <= 518; x += 20) {
        mirror.line(p, x, 10, x, 86);
    }
    for (int y = 10; y <= 85; y += 15) {
        mirror.line(p, 38, y, 519, y);
    }

    if (in.capo > 0 && in.capo < kFretboardFrets) {
        // The capo: a bar over its fret's cells, across every string.
        const QRect top = fretCellRect(5, in.capo);
        const QRect bottom = fretCellRect(0, in.capo);
        const int centre = top.left() + top.width() / 2;
        p.setBrush(readable(in.colours.stringNames));
        mirror.rectangle(p, centre - 3, top.top(), centre + 3, bottom.top() + bottom.height());
        // Its fret's number under the neck, in its colour: the board's frets
        // count from the nut.
        p.save();
        p.setFont(chordDiagramStyle().labelFont);
        p.setPen(readable(in.colours.stringNames));
        p.setBackgroundMode(Qt::TransparentMode);
        drawFretNumber(p, mirror, in.capo);
        p.restore();
    }

    const QColor normal = readable(in.colours.checkedNotes);
    const QColor marked = readable(in.colours.markedNotes);
    // Labels inside the cells in the background's colour.
    const QColor ink = background;
    const bool chordOverScale = isScaleMode(in.mode) && in.markChordOverScale;
    const auto cell = [&](int s, int f, const QColor &fill) {
        const QString &label = in.labels[static_cast<std::size_t>(fretNote(s, f, in.openNotes))];
        if (label.isEmpty())
            drawCell(p, mirror, s, f, fill);
        else
            drawLabelledCell(p, mirror, s, f, fill, ink, label);
    };
    for (int s = 0; s < kFretboardStrings; ++s) {
        for (int f = 0; f < kFretboardFrets; ++f) {
            if (in.freeMode) {
                if (in.checked[s][f] != 0) {
                    cell(s, f, in.marked[s][f] != 0 ? marked : normal);
                }
                continue;
            }
            if (in.notes[s][f] == 0) {
                continue;
            }
            const bool root = in.markRootNote && in.roots[s][f] != 0;
            const bool chordTone = chordOverScale && chordOnCell(in, s, f);
            cell(s, f, root || chordTone ? marked : normal);
        }
    }
    if (in.focusCell) {
        // A dotted ring two pixels outside the cell, in the string names' colour.
        const QRect r = fretCellRect(in.focusCell->string, in.focusCell->fret).adjusted(-2, -2, 2, 2);
        p.setPen(QPen(readable(in.colours.stringNames), 0, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        mirror.rectangle(p, r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    }
    p.restore();
}

Picture fretboardPicture(FretboardInput input, bool screenColours, const QString &title) {
    if (!screenColours) {
        constexpr int black = 0;
        constexpr int white = 1;
        input.showBackgroundImage = false;
        input.colours.background = white;
        input.colours.fretboard = black;
        input.colours.stringNames = black;
        // A note drawn in white would vanish on the paper.
        if (input.colours.checkedNotes == white)
            input.colours.checkedNotes = black;
        if (input.colours.markedNotes == white)
            input.colours.markedNotes = black;
    }
    const QSize size = input.size;
    return Picture{size, [input = std::move(input)](QPainter &painter) { paintFretboard(painter, input); }, title};
}
