#include "sequence/sequence_printing.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

#include "widgets/pixel_shapes.h"
#include "data/quor_doc.h"
#include "widgets/palette.h"
#include "sequence/sequence_layout.h"
#include "sequence/sequence_painter.h"
#include "shell/settings/app_state.h"

namespace {

// Rows whose boxes end at or above pageHeight when the first of them has
// its box top at top.
int rowsFitting(int top, int pageHeight) {
    return std::max(1, (pageHeight - top - kThumbnailHeight) / kThumbnailPitch + 1);
}

} // namespace

int pageImageHeight(int printableWidth, int printableHeight) {
    if (printableWidth <= 0 || printableHeight <= 0)
        return 0;
    return static_cast<int>(static_cast<double>(kPageImageWidth) * printableHeight / printableWidth);
}

std::vector<PrintedPage> planPrintedPages(int chordCount, int pageHeight) {
    const SequenceLayout layout = SequenceLayout::fromOuterWidth(kPageImageWidth);
    const int rows = layout.rowCount(chordCount);
    std::vector<PrintedPage> pages;
    PrintedPage first{0, std::min(rows, rowsFitting(kFirstRowTop, pageHeight)), true, 0};
    pages.push_back(first);
    int next = first.rowCount;
    const int perPage = rowsFitting(kContinuedRowTop, pageHeight);
    while (next < rows) {
        const int count = std::min(perPage, rows - next);
        pages.push_back(
            PrintedPage{next, count, false, kContinuedRowTop - (kFirstRowTop + kThumbnailPitch * next)});
        next += count;
    }
    return pages;
}

QImage renderPrintedPage(const CQuorDoc &doc, const PrintedPage &page, int pageHeight) {
    QImage image(kPageImageWidth, std::max(1, pageHeight), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(paletteColour(doc.settings.backgroundColour));
    drawPixelRectangle(painter, 0, 0, kPageImageWidth, pageHeight);

    painter.translate(0, page.yOffset);
    SequenceViewInput input;
    input.doc = &doc;
    input.outer = Bounds{0, 0, kPageImageWidth, pageHeight};
    input.drawTexts = page.withTexts;
    input.firstRow = page.firstRow;
    input.rowLimit = page.rowCount;
    paintSequenceView(painter, input);
    return image;
}

int printSequence(QPagedPaintDevice &device, const CQuorDoc &doc, int fromPage, int toPage) {
    const int width = device.width();
    const int height = device.height();
    const int pageHeight = pageImageHeight(width, height);
    const std::vector<PrintedPage> pages = planPrintedPages(static_cast<int>(doc.chords.size()), pageHeight);
    const int last =
        toPage <= 0 ? static_cast<int>(pages.size()) : std::min<int>(toPage, static_cast<int>(pages.size()));
    const int first = std::max(1, fromPage);

    QPainter painter;
    if (!painter.begin(&device))
        return -1;
    int printed = 0;
    for (int number = first; number <= last; ++number) {
        if (printed > 0 && !device.newPage())
            break;
        const QImage image = renderPrintedPage(doc, pages[static_cast<std::size_t>(number - 1)], pageHeight);
        painter.drawImage(QRect(0, 0, width, height), image);
        ++printed;
    }
    painter.end();
    return printed;
}

FileResult exportSequencePdf(const CQuorDoc &doc, const QString &outPath) {
    SafeFileWriter file(outPath);
    if (FileResult opened = file.open(); !opened)
        return opened;
    int printed = 0;
    {
        QPdfWriter writer(file.device());
        writer.setCreator(QStringLiteral("Quor"));
        writer.setTitle(doc.title);
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter));
        printed = printSequence(writer, doc);
    }
    if (printed <= 0) {
        file.cancel();
        return FileResult::failure(QStringLiteral("Can not write ") + outPath);
    }
    return file.commit();
}

FileResult exportSequencePdfFile(const QString &inPath, const QString &outPath) {
    AppState state;
    CQuorDoc doc(state.sequenceDefaults);
    if (const FileResult loaded = doc.load(inPath); !loaded)
        return FileResult::failure(QStringLiteral("Can not read ") + inPath + QStringLiteral(": ") +
                                   loaded.message);
    return exportSequencePdf(doc, outPath);
}
