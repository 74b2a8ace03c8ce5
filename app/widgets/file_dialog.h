// The one way the program asks where to save or export a file.
#pragma once

#include <QString>

class QWidget;

// Asks for a file to write, starting at suggested and showing filter. A
// name typed without a suffix gets defaultSuffix ("cms", no dot) from the
// dialog itself, before it asks whether to replace an existing file, so the
// question is about the file that will be written. Empty when cancelled.
QString askSaveFileName(QWidget *parent, const QString &caption, const QString &suggested, const QString &filter,
                        const QString &defaultSuffix);

// The suffix of the first pattern in a filter: "mid" of "MIDI Files (*.mid)".
QString filterSuffix(const QString &filter);
