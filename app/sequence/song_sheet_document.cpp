/*
 * Keeps an open song as a parsed object and edits it by way of its whole text. renamed() and
 * withCapo() only work out new text; change() takes such text and pushes an undo step, whose
 * redo() parses it into the song and emits changed(). Loading replaces the song and empties the
 * undo stack, and saving marks the stack clean, so the stack alone tells whether there are unsaved
 * edits.
 */
#include "sequence/song_sheet_document.h"

#include <QFileInfo>
#include <QStringList>
#include <QUndoCommand>

#include <algorithm>

// Holds two whole texts rather than a difference, so undo and redo are both a fresh parse. The
// reference to the document stays good because the document's own m_undo owns these commands.
class SongSheetChange : public QUndoCommand {
public:
    SongSheetChange(SongSheetDocument &doc, const QString &text, QByteArray before, QByteArray after)
        : QUndoCommand(text), m_doc(doc), m_before(std::move(before)), m_after(std::move(after)) {}
    void redo() override { m_doc.setText(m_after); }
    void undo() override { m_doc.setText(m_before); }

private:
    SongSheetDocument &m_doc;
    QByteArray m_before;
    QByteArray m_after;
};

namespace {

const QStringList &chordProSuffixes() {
    static const QStringList suffixes = {QStringLiteral("cho"), QStringLiteral("chopro"), QStringLiteral("chordpro"),
                                         QStringLiteral("crd"), QStringLiteral("pro")};
    return suffixes;
}

// The words of a line and the columns they start at.
std::vector<std::pair<qsizetype, QString>> wordsOf(const QString &line) {
    std::vector<std::pair<qsizetype, QString>> words;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i].isSpace())
            ++i;
        const qsizetype start = i;
        while (i < line.size() && !line[i].isSpace())
            ++i;
        if (i > start)
            words.emplace_back(start, line.mid(start, i - start));
    }
    return words;
}

} // namespace

bool isChordProFileName(const QString &path) {
    return chordProSuffixes().contains(QFileInfo(path).suffix().toLower());
}

bool isSongSheetFileName(const QString &path) {
    return isChordProFileName(path) || QFileInfo(path).suffix().toLower() == QStringLiteral("txt");
}

// A chord line may take the line after it too. With "C   G" over "Hello world" the words stand at
// columns 0 and 4, and the result is "[C]Hell[G]o world".
QByteArray chordProFromChordsOverLyrics(QByteArrayView text, const std::function<bool(const QString &)> &isChord) {
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    QStringList out;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const auto words = wordsOf(line);
        const bool chordLine = !words.empty() && std::all_of(words.begin(), words.end(), [&](const auto &w) {
            return isChord(w.second);
        });
        if (!chordLine) {
            out << line;
            continue;
        }
        // The chords go into the next line at their columns; a chord line
        // with no text under it stays a line of chords.
        QString lyrics;
        // A chord line followed by another chord line must not swallow it: that one gets its own
        // turn in the loop.
        bool textFollows = n + 1 < lines.size() && !lines[n + 1].trimmed().isEmpty();
        if (textFollows) {
            const auto next = wordsOf(lines[n + 1]);
            textFollows = !std::all_of(next.begin(), next.end(), [&](const auto &w) { return isChord(w.second); });
        }
        if (textFollows) {
            lyrics = lines[++n];
            if (lyrics.endsWith(QLatin1Char('\r')))
                lyrics.chop(1);
        }
        // Back to front, since an insert shifts what lies right of it and the columns still to
        // come must stay true. Lyrics shorter than a column are filled with blanks first: with no
        // text at all, "C   G" becomes "[C]    [G]".
        for (auto it = words.rbegin(); it != words.rend(); ++it) {
            const qsizetype column = it->first;
            if (lyrics.size() < column)
                lyrics += QString(column - lyrics.size(), QLatin1Char(' '));
            lyrics.insert(column, QLatin1Char('[') + it->second + QLatin1Char(']'));
        }
        out << lyrics;
    }
    return out.join(QLatin1Char('\n')).toUtf8();
}

SongSheetDocument::SongSheetDocument(QObject *parent) : QObject(parent) {}

FileResult SongSheetDocument::load(const QString &path, const std::function<bool(const QString &)> &isChord) {
    QByteArray bytes;
    if (FileResult read = readFileBytes(path, bytes, chordpro::kMaxSongBytes); !read)
        return read;
    if (!isChordProFileName(path)) {
        const chordpro::Song plain = chordpro::Song::read(bytes);
        bytes = chordProFromChordsOverLyrics(plain.write(), isChord);
    }
    // The members are untouched up to here, so a failed read leaves the old song, path and undo
    // steps in place. The stack is cleared before changed() goes out, as its steps hold texts of
    // the song just replaced.
    m_song = chordpro::Song::read(bytes);
    m_path = path;
    m_undo.clear();
    emit changed();
    return FileResult::success();
}

FileResult SongSheetDocument::save(const QString &path) {
    if (FileResult written = writeFileBytes(path, m_song.write()); !written)
        return written;
    // Reached only after a good write: on failure the path and the clean mark stay as they were.
    m_path = path;
    m_undo.setClean();
    return FileResult::success();
}

void SongSheetDocument::setText(const QByteArray &text) {
    m_song = chordpro::Song::read(text);
    emit changed();
}

void SongSheetDocument::change(const QString &text, const QByteArray &after) {
    const QByteArray before = m_song.write();
    if (after == before)
        return;
    // push() calls redo() at once, so this also puts the new text in place and emits changed().
    m_undo.push(new SongSheetChange(*this, text, before, after));
}

QByteArray SongSheetDocument::renamed(const std::function<QString(const QString &)> &rename,
                                      const std::optional<QString> &key) const {
    chordpro::Song copy = m_song;
    copy.renameChords(rename, key);
    return copy.write();
}

// Rebuilds the text line by line. Existing capo lines get only their value replaced, so "{capo:
// 2}" with fret 3 becomes "{capo: 3}" and their spacing stays; with fret 0 they are left out,
// ending included.
QByteArray SongSheetDocument::withCapo(int fret) const {
    const std::vector<chordpro::Line> &lines = m_song.lines();
    const auto isCapo = [](const chordpro::Line &line) {
        return line.kind == chordpro::LineKind::Directive && line.name == QStringLiteral("capo") && line.valueStart >= 0;
    };
    const bool hasCapo = std::any_of(lines.begin(), lines.end(), isCapo);
    // A new capo goes after the header's last directive, else first.
    int after = -1;
    static const QStringList header = {QStringLiteral("title"), QStringLiteral("subtitle"), QStringLiteral("artist"),
                                       QStringLiteral("key"),   QStringLiteral("tempo"),    QStringLiteral("time"),
                                       QStringLiteral("meta")};
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (lines[n].kind == chordpro::LineKind::Directive && lines[n].section < 0 && header.contains(lines[n].name))
            after = static_cast<int>(n);
    }
    const QString directive = QStringLiteral("{capo: %1}").arg(fret);
    QString text;
    if (!hasCapo && fret > 0 && after < 0)
        text = directive + QLatin1Char('\n');
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const chordpro::Line &line = lines[n];
        if (isCapo(line)) {
            if (fret > 0) {
                QString t = line.text;
                t.replace(line.valueStart, line.value.size(), QString::number(fret));
                text += t + line.ending;
            }
            continue;
        }
        text += line.text + line.ending;
        // The new line copies the ending of the one it follows, so CRLF files stay CRLF. If that
        // line has no ending, a line feed goes between the two and the text again ends without
        // one.
        if (!hasCapo && fret > 0 && static_cast<int>(n) == after)
            text += (line.ending.isEmpty() ? QStringLiteral("\n") : QString()) + directive +
                    (line.ending.isEmpty() ? QString() : line.ending);
    }
    QByteArray bytes = text.toUtf8();
    // toUtf8() writes no byte order mark, so a song read with one gets it back.
    if (m_song.encoding() == chordpro::Encoding::Utf8WithBom)
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}
