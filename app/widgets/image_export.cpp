/*
 * Renders a Picture through its paint function into SVG text, an image or PNG bytes, and delivers
 * the result to a file or as clipboard data. Pixel output passes the fitsAsImage check before
 * memory is allocated, while SVG has no such limit. The paint function works in logical pixels
 * throughout and may run several times for one request, so it should draw the same each time.
 */
#include "widgets/image_export.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QSvgGenerator>

namespace {

// The default covers Svg as well as Png1x; for Svg the scale goes unused in the output.
int scaleOf(ImageFormat format) {
    switch (format) {
    case ImageFormat::Png2x:
        return 2;
    case ImageFormat::Png4x:
        return 4;
    default:
        return 1;
    }
}

} // namespace

QByteArray pictureSvg(const Picture &picture) {
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(picture.size);
    generator.setViewBox(QRect(QPoint(0, 0), picture.size));
    // One user unit a pixel at the screen's usual 96 dots an inch.
    generator.setResolution(96);
    generator.setTitle(picture.title);
    generator.setDescription(QStringLiteral("Drawn by Quor"));
    QPainter painter(&generator);
    picture.paint(painter);
    // The generator completes the document when painting ends, so this must come before svg is
    // returned.
    painter.end();
    return svg;
}

bool fitsAsImage(QSize size, int scale) {
    // Dividing the limit rather than multiplying the size avoids integer overflow. At scale 4 the
    // limit is 16384 / 4 = 4096 logical pixels a side; the scale >= 1 test comes first and rules
    // out division by zero.
    return !size.isEmpty() && scale >= 1 && size.width() <= kMaxImageSide / scale &&
           size.height() <= kMaxImageSide / scale;
}

QImage pictureImage(const Picture &picture, int scale) {
    if (!fitsAsImage(picture.size, scale))
        return {};
    QImage image(picture.size * scale, QImage::Format_ARGB32_Premultiplied);
    // The ratio makes the painter scale logical coordinates itself, so the paint function needs no
    // knowledge of the scale. It must be set before the painter is created.
    image.setDevicePixelRatio(scale);
    // A new QImage has uninitialised pixels; whatever the paint function leaves untouched stays
    // transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    picture.paint(painter);
    painter.end();
    return image;
}

QByteArray picturePng(const Picture &picture, int scale) {
    if (!fitsAsImage(picture.size, scale))
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage image = pictureImage(picture, scale);
    // The file says how large it is meant to be shown: 96 dots an inch times the scale.
    const int dotsPerMeter = static_cast<int>(96 * scale / 0.0254 + 0.5);
    // PNG stores density per metre: at scale 2, 192 / 0.0254 rounds to 7559.
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.save(&buffer, "PNG");
    return png;
}

ImageFormat imageFormatOfName(const QString &path) {
    const QString name = QFileInfo(path).fileName().toLower();
    if (name.endsWith(QLatin1String(".svg")))
        return ImageFormat::Svg;
    if (name.endsWith(QLatin1String("@4x.png")))
        return ImageFormat::Png4x;
    if (name.endsWith(QLatin1String("@2x.png")))
        return ImageFormat::Png2x;
    return ImageFormat::Png1x;
}

const QStringList &imageFormatFilters() {
    static const QStringList filters = {
        QStringLiteral("SVG Images (*.svg)"),
        QStringLiteral("PNG Images (*.png)"),
        QStringLiteral("PNG Images at twice the size (*.png)"),
        QStringLiteral("PNG Images at four times the size (*.png)"),
    };
    return filters;
}

FileResult writePicture(const Picture &picture, const QString &path, ImageFormat format) {
    const int scale = scaleOf(format);
    // Checked here as well as in picturePng, whose empty result would otherwise be written as an
    // empty file instead of giving this message.
    if (format != ImageFormat::Svg && !fitsAsImage(picture.size, scale))
        return FileResult::failure(QStringLiteral("The picture is too large for a PNG image: %1 x %2 pixels, at most "
                                                  "%3 a side. Save it as SVG.")
                                       .arg(picture.size.width() * scale)
                                       .arg(picture.size.height() * scale)
                                       .arg(kMaxImageSide));
    return writeFileBytes(path, format == ImageFormat::Svg ? pictureSvg(picture) : picturePng(picture, scaleOf(format)));
}

QMimeData *pictureMimeData(const Picture &picture) {
    auto *data = new QMimeData;
    const int scale = fitsAsImage(picture.size, 2) ? 2 : 1;
    // Scale 1 is the fallback and may not fit either; then the data carries the SVG alone.
    if (fitsAsImage(picture.size, scale)) {
        data->setData(QStringLiteral("image/png"), picturePng(picture, scale));
        data->setImageData(pictureImage(picture, scale));
    }
    data->setData(QStringLiteral("image/svg+xml"), pictureSvg(picture));
    return data;
}

void copyPicture(const Picture &picture) {
    // The clipboard takes ownership of the data object, so it is not deleted here.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setMimeData(pictureMimeData(picture));
}
