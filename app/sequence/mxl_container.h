// The compressed MusicXML file (.mxl): a zip archive with an uncompressed
// "mimetype" entry first, "META-INF/container.xml" naming the score, and the
// score itself. Written as a stream through the checked file writer; read
// from memory only, never onto the disk, so no entry name ever becomes a path.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

#include "core/file_io.h"

class QIODevice;

// The largest score the reader inflates: far beyond any chord sequence.
constexpr qint64 kMaxMusicXmlBytes = qint64(64) << 20;

inline const QByteArray kMxlMimeType = QByteArrayLiteral("application/vnd.recordare.musicxml");

// Writes entries one after the other into file, then the central directory.
class MxlWriter {
public:
    explicit MxlWriter(SafeFileWriter &file);
    ~MxlWriter();
    MxlWriter(const MxlWriter &) = delete;
    MxlWriter &operator=(const MxlWriter &) = delete;

    // The "mimetype" entry and "META-INF/container.xml" pointing to scoreName.
    void writeHeaderEntries(const QString &scoreName);
    // Opens a deflated entry; what is written to the device goes into the
    // archive as it comes. It stays valid until finishEntry().
    QIODevice *beginEntry(const QString &name);
    void finishEntry();
    // The central directory and its end record; false when deflate failed or
    // the archive outgrew what a zip without 64-bit sizes can say. A failed
    // write of the file is the file's commit to report.
    bool finish();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// Finds the score of an .mxl archive through its container and inflates it
// into xml. Refuses, with a message that says what was wrong, data that is
// not a zip archive, an entry whose name would reach outside the archive (an
// absolute path or ".."), an unknown compression, a damaged entry, and a
// score larger than maxBytes.
FileResult readMxlScore(const QByteArray &archive, QByteArray &xml, qint64 maxBytes = kMaxMusicXmlBytes);

// Whether data starts like a zip archive.
bool looksLikeZip(const QByteArray &data);
