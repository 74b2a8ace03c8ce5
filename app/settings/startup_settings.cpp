/*
 * Carries the strum pattern and the fretboard settings between the running application and the
 * start-up file. Loading goes from file bytes to PersistedSettings to the application state;
 * saving takes the same steps backwards. The byte order is pattern length, grid, fretboard block,
 * and writer and reader must agree on it.
 */
#include "settings/startup_settings.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include "core/file_io.h"
#include "core/messages.h"
#include "data/archive.h"
#include "settings/fretboard_settings_file.h"
#include "settings/fretboard_store.h"

QString startupSettingsPath(const QString &startDirectory) {
    return QDir(startDirectory).filePath(QString::fromLatin1(kStartupSettingsFileName));
}

QByteArray writeStartupSettings(const PersistedSettings &settings) {
    ArchiveWriter ar(4 + 1536 + kFretboardSettingsFixedBytes + settings.fretboard.backgroundImagePath.size());
    ar.writeInt32(settings.strumPatternLength);
    for (const auto &row : settings.strumPatternGrid) {
        ar.writeInt32s(row);
    }
    writeFretboardSettingsBlock(ar, settings.fretboard);
    return ar.take();
}

PersistedSettings readStartupSettings(QByteArrayView data) {
    ArchiveReader ar(data);
    PersistedSettings s;
    // A length missing from a short file reads as zero and is clamped like any other value.
    s.strumPatternLength = std::clamp(ar.readInt32(), kMinPatternLength, kMaxPatternLength);
    // Cell by cell, so a short file keeps the cells it holds.
    for (auto &row : s.strumPatternGrid) {
        for (std::int32_t &cell : row) {
            cell = ar.readInt32();
        }
    }
    s.fretboard = readFretboardSettingsBlock(ar);
    return s;
}

PersistedSettings persistedSettings(const AppState &state) {
    PersistedSettings settings;
    // The cast assigns just the strum pattern base; the fretboard part comes from its store on the
    // next line.
    static_cast<LiveStrumPattern &>(settings) = state.persisted;
    settings.fretboard = state.fretboard().settings();
    return settings;
}

void applyPersistedSettings(AppState &state, const PersistedSettings &settings) {
    state.persisted = settings;
    // Going through the store brings the values into range and emits changed() if they differ.
    state.fretboard().setSettings(settings.fretboard);
}

void LoadStartupSettings(AppState &state) {
    QByteArray bytes;
    PersistedSettings read;
    // When the file cannot be read, the default-constructed settings are applied and no message is
    // shown.
    if (readFileBytes(startupSettingsPath(state.startDirectory), bytes, kMaxStartupSettingsFileBytes))
        read = readStartupSettings(bytes);
    applyPersistedSettings(state, read);
}

bool SaveStartupSettings(const AppState &state) {
    const QString path = startupSettingsPath(state.startDirectory);
    const FileResult result = writeFileBytes(path, writeStartupSettings(persistedSettings(state)));
    if (!result) {
        showMessage(result.message, QStringLiteral("Quor"), MessageIcon::Warning);
    }
    return result.ok;
}
