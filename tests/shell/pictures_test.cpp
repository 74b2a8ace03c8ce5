/*
 * Checks that the ids and help links used by the program lead to pictures and pages that exist,
 * and that the pictures really draw something. Each id is turned into a path, and the path is
 * looked up or rendered into an image whose painted pixels are counted. The Pictures fixture calls
 * initQuorResources before each of its tests, ahead of any lookup. The last test compares the icon
 * made by pictureIcon with a direct rendering of the same SVG.
 */
#include "res/ids.h"
#include "core/command_table.h"
#include "res/picture_icons.h"
#include "res/pictures.h"
#include "widgets/panel_templates.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

#include <set>
#include <QApplication>

#include "qt_test_app.h"

namespace {

const auto &kQtApp = testAppEnvironment<QApplication>();

// Renders a picture at size and counts the pixels that are not transparent.
int paintedPixels(const QString &path, QSize size) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return -1;
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so without this fill leftover data could count as
    // painted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    painter.end();
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            painted += qAlpha(image.pixel(x, y)) > 0;
    return painted;
}

// The ASSERT leaves only this function, so a caller goes on to its next picture after a missing
// one.
void expectPicture(const QString &path, QSize size) {
    SCOPED_TRACE(qPrintable(path));
    ASSERT_TRUE(QFile::exists(path));
    const int painted = paintedPixels(path, size);
    // At 16 by 16 the limit is 256 / 8 = 32, so at least 33 pixels must be painted. The -1 for an
    // SVG that does not parse fails here too.
    EXPECT_GT(painted, size.width() * size.height() / 8); // clearly drawn, not a speck
}

class Pictures : public testing::Test {
protected:
    void SetUp() override { initQuorResources(); }
};

TEST_F(Pictures, EveryBitmapIconAndCursorIdHasAPicture) {
    // Every bitmap id the program names, at the size it is shown.
    const int buttons[] = {155,  156,  157,  159,  160,  1038, 1039, 1040, 1044, 1046, 1047,
                           1048, 1050, 1051, 1052, 1077, 1079, 1080, 1082, 1083, 1084};
    for (const int id : buttons) {
        expectPicture(bitmapPicture(id), {16, 16});
        expectPicture(bitmapPicture(id), {21, 21});
    }
    expectPicture(bitmapPicture(IDB_SPLASH), {420, 260});
    expectPicture(bitmapPicture(IDB_TIP_BULB), {285, 60});
    expectPicture(bitmapPicture(IDB_AUTHOR), {231, 172});
    expectPicture(iconPicture(IDI_QUOR), {32, 32});
    expectPicture(iconPicture(IDI_QUOR_DOC), {32, 32});
    expectPicture(cursorPicture(IDCUR_DRAG_CHORD), {32, 32});
    // An unknown id must lead to no file; otherwise a stand-by picture could satisfy the checks
    // above.
    EXPECT_FALSE(QFile::exists(bitmapPicture(4242)));
}

TEST_F(Pictures, EveryPanelImageAndToolbarButtonHasAPicture) {
    for (const PanelTemplate *panel : {&chordPanelTemplate(), &fretPanelTemplate()})
        for (const ControlTemplate &control : panel->controls)
            for (const int image : {control.image, control.alternateImage}) {
                // -1 marks a control without a main or alternate image.
                if (image != -1) {
                    EXPECT_TRUE(QFile::exists(bitmapPicture(image))) << image;
                }
            }
    for (const ToolbarLayout *bar : {&mainToolbar(), &seqPlayerToolbar(), &seqEditToolbar()}) {
        // One set for each toolbar: two toolbars may share a picture, two buttons on the same bar
        // may not.
        std::set<QByteArray> looks;
        for (const int id : bar->buttons) {
            if (id == ID_SEPARATOR)
                continue;
            const QString path = toolbarButtonPicture(bar->id, id);
            expectPicture(path, {bar->buttonWidth, bar->buttonHeight});
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // Compares the bytes of the files, not the drawn result; insert reports false when the
            // same content is already in the set.
            EXPECT_TRUE(looks.insert(file.readAll()).second) << "two buttons look alike: " << id;
        }
    }
}

TEST_F(Pictures, DragCursorHotSpotLiesOnThePicture) {
    const QPoint hot = cursorHotSpot(IDCUR_DRAG_CHORD);
    const QSize size = QSvgRenderer(cursorPicture(IDCUR_DRAG_CHORD)).defaultSize();
    // The rectangle ends at width - 1 and height - 1, so a hot spot equal to the width already
    // lies outside.
    EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(hot));
}

QStringList helpPages() {
    QStringList pages;
    QDirIterator it(":/help", {"*.html"});
    while (it.hasNext())
        pages << it.next();
    // QDirIterator promises no order; sorting keeps failure output the same from run to run.
    pages.sort();
    return pages;
}

TEST_F(Pictures, HelpPagesLinkOnlyToPagesAndPicturesThatExistAndAllAreReachable) {
    const QStringList pages = helpPages();
    // With no pages found, the loop at the end would check nothing and pass.
    ASSERT_GE(pages.size(), 15);
    // Only targets without a # match, so a page needs at least one plain link to count as
    // reachable.
    const QRegularExpression reference(R"re((?:href|src)="([^"#]+)")re");
    std::set<QString> reachable = {":/help/index.html"};
    std::vector<QString> queue = {":/help/index.html"};
    while (!queue.empty()) {
        const QString page = queue.back();
        queue.pop_back();
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(page);
        const QString html = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(html.contains("<h1>")) << qPrintable(page);
        for (auto match = reference.globalMatch(html); match.hasNext();) {
            const QString target = match.next().captured(1);
            // Dropping three characters keeps the colon: "qrc:/help/a.html" becomes
            // ":/help/a.html", while "a.html" gets the folder put in front.
            const QString path = target.startsWith("qrc:") ? target.mid(3) : ":/help/" + target;
            EXPECT_TRUE(QFile::exists(path)) << qPrintable(page) << " -> " << qPrintable(target);
            // insert succeeds only the first time, so pages that link to each other in a circle
            // are read once and the walk ends.
            if (path.endsWith(".html") && reachable.insert(path).second)
                queue.push_back(path);
        }
    }
    for (const QString &page : pages)
        EXPECT_TRUE(reachable.count(page)) << "no link leads to " << qPrintable(page);
}

} // namespace

namespace {

TEST(PictureIcons, OnePictureIsOneSharedIconThatDrawsAsTheSvgDoes) {
    const QString path = bitmapPicture(IDB_CONTINUOUS_IDLE);
    const QIcon icon = pictureIcon(path);
    ASSERT_FALSE(icon.isNull());
    // Copies of a QIcon share their cacheKey, so equal keys show that the second call did not
    // build a new icon.
    EXPECT_EQ(pictureIcon(path).cacheKey(), icon.cacheKey()) << "parsed and kept once";

    QSvgRenderer svg(path);
    const QSize size = svg.defaultSize();
    QImage expected(size, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    svg.render(&painter, QRectF(QPointF(0, 0), size));
    painter.end();
    // The format of an image taken from a pixmap can vary by platform, so both sides are brought
    // to one format before they are compared.
    const QImage drawn = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(drawn, expected);
    // A wide box keeps the proportions; a disabled button looks different.
    EXPECT_EQ(icon.actualSize(QSize(size.width() * 4, size.height())), size);
    EXPECT_NE(icon.pixmap(size, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              expected);

    EXPECT_TRUE(pictureIcon(QStringLiteral(":/bitmaps/no-such-picture.svg")).isNull());
}

} // namespace
