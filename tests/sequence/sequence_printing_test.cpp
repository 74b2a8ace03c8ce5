// Pages on paper and in PDF files.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <set>

#include "data/sequence_settings.h"
#include "sequence/sequence_layout.h"
#include "sequence/sequence_printing.h"
#include "settings/sequence_defaults_store.h"
#include "view_fixtures.h"
#include "widgets/palette.h"

namespace {

// Sets the alpha byte to 0xFF, so that a pixel compares equal to the opaque values of qRgb() and
// QColor::rgb() whatever alpha it holds.
QRgb at(const QImage &image, int x, int y) {
    return image.pixel(x, y) | 0xFF000000u;
}

// Counts page objects by searching the raw bytes, which works as long as the page dictionaries are
// not compressed. Returns -1 if the file cannot be opened, a value that no expected count can
// equal.
int pdfPages(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    // Every page object names its type; the page tree says "/Pages".
    int pages = 0;
    // "/Type /Page" has 11 characters and is also the start of "/Type /Pages", so 12 are compared
    // to tell the two apart. The next search starts one byte after the hit.
    for (qsizetype at = bytes.indexOf("/Type /Page"); at >= 0; at = bytes.indexOf("/Type /Page", at + 1)) {
        if (bytes.mid(at, 12) != "/Type /Pages")
            ++pages;
    }
    return pages;
}

TEST(SequencePrinting, PageImageHasThePrintableAreasProportions) {
    EXPECT_EQ(pageImageHeight(4800, 6600), 880); // 7.5 device pixels per image pixel
    // 640 * 4800 / 6600 is 465.45, and the fraction is dropped.
    EXPECT_EQ(pageImageHeight(6600, 4800), 465); // landscape, truncated
    EXPECT_EQ(pageImageHeight(0, 100), 0);
}

TEST(SequencePrinting, PagesCarryEveryRowOnce) {
    // Five chords make a row. Rows are 100 pixels apart from 110 down and 70 high, so the eighth
    // ends at 110 + 700 + 70 = 880.
    const struct {
        int chords, height;
        std::size_t pages;
    } cases[] = {
        {0, 880, 1},   // the texts alone
        {40, 880, 1},  // eight rows: the last ends at 880
        {41, 880, 2},  // the ninth row goes on
        {150, 880, 4}, // 30 rows: 8 on page 1, then 8 a page
        {5, 150, 1},   // a page too short for a row still takes one
    };
    for (const auto &c : cases) {
        const std::vector<PrintedPage> pages = planPrintedPages(c.chords, c.height);
        ASSERT_EQ(pages.size(), c.pages) << c.chords << " chords on " << c.height;
        EXPECT_TRUE(pages.front().withTexts);
        // next is the row the coming page must start with, so a skipped row and a repeated one
        // both fail.
        int next = 0;
        for (const PrintedPage &page : pages) {
            EXPECT_EQ(page.firstRow, next);
            EXPECT_GE(page.rowCount, c.chords == 0 ? 0 : 1);
            next += page.rowCount;
            // The loop holds references into the vector, so the addresses tell the first page from
            // the others.
            if (&page != &pages.front()) {
                EXPECT_FALSE(page.withTexts);
                // The page's first row starts near its top, whole rows below.
                EXPECT_EQ(kFirstRowTop + kThumbnailPitch * page.firstRow + page.yOffset, kContinuedRowTop);
                // A row alone on its page is exempt, because it is placed even where the height is
                // too small for it.
                if (page.rowCount > 1) {
                    EXPECT_LE(kContinuedRowTop + kThumbnailPitch * (page.rowCount - 1) + kThumbnailHeight,
                              c.height);
                }
            }
        }
        // Rounds up to whole rows: 41 chords give 45 / 5 = 9, 40 give 44 / 5 = 8 and none gives 0.
        EXPECT_EQ(next, (c.chords + 4) / 5);
    }
}

class PrintingDocTest : public ::testing::Test {
protected:
    void SetUp() override { viewTestApp(); }
    AppState state;
    // Must follow state, whose defaults are read while doc is constructed.
    CQuorDoc doc{state.sequenceDefaults().values()};
};

TEST_F(PrintingDocTest, FirstPageImageHasFiveColumnsWithAMarginOf70) {
    fillDoc(doc, 12);
    doc.selected = 1;
    const std::vector<PrintedPage> pages = planPrintedPages(12, 880);
    const QImage image = renderPrintedPage(doc, pages.front(), 880);
    ASSERT_EQ(image.size(), QSize(640, 880));
    const QRgb frame = paletteColour(2).rgb();
    EXPECT_EQ(at(image, 0, 400), qRgb(0, 0, 0)); // the page's outline
    EXPECT_EQ(at(image, 639, 879), qRgb(0, 0, 0));
    EXPECT_EQ(at(image, 70, 150), frame);                   // chord 0 at (70, 110)
    // Five columns of 100 pixels from x = 70 end at 569, which leaves the same 70 pixels on the
    // right of the 640.
    EXPECT_EQ(at(image, 569, 150), frame);                  // chord 4's right edge
    EXPECT_NE(at(image, 570, 150), frame);                  // no sixth column
    EXPECT_EQ(at(image, 70, 250), frame);                   // chord 5 on the second row
    EXPECT_EQ(at(image, 175, 175), paletteColour(0).rgb()); // chord 1 selected, but not on paper
    // Glyph shapes depend on the installed font, so it is enough that some pixel in the title band
    // has the title colour. Columns 0 and 639 are skipped as outline.
    int titleInk = 0;
    for (int y = 10; y < 51; ++y)
        for (int x = 1; x < 639; ++x)
            titleInk += at(image, x, y) == paletteColour(7).rgb() ? 1 : 0;
    EXPECT_GT(titleInk, 0);
}

TEST_F(PrintingDocTest, ContinuedPageStartsWithTheNextRow) {
    fillDoc(doc, 60); // 12 rows
    // Rows 0 to 7 go on the first page and rows 8 to 11 on the second.
    const std::vector<PrintedPage> pages = planPrintedPages(60, 880);
    ASSERT_EQ(pages.size(), 2u);
    const QImage second = renderPrintedPage(doc, pages[1], 880);
    const QRgb frame = paletteColour(2).rgb();
    EXPECT_EQ(at(second, 70, kContinuedRowTop), frame); // row 8's box top
    EXPECT_EQ(at(second, 120, kContinuedRowTop - 1), paletteColour(0).rgb());
    EXPECT_EQ(at(second, 70, kContinuedRowTop + 300), frame); // row 11
    EXPECT_NE(at(second, 70, kContinuedRowTop + 400), frame); // nothing after the last row
    // No title on a continued page.
    for (int x = 1; x < 639; ++x)
        ASSERT_NE(at(second, x, 20), paletteColour(7).rgb()) << x;
}

TEST_F(PrintingDocTest, LongSequencePrintsOnSeveralPdfPages) {
    fillDoc(doc, 150); // 30 rows
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.pdf"));
    ASSERT_TRUE(exportSequencePdf(doc, path).ok);
    // An A4 page less 12.7 mm margins: 184.6 x 271.6 mm, a page image of 640 x 941.
    const std::vector<PrintedPage> plan = planPrintedPages(150, pageImageHeight(1846, 2716));
    EXPECT_GT(plan.size(), 1u);
    EXPECT_EQ(pdfPages(path), static_cast<int>(plan.size()));

    // Writes to the same path again: one page shows that the new file replaces the old one.
    fillDoc(doc, 3);
    ASSERT_TRUE(exportSequencePdf(doc, path).ok);
    EXPECT_EQ(pdfPages(path), 1);
}

TEST_F(PrintingDocTest, PdfPagesAreVectorsWithTextAndNoPicture) {
    fillDoc(doc, 150);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vector.pdf"));
    for (const bool white : {false, true}) {
        ASSERT_TRUE(exportSequencePdf(doc, path, PrintOptions{white, {}}).ok);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.contains("/Font")) << "texts are drawn as text";
        EXPECT_TRUE(bytes.contains("/ToUnicode"));
        // PDF stores pictures as image objects, and /DCTDecode marks JPEG data; neither may appear
        // in either colour mode.
        EXPECT_FALSE(bytes.contains("/Subtype /Image")) << "no page is a picture";
        EXPECT_FALSE(bytes.contains("/DCTDecode"));
        // Seven pages of line work: far below a picture per page.
        EXPECT_LT(bytes.size(), 400 * 1024);
        EXPECT_GT(pdfPages(path), 1);
    }
}

TEST_F(PrintingDocTest, WhitePaperHasBlackTextsAndKeepsTheChordColours) {
    fillDoc(doc, 3);
    doc.selected = 1;
    const PrintOptions white{true, {}};
    // The result is a separate value: doc.settings keeps its own colours, which the comparisons
    // below and the dark page rely on.
    const SequenceSettings printed = printedSettings(doc.settings, white);
    EXPECT_EQ(printed.backgroundColour, 1);
    for (int colour : {printed.titleColour, printed.commentsColour, printed.normalTextColour,
                       printed.chordNamesColour, printed.separatorsColour})
        EXPECT_EQ(colour, 0);
    EXPECT_EQ(printed.thumbnailColour, doc.settings.thumbnailColour);
    EXPECT_EQ(printed.selectionColour, doc.settings.selectionColour);
    const SequenceSettings own = printedSettings(doc.settings, PrintOptions{});
    EXPECT_EQ(own.backgroundColour, doc.settings.backgroundColour);
    EXPECT_EQ(own.titleColour, doc.settings.titleColour);

    const std::vector<PrintedPage> pages = planPrintedPages(3, 880);
    const QImage page = renderPrintedPage(doc, pages.front(), 880, white);
    EXPECT_EQ(at(page, 5, 300), qRgb(255, 255, 255)); // the background
    EXPECT_EQ(at(page, 0, 300), qRgb(0, 0, 0));       // the outline
    // The selection is not printed: the selected chord's box is the paper's.
    const Bounds box = SequenceLayout::fromOuterWidth(kPageImageWidth).chordBox(1);
    EXPECT_EQ(at(page, box.left + 3, box.bottom - 3), qRgb(255, 255, 255));
    const QImage dark = renderPrintedPage(doc, pages.front(), 880);
    EXPECT_EQ(at(dark, 5, 300), paletteColour(doc.settings.backgroundColour).rgb());
}

TEST_F(PrintingDocTest, ExportFromAFileNeedsAReadableSequence) {
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.cms"));
    const QString out = dir.filePath(QStringLiteral("out.pdf"));
    fillStorableDoc(doc, 7);
    ASSERT_TRUE(doc.save(in).ok);
    EXPECT_TRUE(exportSequencePdfFile(in, out).ok);
    EXPECT_EQ(pdfPages(out), 1);

    const FileResult missing = exportSequencePdfFile(dir.filePath(QStringLiteral("none.cms")), out);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.message.contains(QStringLiteral("none.cms"))) << missing.message.toStdString();

    QFile broken(dir.filePath(QStringLiteral("broken.cms")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // A length byte of 5 and its five letters make a complete title, and then the data stops, so
    // reading fails at the subtitle.
    broken.write("\x05Title");
    broken.close();
    // The output path still holds the export from above, so this also checks that a failed read
    // leaves an existing PDF alone.
    const FileResult bad = exportSequencePdfFile(broken.fileName(), out);
    EXPECT_FALSE(bad.ok);
    EXPECT_TRUE(bad.message.contains(QStringLiteral("broken.cms is not a chord sequence: it ends in the subtitle.")))
        << bad.message.toStdString();
    EXPECT_EQ(pdfPages(out), 1); // the earlier export is still whole

    EXPECT_FALSE(exportSequencePdf(doc, dir.filePath(QStringLiteral("no/such/dir/x.pdf"))).ok);
}

} // namespace
