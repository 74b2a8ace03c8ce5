// Pictures for documents: the chord diagram, the fretboard and a sequence as
// SVG and PNG, drawn by the paint functions the windows use, on white paper
// unless the screen's colours are asked for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QSvgRenderer>
#include <QFile>
#include <QTemporaryDir>

#include "chordpanel/chord_diagram.h"
#include "data/chord.h"
#include "data/quor_doc.h"
#include "fretboard/fretboard_display.h"
#include "qt_test_app.h"
#include "sequence/sequence_printing.h"
#include "widgets/image_export.h"
#include "widgets/palette.h"

namespace {

// Painting text and reaching the clipboard both need a live Qt application object, so the helper
// is called here, during static initialisation, before any test body runs.
const auto &kApp = testAppEnvironment<QApplication>();

// Roots count up from C as 0, so 5 is F, just as the fixture below asks for A with 9. Only the
// first voicing of the block is used, with the barre switched on.
ChordDiagramInput barreF() {
    ChordDiagramInput input;
    ChordVoicing block{};
    GetChord(5, "Major", &block);
    input.position = block.positions[0];
    input.showBarre = 1;
    return input;
}

// The share of pixels that are not the background colour.
double inkShare(const QImage &image, QRgb background) {
    // RGB32 has no alpha channel, and the mask in the loop drops the unused top byte, so two
    // pixels differ only if their red, green or blue does.
    const QImage flat = image.convertToFormat(QImage::Format_RGB32);
    qint64 ink = 0;
    for (int y = 0; y < flat.height(); ++y) {
        for (int x = 0; x < flat.width(); ++x)
            ink += (flat.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF) ? 1 : 0;
    }
    // A null image has no pixels, so this is 0.0 / 0, a NaN, and the callers' greater-than checks
    // fail on it instead of passing.
    return static_cast<double>(ink) / (flat.width() * flat.height());
}

class PictureTest : public ::testing::Test {
protected:
    PictureTest() : m_doc(m_defaults) {
        m_doc.OnNewDocument();
        for (int i = 0; i < 9; ++i) {
            auto chord = std::make_unique<CChord>();
            chord->rootName = QStringLiteral("A");
            chord->typeName = QStringLiteral("Minor (m)");
            GetChord(9, "Minor (m)", &chord->voicing);
            m_doc.chords.push_back(std::move(chord));
        }
    }

    // The inputs built here are gone once this returns, while the pictures are painted later, so a
    // Picture has to keep what its painting needs.
    std::vector<std::pair<const char *, Picture>> pictures(bool screen) const {
        FretboardInput board;
        board.notes[0][3] = board.notes[5][3] = 1;
        return {{"diagram", chordDiagramPicture(barreF(), screen, QStringLiteral("F Major"))},
                {"fretboard", fretboardPicture(board, screen, QStringLiteral("Fretboard"))},
                {"sequence", sequencePicture(m_doc, screen)}};
    }

    // Declared before m_doc because the document is constructed from it, and members are
    // initialised in order of declaration.
    SequenceSettings m_defaults;
    CQuorDoc m_doc;
};

TEST_F(PictureTest, EverySubjectDrawsAtEveryScaleAndAsSvg) {
    for (const bool screen : {false, true}) {
        for (const auto &[name, picture] : pictures(screen)) {
            SCOPED_TRACE(std::string(name) + (screen ? " on screen colours" : " on paper"));
            // An ASSERT leaves the whole test, so no pixel is read from an image without any.
            ASSERT_FALSE(picture.size.isEmpty());
            const QImage one = pictureImage(picture, 1);
            // On paper the corner is white; the diagram and the board keep
            // their black ground on the screen (the sequence its page colour).
            const QRgb corner = one.pixel(2, 2);
            if (!screen) {
                EXPECT_EQ(corner & 0xFFFFFF, 0xFFFFFFu);
            } else if (std::string(name) != "sequence") {
                EXPECT_EQ(corner & 0xFFFFFF, 0u);
            }
            // Half a percent must differ from the corner colour: a picture of 200 by 100 needs
            // more than 100 such pixels. A bare background scores 0.
            EXPECT_GT(inkShare(one, corner), 0.005);
            for (const int scale : {2, 4}) {
                const QImage image = pictureImage(picture, scale);
                // The size counts device pixels, so it grows with the scale, while the device
                // pixel ratio records the scale and keeps the logical size the same.
                EXPECT_EQ(image.size(), picture.size * scale);
                EXPECT_EQ(image.devicePixelRatio(), scale);
                EXPECT_GT(inkShare(image, corner), 0.005);
            }
            QImage png;
            ASSERT_TRUE(png.loadFromData(picturePng(picture, 2), "PNG"));
            EXPECT_EQ(png.size(), picture.size * 2);
            // The SVG is drawn by another renderer to the same size, with ink.
            QSvgRenderer svg(pictureSvg(picture));
            ASSERT_TRUE(svg.isValid());
            EXPECT_EQ(svg.viewBox().size(), picture.size);
            QImage fromSvg(picture.size, QImage::Format_RGB32);
            // Magenta shows through wherever the SVG paints nothing, so the corner matches only if
            // the SVG brings its own background.
            fromSvg.fill(Qt::magenta);
            QPainter painter(&fromSvg);
            svg.render(&painter);
            // The painter must be finished with the image before its pixels are read.
            painter.end();
            EXPECT_EQ(fromSvg.pixel(2, 2) & 0xFFFFFF, corner & 0xFFFFFF);
            EXPECT_GT(inkShare(fromSvg, corner), 0.005);
        }
    }
}

TEST_F(PictureTest, FilesTakeTheirFormatFromTheNameOrTheFilter) {
    // The ending is matched without regard to case, @2x and @4x select the scale, and a name with
    // no ending falls back to PNG at single size.
    const struct {
        const char *name;
        ImageFormat format;
    } names[] = {{"a.svg", ImageFormat::Svg}, {"a.SVG", ImageFormat::Svg}, {"a.png", ImageFormat::Png1x},
                 {"a@2x.png", ImageFormat::Png2x}, {"a@4x.PNG", ImageFormat::Png4x}, {"a", ImageFormat::Png1x}};
    for (const auto &n : names)
        EXPECT_EQ(imageFormatOfName(QLatin1String(n.name)), n.format) << n.name;
    QTemporaryDir dir;
    const Picture picture = chordDiagramPicture(barreF(), false, QStringLiteral("F Major"));
    for (const auto format : {ImageFormat::Png1x, ImageFormat::Png2x, ImageFormat::Png4x}) {
        // The name holds the format's number and no @2x or @4x, so the scale of the file can come
        // only from the format argument.
        const QString path = dir.filePath(QStringLiteral("f%1.png").arg(static_cast<int>(format)));
        ASSERT_TRUE(writePicture(picture, path, format));
        const int scale = format == ImageFormat::Png1x ? 1 : format == ImageFormat::Png2x ? 2 : 4;
        EXPECT_EQ(QImage(path).size(), kChordDiagramSize * scale);
    }
    ASSERT_TRUE(writePicture(picture, dir.filePath(QStringLiteral("f.svg")), ImageFormat::Svg));
    EXPECT_TRUE(QSvgRenderer(dir.filePath(QStringLiteral("f.svg"))).isValid());
    // The folders in this path do not exist, so the write has to report failure.
    EXPECT_FALSE(writePicture(picture, dir.filePath(QStringLiteral("no/such/f.svg")), ImageFormat::Svg));
}

// A long sequence as PNG would take gigabytes: refused with the way out named.
TEST_F(PictureTest, APictureTooLargeForPngIsRefused) {
    // Empty chords are enough, since only the size of the page matters. With the fixture's nine
    // the document has 1009.
    for (int i = 0; i < 1000; ++i)
        m_doc.chords.push_back(std::make_unique<CChord>());
    const Picture picture = sequencePicture(m_doc, false);
    // This guards the test itself: if the page ever came to fit, the refusal below would have
    // nothing to refuse.
    ASSERT_FALSE(fitsAsImage(picture.size, 1));
    QTemporaryDir dir;
    const FileResult png = writePicture(picture, dir.filePath(QStringLiteral("long.png")), ImageFormat::Png1x);
    ASSERT_FALSE(png);
    EXPECT_TRUE(png.message.contains(QStringLiteral("Save it as SVG"))) << png.message.toStdString();
    // The refusal must leave no file behind, not even an empty one.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("long.png"))));
    EXPECT_TRUE(pictureImage(picture, 1).isNull());
    // The returned data belongs to the caller, hence the unique_ptr. A small picture still offers
    // PNG after the large one was refused.
    std::unique_ptr<QMimeData> data(pictureMimeData(chordDiagramPicture(barreF(), false, {})));
    EXPECT_TRUE(data->hasFormat(QStringLiteral("image/png")));
}

TEST_F(PictureTest, TheClipboardGetsPngAndSvg) {
    copyPicture(chordDiagramPicture(barreF(), false, QStringLiteral("F Major")));
    // The clipboard keeps ownership of this data, so it is not deleted here.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    QImage png;
    ASSERT_TRUE(png.loadFromData(data->data(QStringLiteral("image/png")), "PNG"));
    // The PNG on the clipboard is drawn at twice the diagram's size.
    EXPECT_EQ(png.size(), kChordDiagramSize * 2);
    EXPECT_TRUE(QSvgRenderer(data->data(QStringLiteral("image/svg+xml"))).isValid());
}

} // namespace
