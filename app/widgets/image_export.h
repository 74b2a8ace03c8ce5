// Pictures of what the program draws, for documents and web pages: the same
// paint function that draws a window draws into an SVG (Qt's SVG generator,
// vector) or a PNG at 1x, 2x or 4x, into a file, onto the clipboard or into
// a drag.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

#include "core/file_io.h"

class QMimeData;
class QPainter;

// The context menus' entries that copy a picture: on white paper, and in the screen's colours.
inline const QString kCopyAsImageText = QStringLiteral("Copy as image");
inline const QString kCopyAsImageScreenText = QStringLiteral("Copy as image in screen colours");

enum class ImageFormat { Svg, Png1x, Png2x, Png4x };

// Paints a picture of size logical pixels with the painter's origin at its top left.
using PicturePainter = std::function<void(QPainter &)>;

struct Picture {
    QSize size;
    PicturePainter paint;
    QString title; // the SVG's title
};

// The longest side, in device pixels, a PNG picture may have: a long
// sequence at 4x would otherwise ask for gigabytes.
inline constexpr int kMaxImageSide = 16384;
bool fitsAsImage(QSize size, int scale);

// The SVG document of the picture.
QByteArray pictureSvg(const Picture &picture);
// The picture at scale device pixels a logical pixel; null when it does not fit.
QImage pictureImage(const Picture &picture, int scale);
// The PNG bytes of the picture at scale; empty when it does not fit.
QByteArray picturePng(const Picture &picture, int scale);

// The format a file name asks for: ".svg", else PNG at the scale its name
// ends with ("@2x.png", "@4x.png"), else 1x.
ImageFormat imageFormatOfName(const QString &path);
// The file dialog's filters, one per format, in ImageFormat order.
const QStringList &imageFormatFilters();

// Writes the picture to path in format, whole or not at all; a PNG larger
// than kMaxImageSide is refused with a message that says so.
FileResult writePicture(const Picture &picture, const QString &path, ImageFormat format);

// The picture for the clipboard or a drag: image/png (at 2x, or 1x when 2x
// does not fit, with the image itself for programs that take pixels) and
// image/svg+xml.
QMimeData *pictureMimeData(const Picture &picture);
// Puts the picture on the clipboard.
void copyPicture(const Picture &picture);
