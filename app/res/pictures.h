// Where the program's pictures live in its resources. Every bitmap, icon
// and cursor id has an SVG of its own; toolbar buttons have one picture per
// (toolbar, command).
#pragma once

#include <QCursor>
#include <QPoint>
#include <QString>

// Registers the compiled-in resources (pictures and help pages). The
// library is static, so the linker keeps them only when this is called;
// every user of the resources calls it first. Cheap after the first call.
void initQuorResources();

QString bitmapPicture(int bitmapId);                        // ":/bitmaps/<id>.svg"
QString iconPicture(int iconId);                            // ":/icons/<id>.svg"
QString cursorPicture(int cursorId);                        // ":/cursors/<id>.svg"
QString toolbarButtonPicture(int toolbarId, int commandId); // ":/toolbars/<toolbar>/<command>.svg"
// The lock button's picture while the configuration is not locked: the
// padlock of bitmap 1083 (locked) open.
QString openPadlockPicture(); // ":/bitmaps/1083-open.svg"

// The hot spot of a cursor, in the picture's own pixels.
QPoint cursorHotSpot(int cursorId);

// The cursor shown while a chord is dragged (picture 1058), or the
// system's copy cursor when the picture cannot be loaded.
QCursor chordDragCursor();

// The help pages: the contents page and the folder of the others.
QString helpIndexPage(); // "qrc:/help/index.html"
