/*
 * Builds the resource paths of pictures and the help page from numeric ids, and makes the drag
 * cursor. The path functions only format text: they neither register the resources nor check that
 * the picture exists, so whoever opens a path must have called initQuorResources() first, as
 * chordDragCursor() does.
 */
#include "pictures.h"

#include "ids.h"
#include "picture_icons.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QSvgRenderer>
#include <QtCore/qglobal.h>

#include <mutex>

// Q_INIT_RESOURCE declares a function and must be used outside any namespace, hence this global
// helper.
static void registerQuorResources() {
    Q_INIT_RESOURCE(quor);
}

void initQuorResources() {
    static std::once_flag once;
    std::call_once(once, registerQuorResources);
}

QString bitmapPicture(int bitmapId) {
    return QStringLiteral(":/bitmaps/%1.svg").arg(bitmapId);
}

QString openPadlockPicture() {
    return QStringLiteral(":/bitmaps/1083-open.svg");
}

QString iconPicture(int iconId) {
    return QStringLiteral(":/icons/%1.svg").arg(iconId);
}

QString cursorPicture(int cursorId) {
    return QStringLiteral(":/cursors/%1.svg").arg(cursorId);
}

// Toolbar 1061 with command 32804 gives ":/toolbars/1061/32804.svg".
QString toolbarButtonPicture(int toolbarId, int commandId) {
    return QStringLiteral(":/toolbars/%1/%2.svg").arg(toolbarId).arg(commandId);
}

QPoint cursorHotSpot(int cursorId) {
    // The drag cursor's arrow tip.
    return cursorId == IDCUR_DRAG_CHORD ? QPoint(1, 1) : QPoint(0, 0);
}

// A URL with the qrc scheme, unlike the ":/" file paths above.
QString helpIndexPage() {
    return QStringLiteral("qrc:/help/index.html");
}

QCursor chordDragCursor() {
    initQuorResources();
    const QString path = cursorPicture(IDCUR_DRAG_CHORD);
    const QSize size = QSvgRenderer(path).defaultSize();
    // A picture that cannot be loaded has no default size, so it ends here.
    if (size.isEmpty())
        return QCursor(Qt::DragCopyCursor);
    // From the picture at the screen's resolution, so a dense screen shows
    // it sharp rather than a small bitmap enlarged.
    const qreal ratio = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap picture = pictureIcon(path).pixmap(size * ratio);
    if (picture.isNull())
        return QCursor(Qt::DragCopyCursor);
    picture.setDevicePixelRatio(ratio);
    const QPoint hotSpot = cursorHotSpot(IDCUR_DRAG_CHORD);
    return QCursor(picture, hotSpot.x(), hotSpot.y());
}
