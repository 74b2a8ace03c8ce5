// The start-up settings file "ZV_lst.ptn" in the start directory: the live
// strum pattern (length, then 384 cells) followed by the fretboard
// settings block. 1589 bytes plus the background image path.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "settings/app_state.h"
#include "settings/fretboard_settings.h"

inline constexpr char kStartupSettingsFileName[] = "ZV_lst.ptn";
// 1589 bytes of fixed fields and a background image path with room to
// spare; a larger file is not read.
constexpr qint64 kMaxStartupSettingsFileBytes = 1589 + 65536;

// What the file holds: the live strum pattern and the fretboard settings.
struct PersistedSettings : LiveStrumPattern {
    FretboardSettings fretboard;
};

// What the file keeps of the state, and the state taking it.
PersistedSettings persistedSettings(const AppState &state);
void applyPersistedSettings(AppState &state, const PersistedSettings &settings);

QString startupSettingsPath(const QString &startDirectory);

QByteArray writeStartupSettings(const PersistedSettings &settings);

// Reads the file's bytes as far as its fields are complete; what is missing
// stays zero, the path empty. The pattern length is brought into 1..64.
PersistedSettings readStartupSettings(QByteArrayView data);

// Reads "ZV_lst.ptn" from the start directory into the live strum pattern
// and the fretboard store, or gives them their start values when the file
// cannot be opened.
void LoadStartupSettings(AppState &state);

// Writes the live strum pattern and the fretboard settings to "ZV_lst.ptn" in the start directory,
// whatever the current directory is now. On failure shows the system's
// file message, keeps the old file and returns false.
bool SaveStartupSettings(const AppState &state);
