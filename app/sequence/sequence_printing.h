// A sequence on paper. Each page is laid out as a 640-pixel wide page
// with the printable area's proportions (five chords a row) and drawn
// straight onto the printer's painter, scaled to its resolution: lines stay
// lines and texts stay texts, so a PDF is sharp at any zoom. The first page
// holds the text lines and as many rows as fit below them; further pages
// carry on with the remaining rows.
#pragma once

#include <QImage>
#include <QString>

#include <vector>

#include "core/file_io.h"
#include "data/sequence_settings.h"

class CQuorDoc;
class QPagedPaintDevice;
class QPageLayout;
class QPainter;

inline constexpr int kPageImageWidth = 640;
// Where the first row of a continued page starts: room for its numbers.
inline constexpr int kContinuedRowTop = 40;

// The page image's height for a printable area of width x height device
// pixels: 640 x height / width, truncated.
int pageImageHeight(int printableWidth, int printableHeight);

struct PrintedPage {
    int firstRow = 0;
    int rowCount = 0;
    // The first page has the title, subtitle and author lines.
    bool withTexts = false;
    // Added to the rows' document coordinates on this page.
    int yOffset = 0;
};

// The pages a sequence of chordCount chords needs on page images
// pageHeight pixels high: always at least one, each with at least one row
// when rows remain.
std::vector<PrintedPage> planPrintedPages(int chordCount, int pageHeight);

struct PrintOptions {
    // A white page with black lines and texts; the thumbnails' grid and the
    // selection keep their colours.
    bool whitePaper = false;
};

// The settings a page is drawn with: the document's own, or on white paper
// the background white and the separators and every text black.
SequenceSettings printedSettings(const SequenceSettings &settings, const PrintOptions &options);

// Draws one page in page coordinates (640 wide, pageHeight high) onto
// painter: the background colour inside a black outline, then the page's
// share of the sequence, clipped to the page.
void paintPrintedPage(QPainter &painter, const CQuorDoc &doc, const PrintedPage &page, int pageHeight,
                      const PrintOptions &options = {});
// The same page as an image of 640 x pageHeight pixels.
QImage renderPrintedPage(const CQuorDoc &doc, const PrintedPage &page, int pageHeight,
                         const PrintOptions &options = {});

// Prints pages fromPage..toPage (counted from 1; 0 for either end means
// the first or the last page) onto device, each page drawn over the
// printable area at the device's resolution. Returns the number of pages
// printed, or -1 when the device could not be painted on.
int printSequence(QPagedPaintDevice &device, const CQuorDoc &doc, int fromPage = 0, int toPage = 0,
                  const PrintOptions &options = {});

// Writes pages fromPage..toPage (as printSequence counts them) to a PDF file
// with the page layout and resolution given; the old file stays whole when
// writing fails, and a write that fails is reported (a printer printing to
// a file does not notice).
FileResult writeSequencePdf(const CQuorDoc &doc, const QString &outPath, const QPageLayout &layout,
                            int resolution, int fromPage = 0, int toPage = 0,
                            const PrintOptions &options = {});
// Writes the whole sequence to a PDF file on A4 pages, as it prints. The old
// file stays whole when writing fails.
FileResult exportSequencePdf(const CQuorDoc &doc, const QString &outPath, const PrintOptions &options = {});
// Reads the ".cms" file inPath, then exports it like exportSequencePdf. Needs
// a QGuiApplication (any platform, offscreen included) and shows no message
// box: the failure's message says what went wrong.
FileResult exportSequencePdfFile(const QString &inPath, const QString &outPath,
                                 const PrintOptions &options = {});

struct Picture;
// The whole sequence as one picture 640 pixels wide (image_export.h), drawn
// as it prints: on white paper unless screenColours. doc must outlive it.
Picture sequencePicture(const CQuorDoc &doc, bool screenColours);
