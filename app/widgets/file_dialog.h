// The one way the program asks for a file to open or to write.
#pragma once

#include <QString>

class QWidget;

enum class FileDialogKind { Open, Save };

// The file dialog in folder with name typed in (empty: no name), showing
// filter. Opening wants an existing file; saving asks before replacing one.
// A name typed without a suffix gets defaultSuffix ("cms", no dot) from the
// dialog itself, before it asks whether to replace an existing file, so the
// question is about the file that will be written. Empty when cancelled.
QString askFileName(QWidget *parent, FileDialogKind kind, const QString &caption, const QString &folder,
                    const QString &name, const QString &filter, const QString &defaultSuffix);

// askFileName for saving, starting on suggested (a path or a bare name in
// the current folder).
QString askSaveFileName(QWidget *parent, const QString &caption, const QString &suggested, const QString &filter,
                        const QString &defaultSuffix);

// The folder of the file last chosen in any file dialog of this run, empty
// before the first; askFileName notes it (an empty name forgets it).
QString lastFileDialogFolder();
void rememberFileDialogFolder(const QString &chosenFile);

// The suffix of the first pattern in a filter: "mid" of "MIDI Files (*.mid)".
QString filterSuffix(const QString &filter);
