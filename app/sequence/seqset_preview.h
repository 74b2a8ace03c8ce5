// The previews of the sequence properties: one sample thumbnail painted by
// the view's own thumbnail painter over the preview area, and the colour
// lists' items.
#pragma once

#include <QRect>

#include "data/sequence_settings.h"
#include "sequence/sequence_layout.h"

class CChord;
class QPainter;

// The sample's box in the page's client coordinates.
inline constexpr Bounds kPreviewSampleBox{112, 41, 212, 111};

struct SequencePreviewInput {
    // The preview frame's rectangle in the page's client coordinates.
    QRect area;
    // Colours, parts shown and separation of the sample.
    SequenceSettings settings;
    bool selected = false;
};

// The fixed sample: "G#/Ab" "Major", position 2, number 27, frets 4 6 6 5 4 4
// from the low E string.
const CChord &previewSampleChord();
inline constexpr int kPreviewSampleIndex = 26;

// Fills the area with the background colour and paints the sample in it.
// The position line and the number always take the small font.
void paintSequencePreview(QPainter &painter, const SequencePreviewInput &input);

// What the "Chord aspect" page previews: the working copy's colours, the
// page's parts and separation, unselected.
SequencePreviewInput chordAspectPreview(const QRect &area, const SequenceSettings &working,
                                        const SequenceSettings &live);
// What the "Colors" page previews: the page's colours, every part, the
// working copy's separation, selected.
SequencePreviewInput colourPreview(const QRect &area, const SequenceSettings &working,
                                   const SequenceSettings &liveColours);

// One item of a colour list: a rectangle 2 pixels inside the item's box,
// filled with the colour and outlined in white, or in colour 3 when the
// item is drawn for the focus.
void paintColourItem(QPainter &painter, const QRect &item, int colour, bool focus);
