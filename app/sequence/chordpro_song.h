// A song sheet in the ChordPro format: lyrics with chords in brackets,
// directives in braces, sections, chord definitions. The song keeps every
// line as it was read, with its line ending, and knows where each chord
// name and each value it understands stands in its line; what it does not
// understand (unknown directives, comments, spacing) it keeps untouched.
// So a song read and written unchanged is byte for byte the file it came
// from, and a change rewrites only the names and values it changes.
// No widgets.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace chordpro {

// A song sheet file larger than this is not read: far more than any song.
inline constexpr qint64 kMaxSongBytes = qint64(8) << 20;

enum class Encoding {
    Utf8,
    Utf8WithBom,
    // Not UTF-8: read as Latin-1 (ISO 8859-1), written as UTF-8.
    Latin1,
};

// Where a chord name stands in its line's text.
struct ChordMark {
    qsizetype start = 0; // of the name, after "["
    qsizetype length = 0;
    QString name;
};

enum class LineKind {
    Blank,
    Comment,   // "# ..." : kept, never shown
    Directive, // "{name: value}"
    Lyrics,    // text, with chords in brackets above their syllables
    Verbatim,  // inside a tab, abc, ly, svg or textblock section: kept and shown as it stands
    Grid,      // inside a grid section: bars of chord names
};

struct Line {
    QString text;      // without its line ending
    QString ending;    // "\n", "\r\n", "\r", or empty on the last line
    LineKind kind = LineKind::Blank;
    // Directives: the long name in lower case ("title", "start_of_chorus",
    // "comment"; short forms such as "t" or "soc" are read as their long
    // name), the value as written between the separator and the brace,
    // and where the value stands in the text.
    QString name;
    QString value;
    qsizetype valueStart = -1;
    // A selector after the name ("textsize-piano"): a directive for another
    // instrument is kept and otherwise left alone.
    QString selector;
    // Lyrics and grid lines: the chords, left to right.
    std::vector<ChordMark> chords;
    // The index of the section the line belongs to, -1 outside any.
    int section = -1;
};

struct Section {
    QString kind;  // "verse", "chorus", "bridge", "tab", "grid", or another name
    QString label; // as written, may be empty
    int firstLine = 0;
    int lastLine = 0; // the end directive's line, or the last line when not closed
};

// A {define} of a six-string chord: frets from the nut (0 open, -1 muted)
// and fingers (0 none), as base-fret and frets say.
struct ChordDefine {
    QString name;
    int line = 0;
    int baseFret = 1;
    std::array<int, 6> frets{};
    std::array<int, 6> fingers{};
    bool hasFingers = false;
};

// Something the reader could not take, with its line (1-based).
struct Problem {
    int line = 0;
    QString text;
};

class Song {
public:
    // Reads the bytes of a ChordPro file. Never fails: what cannot be read
    // is kept as text and said in problems().
    static Song read(QByteArrayView bytes);
    // UTF-8, every line as it is now.
    QByteArray write() const;

    const std::vector<Line> &lines() const { return m_lines; }
    const std::vector<Section> &sections() const { return m_sections; }
    const std::vector<ChordDefine> &defines() const { return m_defines; }
    const std::vector<Problem> &problems() const { return m_problems; }
    Encoding encoding() const { return m_encoding; }

    // The value of the first directive of that long name, or of the meta
    // directive that names it ("{meta: artist Bob}"); empty when none.
    QString metadata(const QString &name) const;
    // The capo the song asks for, 0 when none or not a fret 1..12.
    int capo() const;
    // Every chord name in the order of first use, each once.
    std::vector<QString> chordsInOrder() const;
    // The song's define of name (the last one), or none.
    const ChordDefine *defineOf(const QString &name) const;

    // Gives every chord name the name rename returns for it (the same name
    // leaves the line as it is) and, when key is given, the key directive
    // that value. Lines whose chords do not change stay byte for byte.
    void renameChords(const std::function<QString(const QString &)> &rename,
                      const std::optional<QString> &key = std::nullopt);

private:
    void parse();

    std::vector<Line> m_lines;
    std::vector<Section> m_sections;
    std::vector<ChordDefine> m_defines;
    std::vector<Problem> m_problems;
    Encoding m_encoding = Encoding::Utf8;
};

// Reads a define's value ("Am base-fret 1 frets x 0 2 2 1 0 fingers 0 0 2 3 1 0");
// none, with why, when it is not a six-string chord.
std::optional<ChordDefine> parseDefine(const QString &value, QString *why = nullptr);

} // namespace chordpro
