// A song sheet open in a window: its song, its file, and the changes made to
// it (transposing, a capo) as undo steps. Each step keeps the song's text
// before and after, so undo gives back exactly the bytes that were there.
// No widgets.
#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <functional>

#include "core/file_io.h"
#include "sequence/chordpro_song.h"

// Plain text with chords over the lyrics: a line of only chord names above
// a line of text becomes that text with the chords in brackets at their
// columns. isChord says whether a word is a chord name.
QByteArray chordProFromChordsOverLyrics(QByteArrayView text, const std::function<bool(const QString &)> &isChord);
// Whether a file of that name is a ChordPro file by its suffix (.cho,
// .chopro, .chordpro, .crd, .pro); plain text is .txt.
bool isChordProFileName(const QString &path);
bool isSongSheetFileName(const QString &path);

class SongSheetDocument : public QObject {
    Q_OBJECT
public:
    explicit SongSheetDocument(QObject *parent = nullptr);

    // Reads path (a regular file of at most chordpro::kMaxSongBytes); plain
    // text with chords over the lyrics is read through isChord. Problems
    // of the text are in song().problems(); the result fails only when the
    // file cannot be read.
    FileResult load(const QString &path, const std::function<bool(const QString &)> &isChord);
    // Writes the song as it is now (UTF-8), whole or not at all.
    FileResult save(const QString &path);

    const chordpro::Song &song() const { return m_song; }
    const QString &pathName() const { return m_path; }
    bool isModified() const { return !m_undo.isClean(); }
    QUndoStack &undoStack() { return m_undo; }

    // One undo step that puts the song's text to after; text is the step's
    // name ("Transpose", "Capo").
    void change(const QString &text, const QByteArray &after);
    // The text of the song with every chord renamed and the key set.
    QByteArray renamed(const std::function<QString(const QString &)> &rename, const std::optional<QString> &key) const;
    // The text with {capo: fret} (a new directive after the last header
    // directive when there is none; removed for 0).
    QByteArray withCapo(int fret) const;

signals:
    // The song's text changed (an edit, undo or redo).
    void changed();

private:
    friend class SongSheetChange;
    void setText(const QByteArray &text);

    chordpro::Song m_song;
    QString m_path;
    QUndoStack m_undo;
};
