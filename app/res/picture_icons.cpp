/*
 * Turns SVG pictures into icons that scale to the requested size. pictureIcon() looks the path up
 * in a table that lasts for the whole run and, on a miss, parses the picture and hands it to a new
 * engine. QIcon then calls the engine, where paint() goes through pixmap(), and pixmap() draws
 * only the sizes and modes it has not kept yet.
 */
#include "picture_icons.h"

#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <memory>

#include "pictures.h"

namespace {

class PictureEngine : public QIconEngine {
public:
    explicit PictureEngine(std::shared_ptr<QSvgRenderer> picture) : m_picture(std::move(picture)) {}

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override {
        // The largest size with the picture's proportions that fits the request: a 20x10 picture
        // asked for at 16x16 gives 16x8.
        return m_picture->defaultSize().scaled(size, Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        const QSize fit = actualSize(size, mode, state);
        if (fit.isEmpty())
            return {};
        // Width, height and mode share one number: the mode (0 to 3) fits the low four bits, the
        // height starts at bit 4 and the width at bit 32. The state is left out because it does
        // not change the drawing.
        const quint64 key = (static_cast<quint64>(fit.width()) << 32) |
                            (static_cast<quint64>(fit.height()) << 4) | static_cast<quint64>(mode);
        if (const auto found = m_drawn.constFind(key); found != m_drawn.constEnd())
            return *found;
        QPixmap drawn;
        if (mode == QIcon::Normal || mode == QIcon::Active) {
            QImage image(fit, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            m_picture->render(&painter, QRectF(QPointF(0, 0), fit));
            painter.end();
            drawn = QPixmap::fromImage(image);
        } else {
            // The platform's look of a disabled or selected icon, made from
            // the normal picture as for a plain pixmap icon.
            drawn = QIcon(pixmap(size, QIcon::Normal, state)).pixmap(fit, mode, state);
        }
        m_drawn.insert(key, drawn);
        return drawn;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
        // Asked for in device pixels: a 32x16 rect at ratio 2 requests 64x32, a square picture
        // comes back as 32x32, is shown as 16x16 and gets 8 units of space on the left.
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        const QSize shown = drawn.deviceIndependentSize().toSize();
        painter->drawPixmap(QRect(rect.topLeft() + QPoint((rect.width() - shown.width()) / 2,
                                                          (rect.height() - shown.height()) / 2),
                                  shown),
                            drawn);
    }

    // The copy shares the parsed picture, so cloning never parses again.
    QIconEngine *clone() const override { return new PictureEngine(*this); }
    QString key() const override { return QStringLiteral("QuorPicture"); }

private:
    std::shared_ptr<QSvgRenderer> m_picture;
    QHash<quint64, QPixmap> m_drawn;
};

} // namespace

QIcon pictureIcon(const QString &path) {
    static QHash<QString, QIcon> icons;
    if (const auto found = icons.constFind(path); found != icons.constEnd())
        return *found;
    initQuorResources();
    auto picture = std::make_shared<QSvgRenderer>(path);
    QIcon icon;
    if (picture->isValid() && !picture->defaultSize().isEmpty())
        icon = QIcon(new PictureEngine(std::move(picture)));
    // A picture that failed to load is kept too, as a null icon, so later calls do not try it
    // again.
    icons.insert(path, icon);
    return icon;
}
