/*
 * Turns the fretboard settings into their byte block and back, and wraps that block as a file of
 * its own. Reading comes in two strengths: the block reader accepts a short end and leaves zeros,
 * while the file reader first checks that the fixed fields and the path fit and then hands the
 * same bytes to the block reader. Both paths end in inRange(), so colours and instrument come out
 * usable whatever the bytes held.
 */
#include "settings/fretboard_settings_file.h"

#include <QDir>

#include <algorithm>

#include "data/archive.h"
#include "data/sequence_settings.h"

namespace {

// Clamps to the nearest end of the palette rather than wrapping: 9 becomes 7 and -2 becomes 0.
std::int32_t colour(std::int32_t value) {
    return std::clamp(value, 0, kPaletteColours - 1);
}

} // namespace

// Every field is named because the struct's own initialisers are not zero (instrument 27, root
// marking on); a field added to the struct needs a line here too.
FretboardSettings FretboardSettings::zeroed() {
    FretboardSettings s;
    s.notePlayerInstrument = 0;
    s.playOnlyCheckedNotes = 0;
    s.playStaccatoNotes = 0;
    s.markRootNote = 0;
    s.markChordOverScale = 0;
    s.showStringNames = 0;
    s.showBackgroundImage = 0;
    s.fretboardColour = 0;
    s.fretboardBackgroundColour = 0;
    s.checkedNotesColour = 0;
    s.markedNotesColour = 0;
    s.stringNamesColour = 0;
    s.backgroundImagePath.clear();
    return s;
}

FretboardSettings FretboardSettings::inRange() const {
    FretboardSettings s = *this;
    // The instrument is unsigned, so only the upper bound needs holding: 200 becomes 127.
    s.notePlayerInstrument = std::min<std::uint8_t>(s.notePlayerInstrument, 127);
    // The pointers refer to the copy s, so the object itself is left alone.
    for (std::int32_t *c : {&s.fretboardColour, &s.fretboardBackgroundColour, &s.checkedNotesColour,
                            &s.markedNotesColour, &s.stringNamesColour})
        *c = colour(*c);
    return s;
}

void writeFretboardSettingsBlock(ArchiveWriter &ar, const FretboardSettings &s) {
    ar.writeUInt8(s.notePlayerInstrument);
    // The order of this list is the file format; readFretboardSettingsBlock reads the fields in
    // the same order, so the two must change together.
    for (std::int32_t v :
         {s.playOnlyCheckedNotes, s.playStaccatoNotes, s.markRootNote, s.markChordOverScale,
          s.showStringNames, s.showBackgroundImage, s.fretboardColour, s.fretboardBackgroundColour,
          s.checkedNotesColour, s.markedNotesColour, s.stringNamesColour}) {
        ar.writeInt32(v);
    }
    const QByteArray path = toWindows1252(s.backgroundImagePath);
    // The length counts the encoded bytes, not the QString's characters, because the reader takes
    // that many bytes back.
    ar.writeInt32(static_cast<std::int32_t>(path.size()));
    ar.writeBytes(
        {reinterpret_cast<const std::uint8_t *>(path.data()), static_cast<std::size_t>(path.size())});
}

FretboardSettings readFretboardSettingsBlock(ArchiveReader &ar) {
    // A read past the end yields zero, so the fields after a short end stay zero.
    FretboardSettings s = FretboardSettings::zeroed();
    s.notePlayerInstrument = ar.readUInt8();
    s.playOnlyCheckedNotes = ar.readInt32();
    s.playStaccatoNotes = ar.readInt32();
    s.markRootNote = ar.readInt32();
    s.markChordOverScale = ar.readInt32();
    s.showStringNames = ar.readInt32();
    s.showBackgroundImage = ar.readInt32();
    s.fretboardColour = ar.readInt32();
    s.fretboardBackgroundColour = ar.readInt32();
    s.checkedNotesColour = ar.readInt32();
    s.markedNotesColour = ar.readInt32();
    s.stringNamesColour = ar.readInt32();
    const std::int32_t length = ar.readInt32();
    // When the length does not fit the bytes left, the path stays empty as zeroed() made it.
    if (ar.has(length)) {
        s.backgroundImagePath = ar.readText(length);
    }
    return s.inRange();
}

FileResult readFretboardSettingsFileBytes(QByteArrayView data, FretboardSettings &settings,
                                          const QString &fileName) {
    // 49 bytes are the instrument byte, eleven int32 values (44) and the path length (4).
    if (data.size() < kFretboardSettingsFixedBytes) {
        return FileResult::failure(
            QStringLiteral("%1 is not a fretboard settings file: it is too short to hold the settings.")
                .arg(fileName));
    }
    // The path length is the last fixed field, so a second reader starts at offset 45 to check it
    // before anything is decoded.
    ArchiveReader lengthReader(data.sliced(kFretboardSettingsFixedBytes - 4));
    const std::int32_t length = lengthReader.readInt32();
    // The size check above keeps the difference from going negative. A 60-byte file has room for
    // an 11-byte path, so a length of 12 is refused.
    if (length < 0 || length > data.size() - kFretboardSettingsFixedBytes) {
        return FileResult::failure(
            QStringLiteral("%1 is not a fretboard settings file: its image path does not fit in it.")
                .arg(fileName));
    }
    // Whole: the lenient block reader now reads every field.
    ArchiveReader ar(data);
    // The caller's settings are first touched here, after both checks, which is what makes a
    // refusal leave them unchanged.
    settings = readFretboardSettingsBlock(ar);
    return FileResult::success();
}

FileResult loadFretboardSettingsFile(const QString &path, FretboardSettings &settings) {
    QByteArray bytes;
    if (FileResult read = readFileBytes(path, bytes, kMaxFretboardSettingsFileBytes); !read) {
        return read;
    }
    return readFretboardSettingsFileBytes(bytes, settings, path);
}

FileResult saveFretboardSettingsFile(const QString &path, const FretboardSettings &settings) {
    ArchiveWriter ar(kFretboardSettingsFixedBytes + settings.backgroundImagePath.size());
    writeFretboardSettingsBlock(ar, settings);
    return writeFileBytes(path, ar.data());
}

QString fretboardSettingsFolder(const QString &startDirectory) {
    return QDir(startDirectory).filePath(QStringLiteral("Fretboard settings"));
}
