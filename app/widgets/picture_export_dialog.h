// File > "Export Image...": which picture, in which colours, and where.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "widgets/image_export.h"

class QWidget;

struct PictureChoice {
    int subject = 0;
    bool screenColours = false;
};

// Asks which of subjects to draw and whether in the screen's colours (white
// paper by default); false when the user cancels.
bool askPictureChoice(QWidget *parent, const QStringList &subjects, PictureChoice &choice);

// Asks for the file (SVG, or PNG at 1x, 2x or 4x by the filter picked),
// starting on suggested, and writes the picture; shows a failure. Returns
// whether a file was written.
bool exportPictureWithDialog(QWidget *parent, const Picture &picture, const QString &suggested);
