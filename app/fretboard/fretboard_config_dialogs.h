// Opening and saving the free configuration as ".frt" files, and its info
// dialog, as the configuration commands run them.
#pragma once

#include <QString>

#include "fretboard/fret_file_dialogs.h"
#include "fretboard/fretboard_config_file.h"

class QWidget;

// The requests of the two file dialogs: "Fretboard files (*.frt)", starting
// in "Fretboard configurations" under the start directory.
FretFileRequest openConfigurationRequest(const QString &startDirectory);
FretFileRequest saveConfigurationRequest(const QString &startDirectory);

// Asks for a ".frt" file and loads it over config. A file that cannot be
// read, or is not a configuration, is reported and changes nothing. Returns
// whether the configuration was replaced (the board is then repainted).
bool openFretboardConfiguration(QWidget *owner, const QString &startDirectory, FretboardConfiguration &config,
                                const FretFileAsker &ask = askFretFileName);

// Asks for a file name and saves config there. Returns whether it was saved.
bool saveFretboardConfiguration(QWidget *owner, const QString &startDirectory,
                                const FretboardConfiguration &config,
                                const FretFileAsker &ask = askFretFileName);

// Runs the info dialog on config; returns whether OK closed it.
bool editFretboardConfigurationInfo(QWidget *owner, FretboardConfiguration &config);
