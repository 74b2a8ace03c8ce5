// The fretboard settings block: the ".fst" file holds it alone, the
// start-up settings file "ZV_lst.ptn" ends with it. Little-endian: the
// note player instrument byte, eleven int32 settings, the path's length as
// int32, then the path's characters.
#pragma once

#include <QString>

#include "core/file_io.h"
#include "settings/fretboard_settings.h"

class ArchiveReader;
class ArchiveWriter;

// Bytes of the block before the path.
constexpr qsizetype kFretboardSettingsFixedBytes = 49;
// The fixed fields and a background image path with room to spare; a larger
// file is not one of ours and is not read.
constexpr qint64 kMaxFretboardSettingsFileBytes = kFretboardSettingsFixedBytes + 65536;

void writeFretboardSettingsBlock(ArchiveWriter &ar, const FretboardSettings &settings);

// Reads the block as far as its fields are complete; the fields after the
// first incomplete one are zero and the path is empty when its length is
// negative or more than the bytes left. Colours are brought into 0..7 and
// the instrument into 0..127.
FretboardSettings readFretboardSettingsBlock(ArchiveReader &ar);

// Reads a ".fst" file's bytes into settings, all or nothing: a file too
// short for its fields, or whose path length is negative or runs past its
// end, is refused with a message naming fileName and settings is unchanged.
// Bytes after the path are not read.
FileResult readFretboardSettingsFileBytes(QByteArrayView data, FretboardSettings &settings,
                                          const QString &fileName);

// ".fst" files. A file that cannot be opened or written changes nothing
// and gives the system's file message; a file that is not whole is refused
// as above.
FileResult loadFretboardSettingsFile(const QString &path, FretboardSettings &settings);
FileResult saveFretboardSettingsFile(const QString &path, const FretboardSettings &settings);

// Where ".fst" files are offered: "Fretboard settings" in the start directory.
QString fretboardSettingsFolder(const QString &startDirectory);
