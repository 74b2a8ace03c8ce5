#include "quor_doc.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "core/messages.h"
#include "data/archive.h"

namespace {

const char *const kFormatError = "Unexpected file format.";
const char *const kFrameworkCaption = "Quor";

// Bytes after the chords: 19 int32, two bytes, two more int32.
constexpr qsizetype kSettingsBytes = 86;

std::int32_t colour(std::int32_t value) {
    return std::clamp(value, 0, kPaletteColours - 1);
}

void writeSettings(ArchiveWriter &ar, const SequenceSettings &s) {
    for (std::int32_t v :
         {s.thumbnailColour, s.backgroundColour, s.selectionColour, s.separatorsColour, s.normalTextColour,
          s.chordNamesColour, s.commentsColour, s.titleColour, s.viewChordType, s.viewChordPitch,
          s.viewPosition, s.viewChordNumber, s.separation, s.repeat.load(), s.trackChordPanel.load(),
          s.trackFretboard.load(), s.trackCurrentChord.load(), s.autorewind.load()}) {
        ar.writeInt32(v);
    }
    ar.writeUInt8(s.instrument);
    ar.writeUInt8(s.noteDecay);
    ar.writeInt32(s.speed);
    ar.writeInt32(s.viewChordThumbnail);
}

void readSettings(ArchiveReader &ar, SequenceSettings &s) {
    s.thumbnailColour = colour(ar.readInt32());
    s.backgroundColour = colour(ar.readInt32());
    s.selectionColour = colour(ar.readInt32());
    s.separatorsColour = colour(ar.readInt32());
    s.normalTextColour = colour(ar.readInt32());
    s.chordNamesColour = colour(ar.readInt32());
    s.commentsColour = colour(ar.readInt32());
    s.titleColour = colour(ar.readInt32());
    s.viewChordType = ar.readInt32();
    s.viewChordPitch = ar.readInt32();
    s.viewPosition = ar.readInt32();
    s.viewChordNumber = ar.readInt32();
    s.separation = std::clamp(ar.readInt32(), 0, 3);
    s.repeat = ar.readInt32();
    s.trackChordPanel = ar.readInt32();
    s.trackFretboard = ar.readInt32();
    s.trackCurrentChord = ar.readInt32();
    s.autorewind = ar.readInt32();
    s.instrument = std::min<std::uint8_t>(ar.readUInt8(), 127);
    s.noteDecay = validNoteDecay(ar.readUInt8());
    s.speed = std::clamp(ar.readInt32(), kMinSequenceSpeed, kMaxSequenceSpeed);
    s.viewChordThumbnail = ar.readInt32();
}

} // namespace

std::uint8_t validNoteDecay(std::uint8_t value) {
    std::uint8_t decay = 1;
    while (decay < 16 && decay * 2 <= value) {
        decay = static_cast<std::uint8_t>(decay * 2);
    }
    return decay;
}

CQuorDoc::CQuorDoc(const SequenceSettings &defaults) : m_defaults(defaults) {}

bool CQuorDoc::OnNewDocument() {
    title = QStringLiteral("Untitled  chord sequence");
    subtitle = QStringLiteral("Add here a subtitle... ");
    author = QStringLiteral("Add here your name and copyright...");
    comments.clear();
    chords.clear();
    settings = m_defaults;
    extension = {};
    selected = -1;
    m_modified = false;
    return true;
}

FileResult CQuorDoc::load(const QString &path) {
    QByteArray bytes;
    if (FileResult read = readFileBytes(path, bytes, kMaxSequenceFileBytes); !read) {
        return read;
    }
    ArchiveReader ar(bytes);
    if (!Serialize(ar)) {
        return FileResult::failure(QString::fromLatin1(kFormatError));
    }
    FileResult result = FileResult::success();
    SequenceExtensionRead read = readSequenceExtension(QByteArrayView(bytes).sliced(ar.position()));
    if (!read.problem.isEmpty())
        result.message = QStringLiteral("%1: %2; the chords and the settings were read without it.")
                             .arg(QFileInfo(path).fileName(), read.problem);
    extension = std::move(read.extension);
    m_pathName = path;
    m_documentTitle = QFileInfo(path).fileName();
    m_modified = false;
    return result;
}

FileResult CQuorDoc::save(const QString &path) {
    ArchiveWriter ar(90 + static_cast<qsizetype>(chords.size()) * (CChord::kMinRecordBytes + 40) +
                     kSettingsBytes);
    Serialize(ar);
    writeSequenceExtension(ar, extension);
    if (FileResult written = writeFileBytes(path, ar.data()); !written) {
        return written;
    }
    m_pathName = path;
    m_documentTitle = QFileInfo(path).fileName();
    m_modified = false;
    return FileResult::success();
}

bool CQuorDoc::OnOpenDocument(const QString &path) {
    {
        QFile file;
        if (const FileResult opened = openRegularFile(file, path, kMaxSequenceFileBytes); !opened) {
            // A FIFO, a device or a huge file opens but is refused: say why.
            const QFileInfo info(path);
            if (info.exists() && (!info.isFile() || info.size() > kMaxSequenceFileBytes))
                showMessage(opened.message, QString::fromLatin1(kFrameworkCaption), MessageIcon::Warning);
            else
                showMessage(QStringLiteral("Can not open ") + path, QStringLiteral("Quor Error!"));
            return false;
        }
    }
    const FileResult result = load(path);
    if (!result.message.isEmpty()) {
        showMessage(result.message, QString::fromLatin1(kFrameworkCaption), MessageIcon::Warning);
    }
    return result.ok;
}

bool CQuorDoc::OnSaveDocument(const QString &path) {
    const FileResult result = save(path);
    if (!result) {
        showMessage(result.message.isEmpty() ? QStringLiteral("Failed to save document.") : result.message,
                    QString::fromLatin1(kFrameworkCaption), MessageIcon::Warning);
    }
    return result.ok;
}

void CQuorDoc::Serialize(ArchiveWriter &ar) const {
    ar.writeCountedString(title);
    ar.writeCountedString(subtitle);
    ar.writeCountedString(author);
    ar.writeCountedString(comments);
    ar.writeInt32(static_cast<std::int32_t>(chords.size()));
    for (const auto &chord : chords) {
        chord->Serialize(ar);
    }
    ar.writeInt32(selected);
    writeSettings(ar, settings);
}

bool CQuorDoc::Serialize(ArchiveReader &ar) {
    // The chords repeat a few names: with the pool a record costs one
    // allocation, the chord itself, instead of one more for each name.
    TextPool names;
    ar.setTextPool(&names);
    const bool read = readDocument(ar);
    ar.setTextPool(nullptr);
    return read;
}

bool CQuorDoc::readDocument(ArchiveReader &ar) {
    // Everything goes into locals first, so a file that ends early leaves
    // the document as it was.
    QString newTitle = ar.readCountedString();
    QString newSubtitle = ar.readCountedString();
    QString newAuthor = ar.readCountedString();
    QString newComments = ar.readCountedString();
    const std::int32_t count = ar.readInt32();
    std::vector<std::unique_ptr<CChord>> newChords;
    // No more records than the bytes left can hold, whatever the count says.
    newChords.reserve(
        static_cast<std::size_t>(std::clamp<qsizetype>(count, 0, ar.remaining() / CChord::kMinRecordBytes)));
    for (std::int32_t i = 0; i < count && ar.ok(); ++i) {
        auto chord = std::make_unique<CChord>();
        if (chord->Serialize(ar)) {
            newChords.push_back(std::move(chord));
        }
    }
    std::int32_t newSelected = ar.readInt32();
    SequenceSettings newSettings;
    readSettings(ar, newSettings);
    if (!ar.ok()) {
        return false;
    }
    if (newSelected < -1 || newSelected >= static_cast<std::int32_t>(newChords.size())) {
        newSelected = -1;
    }
    title = std::move(newTitle);
    subtitle = std::move(newSubtitle);
    author = std::move(newAuthor);
    comments = std::move(newComments);
    chords = std::move(newChords);
    selected = newSelected;
    settings = newSettings;
    return true;
}

bool CQuorDoc::RemoveAllChords() {
    if (chords.empty())
        return false;
    chords.clear();
    return true;
}
