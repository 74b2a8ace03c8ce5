/*
 * Reads ChordPro text into lines that keep their exact text and endings, and writes them back as
 * UTF-8. Song::read() picks the encoding, cuts the text into lines and calls parse(), which works
 * out all the rest from those lines: kinds, directive names and values, chord places, sections,
 * definitions and problems. While parse() walks the lines, the section open at that moment decides
 * how the next line is read. The queries only look at what parse() left. renameChords() edits the
 * line texts at the recorded places and parses again, so the places always belong to the current
 * text.
 */
#include "sequence/chordpro_song.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>

namespace chordpro {

namespace {

// Looked up with value(name, name), so a name that is not a short form comes back unchanged. The
// keys are in lower case because parse() lowers the name before it asks.
const QHash<QString, QString> &shortNames() {
    static const QHash<QString, QString> names = {
        {QStringLiteral("t"), QStringLiteral("title")},
        {QStringLiteral("st"), QStringLiteral("subtitle")},
        {QStringLiteral("c"), QStringLiteral("comment")},
        {QStringLiteral("ci"), QStringLiteral("comment_italic")},
        {QStringLiteral("cb"), QStringLiteral("comment_box")},
        {QStringLiteral("soc"), QStringLiteral("start_of_chorus")},
        {QStringLiteral("eoc"), QStringLiteral("end_of_chorus")},
        {QStringLiteral("sov"), QStringLiteral("start_of_verse")},
        {QStringLiteral("eov"), QStringLiteral("end_of_verse")},
        {QStringLiteral("sob"), QStringLiteral("start_of_bridge")},
        {QStringLiteral("eob"), QStringLiteral("end_of_bridge")},
        {QStringLiteral("sot"), QStringLiteral("start_of_tab")},
        {QStringLiteral("eot"), QStringLiteral("end_of_tab")},
        {QStringLiteral("sog"), QStringLiteral("start_of_grid")},
        {QStringLiteral("eog"), QStringLiteral("end_of_grid")},
        {QStringLiteral("np"), QStringLiteral("new_page")},
        {QStringLiteral("ns"), QStringLiteral("new_song")},
        {QStringLiteral("colb"), QStringLiteral("column_break")},
    };
    return names;
}

// What follows the prefix is the section's kind, whatever it is, so an unknown section such as
// start_of_solo still pairs with end_of_solo.
const QString kStart = QStringLiteral("start_of_");
const QString kEnd = QStringLiteral("end_of_");

// Sections whose lines are not lyrics: their text is kept as it stands and
// only their own end directive is read.
bool isVerbatim(const QString &kind) {
    // The grid is not listed: its lines are scanned for chords and directives inside it are
    // obeyed.
    static const QStringList kinds = {QStringLiteral("tab"), QStringLiteral("abc"), QStringLiteral("ly"),
                                      QStringLiteral("svg"), QStringLiteral("textblock")};
    return kinds.contains(kind);
}

// The dash counts as part of the name so that a selector is taken along with it; parse() splits
// the two afterwards.
bool isNameCharacter(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-');
}

// The label of a section start: "Verse 1" or label="Verse 1".
QString sectionLabel(const QString &value) {
    const QString v = value.trimmed();
    if (v.startsWith(QStringLiteral("label="))) {
        // Six is the length of "label=". The quotes go only when the same one stands at both ends,
        // so "Verse 1" in quotes becomes Verse 1, while a lone quote stays.
        QString label = v.mid(6).trimmed();
        if (label.size() >= 2 && (label.front() == QLatin1Char('"') || label.front() == QLatin1Char('\'')) &&
            label.back() == label.front())
            label = label.mid(1, label.size() - 2);
        return label;
    }
    return v;
}

// Chords in brackets; "[*...]" is an annotation, not a chord. Returns
// whether every bracket was closed.
bool scanBracketChords(Line &line) {
    // The places count from the start of the untrimmed text, since renameChords() replaces there.
    // "[Am]la [C]" gives Am at 1, length 2, and C at 8, length 1. When a bracket is not closed,
    // the chords found before it stay in the line.
    line.chords.clear();
    const QString &t = line.text;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] != QLatin1Char('['))
            continue;
        const qsizetype close = t.indexOf(QLatin1Char(']'), i + 1);
        if (close < 0)
            return false;
        const qsizetype start = i + 1;
        const qsizetype length = close - start;
        // Empty brackets are passed over too, so a mark always has a name of at least one
        // character.
        if (length > 0 && t[start] != QLatin1Char('*'))
            line.chords.push_back({start, length, t.mid(start, length)});
        // Goes on after the closing bracket; a second "[" before it is part of the name and starts
        // no chord of its own.
        i = close;
    }
    return true;
}

// A grid's bars: chord names between bar lines, dots and repeat marks.
void scanGridChords(Line &line) {
    // Splits the line at white space and keeps the words that begin with a capital A to G, or are
    // N.C. as a whole. "| Am . | C" gives Am at 2 and C at 9; the bars and the dot are dropped.
    line.chords.clear();
    const QString &t = line.text;
    qsizetype i = 0;
    while (i < t.size()) {
        while (i < t.size() && t[i].isSpace())
            ++i;
        const qsizetype start = i;
        while (i < t.size() && !t[i].isSpace())
            ++i;
        // Only white space was left, so there is no further word.
        if (i == start)
            break;
        const QChar first = t[start];
        if ((first >= QLatin1Char('A') && first <= QLatin1Char('G')) || t.mid(start, i - start) == QStringLiteral("N.C."))
            line.chords.push_back({start, i - start, t.mid(start, i - start)});
    }
}

// One fret as written: -1 for a muted string, otherwise 0 to 24, still counted from the base fret.
// When ok comes back false the value means nothing.
int fretValue(const QString &token, bool *ok) {
    if (token.compare(QStringLiteral("x"), Qt::CaseInsensitive) == 0 || token == QStringLiteral("-1") ||
        token.compare(QStringLiteral("N"), Qt::CaseInsensitive) == 0) {
        *ok = true;
        return -1;
    }
    const int value = token.toInt(ok);
    if (*ok && (value < 0 || value > 24))
        *ok = false;
    return value;
}

} // namespace

// Reads the name, then keys with their values in whatever order they come. why is written only
// when the definition is refused, and may be null.
std::optional<ChordDefine> parseDefine(const QString &value, QString *why) {
    const auto refuse = [why](const QString &reason) -> std::optional<ChordDefine> {
        if (why != nullptr)
            *why = reason;
        return std::nullopt;
    };
    // A colon separates like a space, so "Am: frets x 0 2 2 1 0" and "Am frets x 0 2 2 1 0" give
    // the same words.
    const QStringList tokens = value.split(QRegularExpression(QStringLiteral("[\\s:]+")), Qt::SkipEmptyParts);
    if (tokens.isEmpty())
        return refuse(QStringLiteral("it names no chord"));
    ChordDefine define;
    define.name = tokens.front();
    bool haveFrets = false;
    // The loop header does not advance i: each branch must move it past what it has read, by at
    // least one word, or the loop would not end.
    for (qsizetype i = 1; i < tokens.size();) {
        const QString key = tokens[i].toLower();
        if (key == QStringLiteral("base-fret")) {
            bool ok = false;
            // With no word after the key, ok stays false and the definition is refused below.
            define.baseFret = i + 1 < tokens.size() ? tokens[i + 1].toInt(&ok) : 0;
            if (!ok || define.baseFret < 1 || define.baseFret > 24)
                return refuse(QStringLiteral("its base-fret is not a fret from 1 to 24"));
            i += 2;
        } else if (key == QStringLiteral("frets") || key == QStringLiteral("fingers")) {
            const bool frets = key == QStringLiteral("frets");
            std::array<int, 6> &into = frets ? define.frets : define.fingers;
            qsizetype n = 0;
            ++i;
            // Reads up to seven values, one more than fits, so that a seven-string chord is seen
            // and refused instead of being cut to six. A word that is no value ends the list and
            // is left for the outer loop as the next key.
            for (; i < tokens.size() && n < 7; ++i, ++n) {
                bool ok = false;
                const int v = frets ? fretValue(tokens[i], &ok) : tokens[i].toInt(&ok);
                if (!ok) {
                    if (!frets && tokens[i].size() == 1 && tokens[i][0].isLetter()) {
                        // The failed toInt() has left v at 0, so a lettered finger is stored as no
                        // finger.
                        ok = true; // a finger named by letter (T for the thumb)
                    } else {
                        break;
                    }
                }
                // The seventh value is counted but has no place in the array.
                if (n < 6)
                    into[static_cast<std::size_t>(n)] = frets ? v : std::clamp(v, 0, 4);
            }
            if (n != 6)
                return refuse(QStringLiteral("its %1 are not six, one per string").arg(key));
            haveFrets = haveFrets || frets;
            define.hasFingers = define.hasFingers || !frets;
        } else {
            // keys, display, format, copy, diagram: nothing a guitar diagram needs.
            ++i;
            while (i < tokens.size() && tokens[i] != QStringLiteral("base-fret") && tokens[i] != QStringLiteral("frets") &&
                   tokens[i] != QStringLiteral("fingers"))
                ++i;
        }
    }
    if (!haveFrets)
        return refuse(QStringLiteral("it has no frets"));
    // Frets count from the base fret: fret 1 is the base fret itself.
    for (int &f : define.frets) {
        // Done after the loop because base-fret may stand after frets. With base-fret 5, a written
        // 1 3 3 becomes 5 7 7; open (0) and muted (-1) strings stay as they are.
        if (f > 0)
            f += define.baseFret - 1;
    }
    return define;
}

Song Song::read(QByteArrayView bytes) {
    Song song;
    QByteArrayView body = bytes;
    // The mark is cut off before decoding so that it does not become part of the first line;
    // write() puts it back.
    if (body.startsWith("\xEF\xBB\xBF")) {
        song.m_encoding = Encoding::Utf8WithBom;
        body = body.sliced(3);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    // One bad sequence turns the whole file to Latin-1, where each byte is a character and
    // decoding cannot fail. This also replaces Utf8WithBom, so write() then adds no mark.
    if (utf8.hasError()) {
        song.m_encoding = Encoding::Latin1;
        text = QString::fromLatin1(body.data(), body.size());
        song.m_problems.push_back({0, QStringLiteral("The file is not UTF-8; it was read as Latin-1 and is saved as UTF-8.")});
    }
    qsizetype start = 0;
    // A file that ends in a line break gets no extra empty line after it, and an empty file has no
    // lines at all.
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != QLatin1Char('\n') && text[end] != QLatin1Char('\r'))
            ++end;
        Line line;
        line.text = text.mid(start, end - start);
        if (end < text.size()) {
            // "\r\n" is one ending of two characters; taken apart, it would add an empty line
            // between each two lines.
            const bool crlf = text[end] == QLatin1Char('\r') && end + 1 < text.size() && text[end + 1] == QLatin1Char('\n');
            line.ending = text.mid(end, crlf ? 2 : 1);
            end += crlf ? 2 : 1;
        }
        song.m_lines.push_back(std::move(line));
        start = end;
    }
    song.parse();
    return song;
}

// Rebuilds everything except the text and ending of each line, so it can run again after the texts
// have changed. Sections and definitions are replaced, and references taken from them before no
// longer hold.
void Song::parse() {
    m_sections.clear();
    m_defines.clear();
    std::vector<Problem> kept;
    for (const Problem &p : m_problems) {
        if (p.line == 0)
            kept.push_back(p);
    }
    m_problems = kept;
    // An index and not a pointer, since m_sections may move its elements as it grows.
    int open = -1; // the open section
    for (std::size_t n = 0; n < m_lines.size(); ++n) {
        Line &line = m_lines[n];
        const int number = static_cast<int>(n) + 1;
        const QString trimmed = line.text.trimmed();
        // The kind open before this line is read, so an end directive is judged by the section it
        // closes.
        const QString openKind = open >= 0 ? m_sections[static_cast<std::size_t>(open)].kind : QString();
        line.name.clear();
        line.value.clear();
        line.valueStart = -1;
        line.selector.clear();
        line.chords.clear();
        // An end directive thus belongs to the section it ends; a start directive is moved to its
        // new section below.
        line.section = open;

        bool directive = trimmed.startsWith(QLatin1Char('{'));
        if (directive) {
            const qsizetype brace = line.text.indexOf(QLatin1Char('{'));
            // The last brace closes the directive, so a value may itself hold braces.
            const qsizetype close = line.text.lastIndexOf(QLatin1Char('}'));
            qsizetype i = brace + 1;
            while (i < line.text.size() && line.text[i].isSpace())
                ++i;
            const qsizetype nameStart = i;
            while (i < line.text.size() && isNameCharacter(line.text[i]))
                ++i;
            QString name = line.text.mid(nameStart, i - nameStart).toLower();
            // Inside a tab, "{eot}" and "{end_of_tab}" get through, while "{c: slow}" stays plain
            // text. This comes before the check for a closing brace, so a stray "{" in a tab is
            // not reported.
            if (isVerbatim(openKind) && shortNames().value(name, name) != kEnd + openKind) {
                directive = false;
            } else if (close < 0) {
                m_problems.push_back({number, QStringLiteral("Line %1: a directive without its closing brace.").arg(number)});
                directive = false;
            } else {
                // The split comes before the short name is looked up, so "c-guitar" is found as
                // "c" and becomes comment.
                if (const qsizetype dash = name.indexOf(QLatin1Char('-')); dash > 0) {
                    line.selector = name.mid(dash + 1);
                    name = name.left(dash);
                }
                line.name = shortNames().value(name, name);
                qsizetype v = i;
                while (v < close && line.text[v].isSpace())
                    ++v;
                // The colon may be missing: "{key G}" reads like "{key: G}". In "{title: My Song
                // }" the value starts at 8 and is 7 long, without the spaces around it.
                if (v < close && line.text[v] == QLatin1Char(':'))
                    ++v;
                while (v < close && line.text[v].isSpace())
                    ++v;
                qsizetype e = close;
                while (e > v && line.text[e - 1].isSpace())
                    --e;
                line.valueStart = v;
                line.value = line.text.mid(v, e - v);
                line.kind = LineKind::Directive;
            }
        }
        if (!directive) {
            // Verbatim is asked first, so an empty line or one beginning with "#" inside a tab
            // remains part of the tab.
            if (isVerbatim(openKind)) {
                line.kind = LineKind::Verbatim;
            } else if (trimmed.isEmpty()) {
                line.kind = LineKind::Blank;
            } else if (trimmed.startsWith(QLatin1Char('#'))) {
                line.kind = LineKind::Comment;
            } else if (openKind == QStringLiteral("grid")) {
                line.kind = LineKind::Grid;
                scanGridChords(line);
            } else {
                line.kind = LineKind::Lyrics;
                if (!scanBracketChords(line))
                    m_problems.push_back({number, QStringLiteral("Line %1: a chord without its closing bracket.").arg(number)});
            }
            continue;
        }
        // It keeps its name and value but opens or closes no section and defines no chord.
        if (!line.selector.isEmpty() && line.selector != QStringLiteral("guitar"))
            continue; // meant for another instrument
        if (line.name.startsWith(kStart)) {
            if (open >= 0) {
                Section &previous = m_sections[static_cast<std::size_t>(open)];
                m_problems.push_back({number, QStringLiteral("Line %1: {%2} starts before {%3} of line %4.")
                                                  .arg(number)
                                                  .arg(line.name, kEnd + previous.kind)
                                                  .arg(previous.firstLine + 1)});
                previous.lastLine = number - 2;
            }
            m_sections.push_back({line.name.mid(kStart.size()), sectionLabel(line.value), number - 1, number - 1});
            open = static_cast<int>(m_sections.size()) - 1;
            line.section = open;
        } else if (line.name.startsWith(kEnd)) {
            const QString kind = line.name.mid(kEnd.size());
            // An end of another kind is reported and leaves the open section open.
            if (open >= 0 && m_sections[static_cast<std::size_t>(open)].kind == kind) {
                m_sections[static_cast<std::size_t>(open)].lastLine = number - 1;
                open = -1;
            } else {
                m_problems.push_back(
                    {number, QStringLiteral("Line %1: {%2%3} ends no {%4%3}.").arg(number).arg(kEnd, kind, kStart)});
            }
        } else if (line.name == QStringLiteral("define")) {
            QString why;
            if (std::optional<ChordDefine> define = parseDefine(line.value, &why)) {
                // Counted from 1, as in problems; the lines of a Section count from 0.
                define->line = number;
                m_defines.push_back(*define);
            } else {
                m_problems.push_back(
                    {number, QStringLiteral("Line %1: the chord definition is not read: %2.").arg(number).arg(why)});
            }
        }
    }
    // The section runs to the end of the song. The problem names the line where it starts but
    // comes last in the list, so problems are not strictly in line order.
    if (open >= 0) {
        Section &section = m_sections[static_cast<std::size_t>(open)];
        section.lastLine = static_cast<int>(m_lines.size()) - 1;
        m_problems.push_back({section.firstLine + 1, QStringLiteral("Line %1: {%2%3} is not ended.")
                                                         .arg(section.firstLine + 1)
                                                         .arg(kStart, section.kind)});
    }
}

QByteArray Song::write() const {
    QString all;
    // Nothing is added between lines, so mixed endings and a last line without one come out as
    // they were read.
    for (const Line &line : m_lines) {
        all += line.text;
        all += line.ending;
    }
    QByteArray bytes = all.toUtf8();
    if (m_encoding == Encoding::Utf8WithBom)
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

// name must be the long form in lower case, as parse() stores it. The first match decides even
// when its value is empty.
QString Song::metadata(const QString &name) const {
    for (const Line &line : m_lines) {
        if (line.kind != LineKind::Directive || (!line.selector.isEmpty() && line.selector != QStringLiteral("guitar")))
            continue;
        if (line.name == name)
            return line.value;
        if (line.name == QStringLiteral("meta")) {
            // The first space parts the name from the value, which may hold more spaces.
            const qsizetype space = line.value.indexOf(QLatin1Char(' '));
            if (space > 0 && line.value.left(space).toLower() == name)
                return line.value.mid(space + 1).trimmed();
        }
    }
    return {};
}

int Song::capo() const {
    bool ok = false;
    // The whole value must be a number: "3" gives 3, while "3rd" or no capo at all fails toInt()
    // and gives 0.
    const int capo = metadata(QStringLiteral("capo")).toInt(&ok);
    return ok && capo >= 1 && capo <= 12 ? capo : 0;
}

std::vector<QString> Song::chordsInOrder() const {
    std::vector<QString> order;
    for (const Line &line : m_lines) {
        for (const ChordMark &mark : line.chords) {
            // Names are compared as spelled, so "Bb" and "A#" are two entries.
            if (std::find(order.begin(), order.end(), mark.name) == order.end())
                order.push_back(mark.name);
        }
    }
    return order;
}

// The pointer leads into m_defines and holds only until renameChords() parses again or the song
// goes away.
const ChordDefine *Song::defineOf(const QString &name) const {
    for (auto it = m_defines.rbegin(); it != m_defines.rend(); ++it) {
        if (it->name == name)
            return &*it;
    }
    return nullptr;
}

void Song::renameChords(const std::function<QString(const QString &)> &rename, const std::optional<QString> &key) {
    for (Line &line : m_lines) {
        if (key && line.kind == LineKind::Directive && line.name == QStringLiteral("key") && line.valueStart >= 0) {
            // The replacement needs the length of the old value, so line.value changes only
            // afterwards.
            line.text.replace(line.valueStart, line.value.size(), *key);
            line.value = *key;
        }
        // Right to left, so the earlier marks keep their places.
        for (auto it = line.chords.rbegin(); it != line.chords.rend(); ++it) {
            // In "[C]la [G]", turning C into Db first would push G from 7 to 8 and its mark would
            // miss it. rename is asked again for each repeat of a chord, so it should give the
            // same answer each time.
            const QString renamed = rename(it->name);
            if (renamed != it->name)
                line.text.replace(it->start, it->length, renamed);
        }
    }
    // The marks and values still describe the old text, so everything is read anew.
    parse();
}

} // namespace chordpro
