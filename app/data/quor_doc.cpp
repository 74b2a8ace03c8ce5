/*
 * Turns a chord sequence into file bytes and back, and changes its tempo, speed and metre. Opening
 * runs from load through readContent and readFields into a separate Content, which adopt then
 * moves into the document; the bytes left over go to readSequenceExtension. Saving goes the other
 * way: Serialize and writeSequenceExtension build the bytes in memory, and a SafeFileWriter puts
 * them in place. The writing and reading functions must keep the same field order, since the bytes
 * before the extension carry no field names. OnOpenDocument and OnSaveDocument wrap load and save
 * and add the message boxes.
 */
#include "quor_doc.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <array>
#include <utility>

#include "core/messages.h"
#include "data/archive.h"

namespace {

const char *const kFrameworkCaption = "Quor";

// Bytes after the chords: 19 int32, two bytes, two more int32.
constexpr qsizetype kSettingsBytes = 86;

// Brings a palette index into 0 to 7: 9 becomes 7 and -1 becomes 0.
std::int32_t colour(std::int32_t value) {
    return std::clamp(value, 0, kPaletteColours - 1);
}

// The order is the file format. readSettings finds the values by position alone, so a field added
// or moved here shifts what is read after it there.
void writeSettings(ArchiveWriter &ar, const SequenceSettings &s) {
    // The shared values are loaded explicitly because a braced list in a range-based for needs
    // elements of one type, here std::int32_t.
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

// Reads the settings block; false with why when a value is one no
// sequence holds. Values just outside their tables are brought in.
bool readSettings(ArchiveReader &ar, SequenceSettings &s, QString &why) {
    // Filled in the order writeSettings uses; kNames and the assignments from v further down
    // depend on the same indices.
    std::array<std::int32_t, 18> v{};
    for (std::int32_t &value : v)
        value = ar.readInt32();
    const std::uint8_t instrument = ar.readUInt8();
    const std::uint8_t noteDecay = ar.readUInt8();
    const std::int32_t speed = ar.readInt32();
    const std::int32_t viewChordThumbnail = ar.readInt32();
    // One test after the whole block is enough, because none of the values has been used yet.
    if (!ar.ok()) {
        why = QStringLiteral("it ends in the settings after the chords");
        return false;
    }
    static const char *const kNames[] = {
        "thumbnail colour", "background colour", "selection colour", "separators colour",
        "normal text colour", "chord names colour", "comments colour", "title colour",
        "view chord type", "view chord pitch", "view position", "view chord number",
        "separation", "repeat", "track chord in chord panel", "track on the fretboard",
        "track current chord", "autorewind"};
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Tested on the raw value, before any clamp: a number far off means these bytes are not
        // settings, and the sequence is refused instead of being bent into range.
        if (!isStoredSmallValue(v[i])) {
            why = QStringLiteral("the setting %1 is %2").arg(QLatin1String(kNames[i])).arg(v[i]);
            return false;
        }
    }
    // Both literals decay to const char *, so the two pairs have one type and can share the list.
    for (const auto &[name, value] : {std::pair{"speed", speed}, std::pair{"view chord thumbnail", viewChordThumbnail}}) {
        if (!isStoredSmallValue(value)) {
            why = QStringLiteral("the setting %1 is %2").arg(QLatin1String(name)).arg(value);
            return false;
        }
    }
    // The first write to s, after the checks above have passed; an earlier return leaves s as it
    // came in.
    s.thumbnailColour = colour(v[0]);
    s.backgroundColour = colour(v[1]);
    s.selectionColour = colour(v[2]);
    s.separatorsColour = colour(v[3]);
    s.normalTextColour = colour(v[4]);
    s.chordNamesColour = colour(v[5]);
    s.commentsColour = colour(v[6]);
    s.titleColour = colour(v[7]);
    s.viewChordType = v[8];
    s.viewChordPitch = v[9];
    s.viewPosition = v[10];
    s.viewChordNumber = v[11];
    s.separation = std::clamp(v[12], 0, 3);
    s.repeat = v[13];
    s.trackChordPanel = v[14];
    s.trackFretboard = v[15];
    s.trackCurrentChord = v[16];
    s.autorewind = v[17];
    // The byte is unsigned, so only the upper end needs a limit: 200 becomes 127.
    s.instrument = std::min<std::uint8_t>(instrument, 127);
    s.noteDecay = validNoteDecay(noteDecay);
    s.speed = std::clamp(speed, kMinSequenceSpeed, kMaxSequenceSpeed);
    s.viewChordThumbnail = viewChordThumbnail;
    return true;
}

// A text someone typed holds no control character but tab and line breaks.
bool isTypedText(QStringView text) {
    // An empty text passes, and so does any character from 0x80 up.
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c.unicode() == 0x7F;
    });
}

} // namespace

// Doubles from 1 while the next power of two still fits: 7 goes 1, 2, 4 and stops because 8 is
// above it. 0 gives 1, and 200 stops at 16.
std::uint8_t validNoteDecay(std::uint8_t value) {
    std::uint8_t decay = 1;
    while (decay < 16 && decay * 2 <= value) {
        decay = static_cast<std::uint8_t>(decay * 2);
    }
    return decay;
}

// Keeps a reference to the defaults and copies nothing yet: until OnNewDocument or a read,
// settings holds the initial values of SequenceSettings.
CQuorDoc::CQuorDoc(const SequenceSettings &defaults) : m_defaults(defaults) {}

double CQuorDoc::tempo() const {
    // The set tempo wins, because the speed is a whole number from 1 to 100 and can stand for no
    // more than 100 different tempos.
    return extension.tempo ? double(*extension.tempo) : tempoOfSpeed(settings.speed);
}

QString CQuorDoc::setTempo(int value) {
    // Tested before either field changes, so a refused tempo leaves both the tempo and the speed
    // alone.
    if (QString problem = tempoProblem(value); !problem.isEmpty())
        return problem;
    extension.tempo = value;
    // Stored with the tempo so that a reader which ignores the extension block still plays close
    // to it.
    settings.speed = speedOfTempo(value);
    return {};
}

void CQuorDoc::setSpeed(int speed) {
    settings.speed = std::clamp(speed, kMinSequenceSpeed, kMaxSequenceSpeed);
    // Without this a tempo set earlier would still win in tempo() and hide the new speed.
    extension.tempo.reset();
}

QString CQuorDoc::setTimeSignature(TimeSignature signature) {
    if (!isKnownTimeSignature(signature))
        return unknownTimeSignatureMessage(timeSignatureText(signature));
    extension.timeSignature = signature;
    return {};
}

// Resets the content but leaves the path and the document title alone; setPathName and
// setDocumentTitle change those.
bool CQuorDoc::OnNewDocument() {
    title = kNewSequenceTitle;
    subtitle = kNewSequenceSubtitle;
    author = kNewSequenceAuthor;
    comments.clear();
    chords.clear();
    settings = m_defaults;
    extension = {};
    loopFirst = loopLast = -1;
    selected = -1;
    m_modified = false;
    return true;
}

// What a file holds before the extension: read whole before any of it is
// taken, so a file that is refused leaves the document as it was.
struct CQuorDoc::Content {
    // In file order: title, subtitle, author, comments. readFields fills them and adopt takes them
    // out by these indices.
    std::array<QString, 4> texts;
    std::vector<std::unique_ptr<CChord>> chords;
    std::int32_t selected = -1;
    SequenceSettings settings;
};

// The document changes from adopt onwards, and each failure returns before that point.
FileResult CQuorDoc::load(const QString &path, qint64 maxBytes) {
    QFile file;
    if (FileResult opened = openRegularFile(file, path, maxBytes); !opened)
        return opened;
    // The file is read as it is parsed, a buffer at a time: only the new
    // chords are held, never the whole file.
    errno = 0;
    ArchiveReader ar(file, file.size());
    Content content;
    QString why;
    // When the device itself failed, the parse error is only a consequence. Control then falls
    // through to the deviceFailed test below, which reports the read error instead of calling the
    // file malformed.
    if (!readContent(ar, content, why) && !ar.deviceFailed())
        return FileResult::failure(QStringLiteral("%1 is not a chord sequence: %2.").arg(path, why));
    const QByteArray trailing = ar.readRest();
    // errno was cleared before reading began, so an old error is not reported here; EIO stands in
    // when the failure set none.
    if (ar.deviceFailed())
        return readFailure(path, errno != 0 ? errno : EIO);
    FileResult result = FileResult::success();
    SequenceExtensionRead read = readSequenceExtension(trailing);
    // A refused block is not a failure of the load. Its extension comes back empty, so the next
    // save writes the sequence without that block.
    if (!read.problem.isEmpty())
        result.message = QStringLiteral("%1: %2; the chords and the settings were read without it.")
                             .arg(QFileInfo(path).fileName(), read.problem);
    adopt(std::move(content));
    extension = std::move(read.extension);
    // The loop range holds indices into the chords that were just replaced.
    loopFirst = loopLast = -1;
    m_pathName = path;
    m_documentTitle = QFileInfo(path).fileName();
    m_modified = false;
    return result;
}

FileResult CQuorDoc::save(const QString &path, qint64 maxBytes, const std::function<bool()> &keepGoing) {
    ArchiveWriter ar(90 + static_cast<qsizetype>(chords.size()) * (CChord::kMinRecordBytes + 40) +
                     kSettingsBytes);
    Serialize(ar);
    // Has to follow Serialize directly: load hands the reader whatever comes after the last
    // settings field.
    writeSequenceExtension(ar, extension);
    // What the reader would refuse is not written: the old file stays.
    if (ar.data().size() > maxBytes)
        return FileResult::failure(
            QStringLiteral("%1 was not written: the sequence takes %2 bytes, more than a sequence file can hold.")
                .arg(path)
                .arg(ar.data().size()));
    SafeFileWriter writer(path);
    if (FileResult opened = writer.open(); !opened)
        return opened;
    writer.write(ar.data());
    // Asked after the bytes are handed to the writer but before commit replaces the old file, the
    // last point at which stopping costs nothing.
    if (keepGoing && !keepGoing()) {
        writer.cancel();
        return FileResult::failure(QStringLiteral("%1 was not written: stopped.").arg(path));
    }
    if (FileResult written = writer.commit(); !written) {
        return written;
    }
    // Reached only after a successful commit, so a failed save under a new name keeps the old
    // path, title and modified flag.
    m_pathName = path;
    m_documentTitle = QFileInfo(path).fileName();
    m_modified = false;
    return FileResult::success();
}

bool CQuorDoc::OnOpenDocument(const QString &path) {
    {
        // Opened here only to learn the error code that picks the message. The file closes at the
        // end of this block, and load opens it again.
        QFile file;
        if (const FileResult opened = openRegularFile(file, path, kMaxSequenceFileBytes); !opened) {
            // A name that is not there gets the program's own words; any
            // other reason (a FIFO, a device, a huge file, a link loop, no
            // permission) is said as it is.
            if (opened.error == ENOENT || opened.error == ENOTDIR)
                showMessage(QStringLiteral("Can not open ") + path, QStringLiteral("Quor Error!"));
            else
                showMessage(opened.message, QString::fromLatin1(kFrameworkCaption), MessageIcon::Warning);
            return false;
        }
    }
    const FileResult result = load(path);
    // Tests the message and not ok: a sequence whose extension block was refused shows a warning
    // and still opens.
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

// Leaves out the extension, which save appends. readFields must read these fields in the same
// order.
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

// Replaces only what Content holds: the extension, the loop range, the path and the modified flag
// stay as they were.
bool CQuorDoc::Serialize(ArchiveReader &ar, QString *why) {
    Content content;
    QString reason;
    if (!readContent(ar, content, reason)) {
        if (why != nullptr)
            *why = reason;
        return false;
    }
    adopt(std::move(content));
    return true;
}

void CQuorDoc::adopt(Content &&content) {
    title = std::move(content.texts[0]);
    subtitle = std::move(content.texts[1]);
    author = std::move(content.texts[2]);
    comments = std::move(content.texts[3]);
    chords = std::move(content.chords);
    selected = content.selected;
    settings = content.settings;
}

// The pool is a local variable, so the reader must drop its pointer before this returns. Keeping
// the parsing in readFields makes that happen whichever of its returns is taken.
bool CQuorDoc::readContent(ArchiveReader &ar, Content &content, QString &why) {
    // The chords repeat a few names: with the pool a record costs one
    // allocation, the chord itself, instead of one more for each name.
    TextPool names;
    ar.setTextPool(&names);
    const bool read = readFields(ar, content, why);
    ar.setTextPool(nullptr);
    return read;
}

bool CQuorDoc::readFields(ArchiveReader &ar, Content &content, QString &why) {
    if (ar.atEnd()) {
        why = QStringLiteral("it is empty");
        return false;
    }
    const char *const textNames[] = {"title", "subtitle", "author", "comments"};
    std::array<QString, 4> &texts = content.texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i] = ar.readCountedString();
        if (!ar.ok()) {
            why = QStringLiteral("it ends in the %1").arg(QLatin1String(textNames[i]));
            return false;
        }
        if (!isTypedText(texts[i])) {
            why = QStringLiteral("there are control characters in the %1").arg(QLatin1String(textNames[i]));
            return false;
        }
    }
    const std::int32_t count = ar.readInt32();
    if (!ar.ok()) {
        why = QStringLiteral("it ends before the chord count");
        return false;
    }
    // A count of 0 or below is an empty sequence; a larger one than the
    // bytes left can hold is no count at all.
    if (count > ar.remaining() / CChord::kMinRecordBytes) {
        // The bytes left plus the bytes already read give the whole size for the message.
        why = QStringLiteral("it counts %1 chords, more than its %2 bytes can hold")
                  .arg(count)
                  .arg(ar.remaining() + ar.position());
        return false;
    }
    std::vector<std::unique_ptr<CChord>> &newChords = content.chords;
    // The test above bounds the count by the bytes left, so a wrong count cannot ask for a huge
    // block. A negative count becomes 0 first, as the cast would turn it into an enormous size.
    newChords.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (std::int32_t i = 0; i < count; ++i) {
        auto chord = std::make_unique<CChord>();
        QString chordWhy;
        if (!chord->readRecord(ar, chordWhy)) {
            // Chords are numbered from 1 for the user, so index 2 is reported as chord 3.
            why = QStringLiteral("chord %1 %2").arg(i + 1).arg(chordWhy);
            return false;
        }
        newChords.push_back(std::move(chord));
    }
    std::int32_t newSelected = ar.readInt32();
    if (!readSettings(ar, content.settings, why))
        return false;
    // Any selection is taken: one outside the chords (the original kept the
    // index when it removed every chord) is no selection.
    if (newSelected < -1 || newSelected >= static_cast<std::int32_t>(newChords.size())) {
        // With 5 chords, 0 to 4 are kept and 5 becomes -1.
        newSelected = -1;
    }
    content.selected = newSelected;
    return true;
}

// The kept index may be written by a later save; readFields turns it into -1 when it finds no
// chords.
bool CQuorDoc::RemoveAllChords() {
    if (chords.empty())
        return false;
    chords.clear();
    return true;
}
