// ".ptn" files: one strum pattern, the length as int32 and then the 384
// cells, row by row; 1540 bytes, little-endian.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "core/file_io.h"
#include "data/strum_pattern.h"

constexpr qsizetype kStrumPatternFileBytes = 1540;

QByteArray writeStrumPatternBytes(const StrumPattern &pattern);

// Reads a pattern file's bytes into pattern. A length outside 1..64, or a
// file too short to hold the length, is refused with a message naming
// fileName, and pattern is unchanged. A file shorter than 1540 bytes fills
// the cells it holds whole; the other cells keep their values.
FileResult readStrumPatternBytes(QByteArrayView data, StrumPattern &pattern, const QString &fileName);

FileResult loadStrumPatternFile(const QString &path, StrumPattern &pattern);
FileResult saveStrumPatternFile(const QString &path, const StrumPattern &pattern);
