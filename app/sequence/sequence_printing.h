// A sequence on paper. Each page is painted as a 640-pixel wide page image
// with the page's proportions (five chords a row) and stretched over the
// printable area. The first page holds the text lines and as many rows as
// fit below them; further pages carry on with the remaining rows.
#pragma once

#include <QImage>
#include <QString>

#include <vector>

#include "core/file_io.h"

class CQuorDoc;
class QPagedPaintDevice;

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

// One page image: the background colour inside a black outline, then the
// page's share of the sequence.
QImage renderPrintedPage(const CQuorDoc &doc, const PrintedPage &page, int pageHeight);

// Prints pages fromPage..toPage (counted from 1; 0 for either end means
// the first or the last page) onto device, each page image stretched over
// the printable area. Returns the number of pages printed, or -1 when the
// device could not be painted on.
int printSequence(QPagedPaintDevice &device, const CQuorDoc &doc, int fromPage = 0, int toPage = 0);

// Writes the whole sequence to a PDF file on A4 pages, as it prints. The old
// file stays whole when writing fails.
FileResult exportSequencePdf(const CQuorDoc &doc, const QString &outPath);
// Reads the ".cms" file inPath, then exports it like exportSequencePdf. Needs
// a QGuiApplication (any platform, offscreen included) and shows no message
// box: the failure's message says what went wrong.
FileResult exportSequencePdfFile(const QString &inPath, const QString &outPath);
