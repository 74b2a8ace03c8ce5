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

// Reads a pattern file's bytes into pattern, all or nothing: a file shorter
// than 1540 bytes or with a length outside 1..64 is refused with a message
// naming fileName, and pattern is unchanged. Bytes after the 1540th are not
// read.
FileResult readStrumPatternBytes(QByteArrayView data, StrumPattern &pattern, const QString &fileName);

FileResult loadStrumPatternFile(const QString &path, StrumPattern &pattern);
FileResult saveStrumPatternFile(const QString &path, const StrumPattern &pattern);
