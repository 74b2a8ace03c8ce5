/*
 * Splits a sequence into pages 640 units wide and paints them on a printer, a PDF file or an
 * image. planPrintedPages shares out the rows and paintPrintedPage draws one page in page
 * coordinates; printSequence scales that to the device, renderPrintedPage draws it unscaled, and
 * sequencePicture treats the whole sequence as a single tall page. The PDF functions run
 * printSequence on a QPdfWriter whose file is committed only when at least one page was printed.
 */
#include "sequence/sequence_printing.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

#include "data/quor_doc.h"
#include "sequence/sequence_layout.h"
#include "sequence/sequence_painter.h"
#include "settings/app_state.h"
#include "settings/sequence_defaults_store.h"
#include "widgets/image_export.h"
#include "widgets/palette.h"
#include "widgets/pixel_shapes.h"

namespace {

// Rows whose boxes end at or above pageHeight when the first of them has
// its box top at top.
int rowsFitting(int top, int pageHeight) {
    // The last box needs only its own height, not a full pitch, hence the + 1. With a sample
    // height of 100, pitch of 120, top of 40 and page of 500, 360 / 120 + 1 gives 4 rows, the last
    // ending exactly at 500. At least 1 is returned even on a very low page, or the paging loop
    // would never advance.
    return std::max(1, (pageHeight - top - kThumbnailHeight) / kThumbnailPitch + 1);
}

} // namespace

int pageImageHeight(int printableWidth, int printableHeight) {
    if (printableWidth <= 0 || printableHeight <= 0)
        return 0;
    // For 2000 x 2900 device pixels this gives 928. The product is formed in double, so a large
    // device cannot overflow an int.
    return static_cast<int>(static_cast<double>(kPageImageWidth) * printableHeight / printableWidth);
}

std::vector<PrintedPage> planPrintedPages(int chordCount, int pageHeight) {
    const SequenceLayout layout = SequenceLayout::fromOuterWidth(kPageImageWidth);
    const int rows = layout.rowCount(chordCount);
    std::vector<PrintedPage> pages;
    // Pushed even when there are no rows, so that an empty sequence still prints its text lines.
    PrintedPage first{0, std::min(rows, rowsFitting(kFirstRowTop, pageHeight)), true, 0};
    pages.push_back(first);
    int next = first.rowCount;
    const int perPage = rowsFitting(kContinuedRowTop, pageHeight);
    while (next < rows) {
        const int count = std::min(perPage, rows - next);
        // The offset moves the page's first row from its place in the document to
        // kContinuedRowTop. If the first row's top were 100 and the pitch 120, row 3 would lie at
        // 460 and get the offset 40 - 460 = -420.
        pages.push_back(
            PrintedPage{next, count, false, kContinuedRowTop - (kFirstRowTop + kThumbnailPitch * next)});
        next += count;
    }
    return pages;
}

SequenceSettings printedSettings(const SequenceSettings &settings, const PrintOptions &options) {
    // Works on a copy; the document keeps its own colours.
    SequenceSettings printed = settings;
    if (options.whitePaper) {
        // These are palette indexes, not RGB values: paintPrintedPage passes the background's
        // through paletteColour.
        constexpr std::int32_t black = 0;
        constexpr std::int32_t white = 1;
        printed.backgroundColour = white;
        printed.separatorsColour = black;
        printed.normalTextColour = black;
        printed.chordNamesColour = black;
        printed.commentsColour = black;
        printed.titleColour = black;
    }
    return printed;
}

void paintPrintedPage(QPainter &painter, const CQuorDoc &doc, const PrintedPage &page, int pageHeight,
                      const PrintOptions &options) {
    const SequenceSettings settings = printedSettings(doc.settings, options);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Set before the translation, so the clip stays on the page while the rows move. Intersecting
    // respects a clip the caller has already set.
    painter.setClipRect(QRect(0, 0, kPageImageWidth, std::max(1, pageHeight)), Qt::IntersectClip);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(paletteColour(settings.backgroundColour));
    drawPixelRectangle(painter, 0, 0, kPageImageWidth, pageHeight);

    // From here on, drawing uses document coordinates. The background and outline above had to
    // come first, as they belong to the page.
    painter.translate(0, page.yOffset);
    SequenceViewInput input;
    input.doc = &doc;
    input.outer = Bounds{0, 0, kPageImageWidth, pageHeight};
    input.drawTexts = page.withTexts;
    input.firstRow = page.firstRow;
    input.rowLimit = page.rowCount;
    // Points at the local copy, which lives until this function returns.
    input.settings = &settings;
    input.showSelection = false;
    paintSequenceView(painter, input);
    painter.restore();
}

QImage renderPrintedPage(const CQuorDoc &doc, const PrintedPage &page, int pageHeight,
                         const PrintOptions &options) {
    QImage image(kPageImageWidth, std::max(1, pageHeight), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPrintedPage(painter, doc, page, pageHeight, options);
    return image;
}

int printSequence(QPagedPaintDevice &device, const CQuorDoc &doc, int fromPage, int toPage,
                  const PrintOptions &options) {
    const int width = device.width();
    const int height = device.height();
    const int pageHeight = pageImageHeight(width, height);
    if (pageHeight <= 0)
        return -1;
    const std::vector<PrintedPage> pages = planPrintedPages(static_cast<int>(doc.chords.size()), pageHeight);
    // Both ends are clamped to the pages that exist. With 3 pages, 0 and 0 print 1 to 3, and 2 to
    // 9 prints 2 and 3; starting at 5 prints nothing and returns 0, not -1.
    const int last =
        toPage <= 0 ? static_cast<int>(pages.size()) : std::min<int>(toPage, static_cast<int>(pages.size()));
    const int first = std::max(1, fromPage);

    QPainter painter;
    if (!painter.begin(&device))
        return -1;
    // Page coordinates to device pixels, the same scale both ways.
    const qreal scale = static_cast<qreal>(width) / kPageImageWidth;
    int printed = 0;
    for (int number = first; number <= last; ++number) {
        // The painter already starts on a first page, so a new one is asked for only from the
        // second on. When that fails, the pages done so far are still counted.
        if (printed > 0 && !device.newPage())
            break;
        // Saved and restored for each page, or the scales would multiply.
        painter.save();
        painter.scale(scale, scale);
        paintPrintedPage(painter, doc, pages[static_cast<std::size_t>(number - 1)], pageHeight, options);
        painter.restore();
        ++printed;
    }
    // Ended explicitly, because a failure in the destructor would go unnoticed.
    if (!painter.end())
        return -1;
    return printed;
}

namespace {

int writePdfPages(QIODevice &device, const CQuorDoc &doc, const QPageLayout &layout, int resolution,
                  int fromPage, int toPage, const PrintOptions &options) {
    QPdfWriter writer(&device);
    writer.setCreator(QStringLiteral("Quor"));
    writer.setTitle(doc.title);
    // Resolution and layout must be set before printing, since printSequence derives the page
    // proportions and scale from the device's size.
    writer.setResolution(resolution);
    writer.setPageLayout(layout);
    return printSequence(writer, doc, fromPage, toPage, options);
}

} // namespace

FileResult writeSequencePdf(const CQuorDoc &doc, const QString &outPath, const QPageLayout &layout,
                            int resolution, int fromPage, int toPage, const PrintOptions &options) {
    // Only a regular file or a new name is written, whole or not at all.
    SafeFileWriter file(outPath);
    if (FileResult opened = file.open(); !opened)
        return opened;
    const int printed = writePdfPages(*file.device(), doc, layout, resolution, fromPage, toPage, options);
    // Zero pages is a failure too, so a range past the last page does not replace an existing file
    // with an empty one.
    if (printed <= 0) {
        file.cancel();
        return FileResult::failure(QStringLiteral("Can not write ") + outPath);
    }
    return file.commit();
}

FileResult exportSequencePdf(const CQuorDoc &doc, const QString &outPath, const PrintOptions &options) {
    // The two zeros select all pages. A4 less these margins makes a page image roughly 940 units
    // high.
    return writeSequencePdf(doc, outPath,
                            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                        QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter),
                            600, 0, 0, options);
}

FileResult exportSequencePdfFile(const QString &inPath, const QString &outPath, const PrintOptions &options) {
    AppState state;
    CQuorDoc doc(state.sequenceDefaults().values());
    // Returns before outPath is opened, so an unreadable input leaves the output file alone.
    if (const FileResult loaded = doc.load(inPath); !loaded)
        return FileResult::failure(QStringLiteral("Can not read ") + inPath + QStringLiteral(": ") +
                                   loaded.message);
    return exportSequencePdf(doc, outPath, options);
}

Picture sequencePicture(const CQuorDoc &doc, bool screenColours) {
    const SequenceLayout layout = SequenceLayout::fromOuterWidth(kPageImageWidth);
    // An empty sequence still gets the height of one row.
    const int rows = std::max(1, layout.rowCount(static_cast<int>(doc.chords.size())));
    // One page that holds every row, and the gap below the last one.
    const int height = kFirstRowTop + rows * kThumbnailPitch;
    // First row 0 and offset 0 make page coordinates the same as document coordinates.
    const PrintedPage page{0, rows, true, 0};
    const PrintOptions options{!screenColours};
    // The painting function runs after this one has returned, so page, height and options are
    // copied into it; only doc is held by reference.
    return Picture{QSize(kPageImageWidth, height),
                   [&doc, page, height, options](QPainter &painter) { paintPrintedPage(painter, doc, page, height, options); },
                   doc.title};
}
