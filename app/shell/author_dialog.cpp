/*
 * Builds a fixed-size dialog with a picture on the left and centred text lines above a closing
 * button on the right, all placed in dialog units. The picture is an SVG drawn once, in the
 * constructor, at the pixel ratio the dialog has then.
 */
#include "author_dialog.h"

#include "res/ids.h"
#include "res/pictures.h"
#include "widgets/panel_templates.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>

namespace {

QRect du(int x, int y, int width, int height) {
    return dialogUnitsToPixels({x, y, width, height});
}

// Rendered at the screen's device resolution, so a zoomed dialog shows the
// picture sharp rather than enlarged.
QPixmap renderPicture(const QString &path, QSize size, qreal deviceRatio) {
    // The pixmap holds device pixels while the painter works in logical ones: at ratio 2 a 300 by
    // 200 picture gets 600 by 400 pixels, and is still drawn into a 300 by 200 rectangle.
    QPixmap pixmap(size * deviceRatio);
    pixmap.setDevicePixelRatio(deviceRatio);
    // A new pixmap's contents are undefined, so parts the SVG leaves unpainted need clearing
    // first.
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    return pixmap;
}

} // namespace

CAuthorDlg::CAuthorDlg(QWidget *parent) : QDialog(parent) {
    initQuorResources();
    setFont(dialogFont());
    setWindowTitle(QStringLiteral("About the author..."));
    setFixedSize(dialogUnitsToPixelsX(278), dialogUnitsToPixelsY(119));

    const QRect picturePlace = du(7, 7, 154, 106);
    auto *picture = new QLabel(this);
    picture->setGeometry(picturePlace);
    picture->setPixmap(renderPicture(bitmapPicture(IDB_AUTHOR), picturePlace.size(), devicePixelRatioF()));

    const QString lines[] = {
        QStringLiteral("Written by a guitarist"),
        QStringLiteral("for every guitarist who"),
        QStringLiteral("wants the chords at hand,"),
        QStringLiteral("on the neck and in the ear."),
    };
    for (int i = 0; i < 4; ++i) {
        auto *line = new QLabel(lines[i], this);
        // The tops fall at 14, 30, 46 and 62 units; the last line ends at 74, clear of the button
        // at 98.
        line->setGeometry(du(165, 14 + 16 * i, 106, 12));
        line->setAlignment(Qt::AlignCenter);
    }

    auto *wow = new QPushButton(QStringLiteral("WOW!"), this);
    wow->setGeometry(du(165, 98, 106, 14));
    wow->setDefault(true);
    connect(wow, &QPushButton::clicked, this, &QDialog::accept);
}
