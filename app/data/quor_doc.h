// A chord sequence: its chords, its four texts, the selected chord and its
// display and playback settings, with the ".cms" file format. No widgets:
// the view, the editing commands and the player work on the public fields.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/file_io.h"
#include "data/chord.h"
#include "data/sequence_extension.h"
#include "data/sequence_settings.h"
#include "data/shared_value.h"

class ArchiveReader;
class ArchiveWriter;

// Far more chords than any sequence has; a larger file is neither read, so
// a wrong file never takes all memory, nor written.
constexpr qint64 kMaxSequenceFileBytes = qint64(1) << 30;

// The texts a new sequence starts with, which ask the user to write their own.
inline const QString kNewSequenceTitle = QStringLiteral("Untitled  chord sequence");
inline const QString kNewSequenceSubtitle = QStringLiteral("Add here a subtitle... ");
inline const QString kNewSequenceAuthor = QStringLiteral("Add here your name and copyright...");

class CQuorDoc {
public:
    // A new sequence takes its settings from defaults, which must outlive
    // the document.
    explicit CQuorDoc(const SequenceSettings &defaults);
    CQuorDoc(const CQuorDoc &) = delete;
    CQuorDoc &operator=(const CQuorDoc &) = delete;

    // 1 while the sequence player runs.
    SharedValue<std::int32_t> playing = 0;
    // The player's timer while playing; never stored.
    std::uint32_t timerId = 0;

    std::vector<std::unique_ptr<CChord>> chords;
    QString title;
    QString subtitle;
    QString author;
    QString comments;
    // Index of the selected chord, -1 for none.
    SharedValue<std::int32_t> selected = -1;
    // A range of chords is selected from selectionAnchor to the selected
    // chord while the selected index is still selectionEnd: whatever moves
    // the selection by itself (a click, the player) ends the range. Never
    // stored.
    int selectionAnchor = -1;
    int selectionEnd = -1;
    SequenceSettings settings;
    // What the file keeps after its last field: the key and what later
    // versions add.
    SequenceExtension extension;
    // The chords Play loops over when the loop is on, first and last;
    // -1 for the whole sequence. Never stored.
    int loopFirst = -1;
    int loopLast = -1;

    // The tempo in beats a minute: the one set, else the speed's.
    double tempo() const;
    TimeSignature timeSignature() const { return extension.timeSignature.value_or(TimeSignature{}); }
    PracticeSettings practice() const { return extension.practice.value_or(PracticeSettings{}); }
    // Sets the tempo and the speed nearest to it (what earlier versions
    // play). A tempo outside kMinTempo..kMaxTempo changes nothing and
    // returns the message that says so.
    QString setTempo(int tempo);
    // Sets the speed; the tempo follows it again.
    void setSpeed(int speed);
    // An unknown signature changes nothing and returns why.
    QString setTimeSignature(TimeSignature signature);

    // The texts of a new sequence, no chords, nothing selected and the
    // settings from the sequence defaults. The caller then sends
    // ID_REDRAW_FRETBOARD to the main window.
    bool OnNewDocument();

    // Opens the ".cms" file at path. On failure shows why ("Can not open "
    // and the path, or "PATH is not a chord sequence: ...") and returns
    // false with the document unchanged.
    bool OnOpenDocument(const QString &path);
    // Saves to path; on failure shows why and returns false. The old file
    // stays whole when the save fails.
    bool OnSaveDocument(const QString &path);

    // The same without message boxes: the failure carries the message. A
    // damaged extension block is left out and the rest read: the result is
    // a success whose message says so. Both keep to the same bound, so what
    // is saved opens again.
    FileResult load(const QString &path, qint64 maxBytes = kMaxSequenceFileBytes);
    // keepGoing, when given, is asked before the file replaces the old
    // one: false throws the new bytes away and the old file stays.
    FileResult save(const QString &path, qint64 maxBytes = kMaxSequenceFileBytes,
                    const std::function<bool()> &keepGoing = {});

    // The file's bytes: four counted strings, the chord count, the chords,
    // the selected index and the settings.
    void Serialize(ArchiveWriter &ar) const;
    // Reads the file's bytes, checked whole before anything changes.
    // Returns false, changes nothing and says why (in *why, a phrase:
    // "chord 3 has the unknown type 'Foo'") when the data ends early or a
    // field holds what no sequence holds: a count or a length beyond the
    // bytes left, a type or root name the chord panel does not list, a
    // fret, finger or flag outside its range, a text with control
    // characters, a setting far outside its table. Values just outside
    // their tables (colours, separation, instrument, note decay, speed,
    // selected, a chord's position and pattern length) are brought into
    // range. Bytes after the last field are not read.
    bool Serialize(ArchiveReader &ar, QString *why = nullptr);

    // Deletes every chord; the selected index is kept. Returns whether
    // there was a chord to delete.
    bool RemoveAllChords();

    const QString &pathName() const { return m_pathName; }
    void setPathName(const QString &path) { m_pathName = path; }
    // The window title: "Quor1", ... for a new sequence, else the file name.
    const QString &documentTitle() const { return m_documentTitle; }
    void setDocumentTitle(const QString &title) { m_documentTitle = title; }
    bool isModified() const { return m_modified; }
    void setModified(bool modified = true) { m_modified = modified; }

private:
    struct Content;
    // Reads the fields into content; false with why as Serialize says.
    static bool readContent(ArchiveReader &ar, Content &content, QString &why);
    static bool readFields(ArchiveReader &ar, Content &content, QString &why);
    void adopt(Content &&content);

    const SequenceSettings &m_defaults;
    QString m_pathName;
    QString m_documentTitle;
    bool m_modified = false;
};

// Brings a stored note decay to the nearest allowed value at or below it:
// 1, 2, 4, 8 or 16.
std::uint8_t validNoteDecay(std::uint8_t value);
