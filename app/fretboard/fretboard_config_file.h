// ".frt" files: a free fretboard configuration. Little-endian: the checked
// layer and the marked layer (150 int32 each, string-major, fret 0 the open
// string), the title's and the comments' lengths (int32), then their 8-bit
// characters. 1208 bytes plus the two texts.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>

#include "core/file_io.h"

constexpr int kFretboardStrings = 6;
constexpr int kFretboardFrets = 25;
constexpr qsizetype kFretboardConfigFixedBytes = 1208;
// The fixed fields and a title and comments far longer than anyone types.
constexpr qint64 kMaxFretboardConfigurationFileBytes = kFretboardConfigFixedBytes + (qint64(16) << 20);

// One value per string (0 = low E) and fret (0..24); non-zero is on.
using FretboardLayer = std::array<std::array<std::int32_t, kFretboardFrets>, kFretboardStrings>;

struct FretboardConfiguration {
    FretboardLayer checked{};
    FretboardLayer marked{};
    QString title;
    // Lines separated by carriage return and line feed.
    QString comments;
};

QByteArray writeFretboardConfigurationBytes(const FretboardConfiguration &config);

// Reads a configuration file's bytes into config, all or nothing: a file
// too short for the two layers and the two lengths, or whose title or
// comments length is negative or runs past the end of the file, is refused
// with a message naming fileName, and config is unchanged.
FileResult readFretboardConfigurationBytes(QByteArrayView data, FretboardConfiguration &config,
                                           const QString &fileName);

FileResult loadFretboardConfigurationFile(const QString &path, FretboardConfiguration &config);
FileResult saveFretboardConfigurationFile(const QString &path, const FretboardConfiguration &config);

// Where ".frt" files are offered: "Fretboard configurations" in the start directory.
QString fretboardConfigurationsFolder(const QString &startDirectory);
