// The program's zoom: every window, panel, drawing and dialog drawn larger
// by one factor, on top of the desktop's own scale. Qt takes the factor
// when the application object is made, so a new zoom applies at the next
// start. Drawings scale as drawings (at the screen's device resolution),
// not as enlarged bitmaps.
#pragma once

#include <QByteArray>

#include "settings/profile.h"

// The QT_SCALE_FACTOR that draws at percent on top of the factor the
// environment already asks for (existing; empty or unreadable counts as 1).
// Empty when the result is 1, so nothing needs setting.
QByteArray zoomedScaleFactor(int percent, const QByteArray &existing);

// Reads the zoom from the profile and sets QT_SCALE_FACTOR. Call it before
// the QApplication is made.
void applyProfileZoom();
