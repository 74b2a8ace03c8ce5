/*
 * Draws a laid-out song sheet, and prints it page by page to a paged device or into a PDF file.
 * paintSongSheet() draws the whole layout in the layout's own units and leaves position and scale
 * to the painter it is given. printSongSheet() lays out the song, picks where pages begin, and
 * calls paintSongSheet() for each page with the painter shifted and clipped to that slice.
 * exportSongSheetPdf() runs the same printing into a file, committed only if pages came out.
 */
#include "sequence/song_sheet_paint.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "core/file_io.h"
#include "sequence/chordpro_song.h"

namespace {

const QColor kInk(0, 0, 0);
const QColor kChordInk(0, 60, 150);
const QColor kUnreadable(190, 0, 0);
const QColor kCommentInk(70, 70, 70);

} // namespace

void paintSongSheet(QPainter &p, const SongSheetLayout &layout, const std::vector<SheetDiagram> &diagrams,
                    const SongSheetFonts &fonts, qreal diagramScale) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const SongSheetItem &item : layout.items) {
        QFont font = fonts.lyrics;
        QColor colour = kInk;
        // These fonts must match the ones layoutSongSheet() measured each kind with, or the text
        // will not fit its box; Meta, for one, was measured with the subtitle font.
        switch (item.kind) {
        case SongSheetItem::Kind::Title:
            font = fonts.title;
            break;
        case SongSheetItem::Kind::Subtitle:
        case SongSheetItem::Kind::Meta:
            font = fonts.subtitle;
            colour = kCommentInk;
            break;
        case SongSheetItem::Kind::SectionLabel:
            font = fonts.label;
            break;
        case SongSheetItem::Kind::Comment:
            font = fonts.comment;
            colour = kCommentInk;
            break;
        case SongSheetItem::Kind::Chord:
            font = fonts.chords;
            colour = item.unreadable ? kUnreadable : kChordInk;
            break;
        case SongSheetItem::Kind::Verbatim:
            font = fonts.verbatim;
            break;
        case SongSheetItem::Kind::Lyrics:
            break;
        }
        p.setFont(font);
        p.setPen(colour);
        p.drawText(item.box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, item.text);
        if (item.unreadable) {
            // Kept as written, and marked: a chord Quor cannot read.
            p.drawLine(QPointF(item.box.left(), item.box.bottom()), QPointF(item.box.right(), item.box.bottom()));
        }
        if (item.chorus && item.kind != SongSheetItem::Kind::Chord) {
            p.fillRect(QRectF(6, item.box.top(), 3, item.box.height()), kCommentInk);
        }
    }
    for (const SheetDiagram &d : diagrams) {
        // The move to the box comes before the scaling, so the box's position is not scaled. The
        // inner restore brings back sheet units for the name, which takes the last 16 of the box.
        // Without a diagram only the name is drawn.
        if (d.diagram) {
            p.save();
            p.translate(d.box.topLeft());
            p.scale(diagramScale, diagramScale);
            paintChordDiagram(p, *d.diagram);
            p.restore();
        }
        p.setFont(fonts.chords);
        p.setPen(d.diagram ? kChordInk : kUnreadable);
        const QRectF name(d.box.left(), d.box.bottom() - 16, d.box.width(), 16);
        p.drawText(name, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip, d.name);
    }
    p.restore();
}

int printSongSheet(QPagedPaintDevice &device, const chordpro::Song &song, const AppState &state,
                   const SheetChordReader &read) {
    QPainter painter;
    if (!painter.begin(&device))
        return -1;
    // The sheet is laid out in points of 1/72 inch, then drawn at the device's resolution.
    const QRectF area = device.pageLayout().paintRect(QPageLayout::Point);
    const qreal toDevice = device.logicalDpiX() / 72.0;
    const qreal width = area.width();
    const qreal pageHeight = area.height();
    const SongSheetFonts fonts = SongSheetFonts::atZoom(100);
    constexpr qreal scale = 0.6;
    // The order matters: the layout needs the strip's height, and placing the diagrams needs the
    // layout's diagramsTop. Width and scale must be the same in both diagram calls.
    const qreal strip = sheetDiagramsHeight(song, read, width, scale);
    const SongSheetLayout layout = layoutSongSheet(
        song, fonts, width, strip, [](const QString &name) { return name; },
        [&read](const QString &name) { return read(name).has_value(); });
    const std::vector<SheetDiagram> diagrams = sheetDiagrams(song, state, read, width, layout.diagramsTop, scale);
    // Page by page, each starting at a whole line: a page ends before the
    // first item it would cut.
    std::vector<qreal> tops = {0};
    for (const SongSheetItem &item : layout.items) {
        // With a page of 812, an item from 800 to 820 starts a new page at 800. The second test
        // keeps an item taller than a page from starting another page at the same top.
        if (item.box.bottom() > tops.back() + pageHeight && item.box.top() > tops.back())
            tops.push_back(item.box.top());
    }
    for (std::size_t page = 0; page < tops.size(); ++page) {
        // begin() has already opened the first page.
        if (page > 0)
            device.newPage();
        const qreal end = page + 1 < tops.size() ? tops[page + 1] : tops[page] + pageHeight;
        painter.save();
        painter.scale(toDevice, toDevice);
        // The whole sheet is painted for each page and the clip keeps the slice. It is set before
        // the shift, so it counts from the page's top, and it ends where the next page starts, so
        // a line that moved on is not also drawn in part here.
        painter.setClipRect(QRectF(0, 0, width, end - tops[page]));
        painter.translate(0, -tops[page]);
        paintSongSheet(painter, layout, diagrams, fonts, scale);
        painter.restore();
    }
    painter.end();
    return static_cast<int>(tops.size());
}

FileResult exportSongSheetPdf(const chordpro::Song &song, const AppState &state, const SheetChordReader &read,
                              const QString &outPath) {
    SafeFileWriter file(outPath);
    if (FileResult opened = file.open(); !opened)
        return opened;
    QPdfWriter writer(file.device());
    writer.setCreator(QStringLiteral("Quor"));
    writer.setTitle(song.metadata(QStringLiteral("title")));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15)));
    writer.setResolution(300);
    // printSongSheet() ends its painter before it returns a page count, which completes the PDF,
    // so the commit can follow.
    if (printSongSheet(writer, song, state, read) <= 0) {
        file.cancel();
        return FileResult::failure(QStringLiteral("Can not write ") + outPath);
    }
    return file.commit();
}
