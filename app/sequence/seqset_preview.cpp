/*
 * Builds the settings a preview is drawn with and paints the fixed sample chord from them. The two
 * builder functions start from a full copy of the working settings and overlay what the page's
 * live settings decide, so neither the working nor the live settings change. Their result is the
 * input of paintSequencePreview, which fills the background, lets paintThumbnail draw the sample
 * and then writes the position line and the number itself. Both steps take the chord from
 * previewSampleChord.
 */
#include "sequence/seqset_preview.h"

#include <QPainter>

#include "data/chord.h"
#include "sequence/thumbnail.h"
#include "widgets/palette.h"
#include "widgets/pixel_shapes.h"

namespace {

// The voicing goes into positions[1] because chord.position is 1; the two must name the same
// entry. The index counts from 0, so the preview writes it as "position 2".
CChord makeSample() {
    CChord chord;
    chord.rootName = QStringLiteral("G#/Ab");
    chord.typeName = QStringLiteral("Major");
    chord.position = 1;
    chord.patternLength = 1;
    ChordPosition &p = chord.voicing.positions[1];
    const std::uint8_t frets[6] = {4, 6, 6, 5, 4, 4};
    const std::uint8_t fingers[6] = {1, 3, 4, 2, 1, 1};
    for (int s = 0; s < 6; ++s) {
        p.frets[s] = frets[s];
        p.fingers[s] = fingers[s];
    }
    p.valid = 1;
    p.moveable = 1;
    return chord;
}

} // namespace

// The chord is built on the first call and lives until the program ends, so the pointer
// paintSequencePreview puts into the thumbnail input stays valid.
const CChord &previewSampleChord() {
    static const CChord sample = makeSample();
    return sample;
}

void paintSequencePreview(QPainter &painter, const SequencePreviewInput &in) {
    const SequenceSettings &s = in.settings;
    painter.save();
    painter.fillRect(in.area, paletteColour(s.backgroundColour));

    // The thumbnail painter would write the position line and the number in
    // the medium font after a root name without a type name; the previews
    // always use the small one, so those two are written here.
    SequenceSettings sample = s;
    sample.viewPosition = 0;
    sample.viewChordNumber = 0;
    ThumbnailInput thumbnail;
    thumbnail.index = kPreviewSampleIndex;
    thumbnail.box = kPreviewSampleBox;
    thumbnail.chord = &previewSampleChord();
    thumbnail.settings = &sample;
    thumbnail.selected = in.selected;
    paintThumbnail(painter, thumbnail);

    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setFont(sequenceFonts().small);
    painter.setPen(paletteColour(s.normalTextColour));
    Bounds text = kPreviewSampleBox;
    if (s.viewPosition != 0) {
        const PositionLinePlace place = positionLinePlace(kPreviewSampleBox, s);
        painter.drawText(place.box.toRect(),
                         (place.aboveTheBox ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignTop | Qt::TextSingleLine,
                         QStringLiteral("position ") + QString::number(previewSampleChord().position + 1));
    }
    if (s.viewChordNumber != 0) {
        // The number's top edge lies 12 pixels above the sample's box, at 41 - 12 = 29, and its
        // left edge is the box's own. Index 26 is written as "27".
        text.top = kPreviewSampleBox.top - 12;
        painter.drawText(text.toRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         QString::number(kPreviewSampleIndex + 1));
    }
    painter.restore();
}

SequencePreviewInput chordAspectPreview(const QRect &area, const SequenceSettings &working,
                                        const SequenceSettings &live) {
    SequencePreviewInput in{area, working, false};
    in.settings.viewChordType = live.viewChordType;
    in.settings.viewChordPitch = live.viewChordPitch;
    in.settings.viewPosition = live.viewPosition;
    in.settings.viewChordNumber = live.viewChordNumber;
    in.settings.viewChordThumbnail = live.viewChordThumbnail;
    in.settings.separation = live.separation;
    return in;
}

SequencePreviewInput colourPreview(const QRect &area, const SequenceSettings &working,
                                   const SequenceSettings &liveColours) {
    // The separation is not among the fields overlaid below, so it stays as the working copy has
    // it even if liveColours holds another.
    SequencePreviewInput in{area, working, true};
    SequenceSettings &s = in.settings;
    s.thumbnailColour = liveColours.thumbnailColour;
    s.backgroundColour = liveColours.backgroundColour;
    s.selectionColour = liveColours.selectionColour;
    s.separatorsColour = liveColours.separatorsColour;
    s.normalTextColour = liveColours.normalTextColour;
    s.chordNamesColour = liveColours.chordNamesColour;
    s.commentsColour = liveColours.commentsColour;
    s.titleColour = liveColours.titleColour;
    s.viewChordType = 1;
    s.viewChordPitch = 1;
    s.viewPosition = 1;
    s.viewChordNumber = 1;
    s.viewChordThumbnail = 1;
    return in;
}

void paintColourItem(QPainter &painter, const QRect &item, int colour, bool focus) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(focus ? paletteColour(3) : QColor(Qt::white), 1));
    painter.setBrush(paletteColour(colour));
    // The far edges come from left + width and top + height, not from QRect::right() and bottom(),
    // which are one less. An item at 0 with width 20 passes 2 and 18.
    drawPixelRectangle(painter, item.left() + 2, item.top() + 2, item.left() + item.width() - 2,
                 item.top() + item.height() - 2);
    painter.restore();
}
