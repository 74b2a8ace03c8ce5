/*
 * Paints a sequence in two parts: the three centred text lines, then the thumbnails that can reach
 * the exposed rows. The layout is made anew from the outer width at each paint, so nothing has to
 * be kept in step with the window. The chords to draw are narrowed in turn by the exposed area, by
 * the rows asked for and by each chord's own reach. One ThumbnailInput is filled once with what is
 * common and then updated for each chord.
 */
#include "sequence/sequence_painter.h"

#include <QPainter>

#include <algorithm>

#include "data/quor_doc.h"
#include "sequence/sequence_editing.h"
#include "sequence/thumbnail.h"
#include "widgets/palette.h"

namespace {

void drawBand(QPainter &painter, const Bounds &outer, int top, int bottom, const QString &text) {
    // The band spans the full outer width, so the text is centred in the window or page and not
    // over the thumbnail columns.
    const Bounds band{outer.left, outer.top + top, outer.right, outer.top + bottom};
    painter.drawText(band.toRect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
}

} // namespace

int shownSelection(const CQuorDoc &doc) {
    // An empty sequence keeps its negative index, so callers must still expect a result that names
    // no chord.
    const int selected = doc.selected;
    return selected < 0 && !doc.chords.empty() ? 0 : selected;
}

void paintSequenceView(QPainter &painter, const SequenceViewInput &in) {
    const CQuorDoc &doc = *in.doc;
    const SequenceSettings &s = in.settings != nullptr ? *in.settings : doc.settings;
    const SequenceFonts &fonts = sequenceFonts();

    // Pairs with the restore at the end, so the caller gets back its own pen, font and hints
    // whatever the thumbnails leave set.
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setBackgroundMode(Qt::TransparentMode);
    // The bands lie between 10 and 95 below the outer top; the texts are skipped when the exposed
    // rows miss that stretch.
    if (in.drawTexts && in.exposedTop < in.outer.top + 95 && in.exposedBottom > in.outer.top + 10) {
        const QColor background = in.scheme.background(s.backgroundColour);
        painter.setPen(in.scheme.ink(s.titleColour, {background}));
        painter.setFont(fonts.large);
        drawBand(painter, in.outer, 10, 51, doc.title);
        painter.setFont(fonts.medium);
        drawBand(painter, in.outer, 54, 73, doc.subtitle);
        painter.setPen(in.scheme.ink(s.commentsColour, {background}));
        painter.setFont(fonts.small);
        drawBand(painter, in.outer, 76, 95, doc.author);
    }

    const int count = static_cast<int>(doc.chords.size());
    if (count > 0) {
        const SequenceLayout layout = SequenceLayout::fromOuterWidth(in.outer.width());
        // The selected range, or the chord shown selected.
        ChordRange selection = selectedRange(doc);
        // With no range selected, the single chord that shownSelection names is marked instead.
        if (selection.isEmpty())
            selection = ChordRange{shownSelection(doc), 1};
        if (!in.showSelection)
            selection = ChordRange{};
        SequenceLayout::Range range = layout.chordsReaching(in.exposedTop, in.exposedBottom, count);
        // Turns a page's rows into chord indices: with 7 columns, firstRow 2 and rowLimit 3 give
        // 14 up to but not including 35. The product is 64 bits wide, and a huge rowLimit counts
        // as no limit.
        const long long firstOfRows = static_cast<long long>(in.firstRow) * layout.columns();
        const long long endOfRows =
            in.rowLimit >= INT_MAX / 2 ? count
                                       : firstOfRows + static_cast<long long>(in.rowLimit) * layout.columns();
        const int first = static_cast<int>(std::max<long long>(range.first, firstOfRows));
        const int last = static_cast<int>(std::min<long long>(range.last, endOfRows));
        ThumbnailInput thumbnail;
        thumbnail.settings = &s;
        thumbnail.mirrored = in.mirrored;
        thumbnail.scheme = in.scheme;
        // The texts start at chord first and not at chord 0, hence the index i - first below.
        const std::vector<QString> functions = chordFunctionTexts(doc, in.functions, first, last);
        for (int i = first; i < last; ++i) {
            thumbnail.index = i;
            // chordBox takes no scroll position, because the caller has already moved the painter.
            // chordsReaching allowed for the longest possible drawing, so the test below drops
            // chords whose own drawing ends above the exposed rows.
            thumbnail.box = layout.chordBox(i);
            // Rows above the exposed ones matter only for a stray fret.
            if (thumbnail.box.bottom + 1 <= in.exposedTop &&
                thumbnail.box.top + thumbnailReachBelow(*doc.chords[static_cast<std::size_t>(i)]) <=
                    in.exposedTop)
                continue;
            thumbnail.chord = doc.chords[static_cast<std::size_t>(i)].get();
            thumbnail.selected = selection.contains(i);
            thumbnail.function = functions[static_cast<std::size_t>(i - first)];
            paintThumbnailLeavingState(painter, thumbnail);
        }
    }
    painter.restore();
}
