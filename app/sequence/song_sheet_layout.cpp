/*
 * Turns a parsed song into a flat list of placed items, from the top of the page down.
 * layoutSongSheet() keeps one running y: the header comes first, then room for the diagrams, then
 * the song's lines in order, each moving y past what it shows. Lyrics are cut into pieces by
 * piecesOf() and wrapped at the right margin. Sizes come from the fonts passed in, so painting
 * must use the same ones. Chord items carry their line and chord index, which lets chordAt() lead
 * from a point back to the song.
 */
#include "sequence/song_sheet_layout.h"

#include <QFontMetricsF>
#include <QHash>
#include <QStringList>

#include <algorithm>

#include "sequence/chordpro_song.h"

namespace {

constexpr qreal kMargin = 16;
constexpr qreal kChordGap = 6;

// Pixel sizes are whole numbers, so the size is rounded: lyrics at 50 percent are 15 * 0.5 = 7.5,
// which gives 8. Qt takes no size below 1, hence the floor.
QFont sheetFont(qreal pixels, bool bold = false, bool italic = false, bool fixed = false) {
    QFont font;
    font.setFamilies(fixed ? QStringList{QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")}
                           : QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(std::max(1, qRound(pixels)));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

bool isComment(const QString &name) {
    return name == QStringLiteral("comment") || name == QStringLiteral("comment_italic") ||
           name == QStringLiteral("comment_box") || name == QStringLiteral("highlight");
}

// One piece of a lyrics line: the chord over its start (may be empty) and
// the text up to the next chord.
struct Piece {
    QString chord;
    int chordIndex = -1;
    QString text;
};

// A mark's start is the column of the name itself, so its bracket opens one before, and the text
// goes on after the closing one. In "Hel[G]lo" the mark starts at 4 with length 1: "Hel" becomes a
// piece without a chord, and "lo", from column 6, belongs to G. A line without chords gives one
// piece, so the result is never empty.
std::vector<Piece> piecesOf(const chordpro::Line &line) {
    std::vector<Piece> pieces;
    Piece first;
    qsizetype at = 0;
    for (std::size_t i = 0; i < line.chords.size(); ++i) {
        const chordpro::ChordMark &mark = line.chords[i];
        const qsizetype open = mark.start - 1;
        if (pieces.empty())
            first.text = line.text.mid(at, open - at);
        else
            pieces.back().text = line.text.mid(at, open - at);
        if (pieces.empty() && !first.text.isEmpty())
            pieces.push_back(first);
        pieces.push_back({mark.name, static_cast<int>(i), {}});
        at = mark.start + mark.length + 1;
    }
    if (pieces.empty()) {
        first.text = line.text;
        pieces.push_back(first);
    } else {
        pieces.back().text = line.text.mid(at);
    }
    // Annotations stay as text; the brackets of "[*...]" are not shown.
    for (Piece &p : pieces) {
        qsizetype a = p.text.indexOf(QStringLiteral("[*"));
        while (a >= 0) {
            const qsizetype b = p.text.indexOf(QLatin1Char(']'), a);
            if (b < 0)
                break;
            // The closing bracket goes first, as removing the opening two characters would shift
            // it. "[*softly]" becomes "softly"; an annotation without a closing bracket stays as
            // it is.
            p.text.remove(b, 1);
            p.text.remove(a, 2);
            a = p.text.indexOf(QStringLiteral("[*"), a);
        }
    }
    return pieces;
}

} // namespace

SongSheetFonts SongSheetFonts::atZoom(int percent) {
    const qreal z = std::clamp(percent, 50, 400) / 100.0;
    SongSheetFonts f;
    f.title = sheetFont(24 * z, true);
    f.subtitle = sheetFont(16 * z);
    f.lyrics = sheetFont(15 * z);
    f.chords = sheetFont(14 * z, true);
    f.comment = sheetFont(14 * z, false, true);
    f.label = sheetFont(13 * z, true);
    f.verbatim = sheetFont(14 * z, false, false, true);
    return f;
}

// Gives a pointer into items, good only while the layout lives and its items stay unchanged.
const SongSheetItem *SongSheetLayout::chordAt(QPointF point) const {
    for (const SongSheetItem &item : items) {
        if (item.kind == SongSheetItem::Kind::Chord && item.box.contains(point))
            return &item;
    }
    return nullptr;
}

SongSheetLayout layoutSongSheet(const chordpro::Song &song, const SongSheetFonts &fonts, qreal width,
                                qreal diagramsHeight, const std::function<QString(const QString &)> &displayName,
                                const std::function<bool(const QString &)> &readable) {
    SongSheetLayout out;
    const qreal right = std::max(width - kMargin, kMargin + 40);
    qreal y = kMargin;
    // Metrics made once per font, and each chord name read once.
    const QFontMetricsF titleMetrics(fonts.title), subtitleMetrics(fonts.subtitle), commentMetrics(fonts.comment),
        labelMetrics(fonts.label), verbatimMetrics(fonts.verbatim);
    // Picks by the font's address, not its value: callers must pass a member of fonts itself. The
    // lyrics and chords fonts would get the verbatim metrics here, so they have metrics of their
    // own further down.
    const auto metricsOf = [&](const QFont &font) -> const QFontMetricsF & {
        if (&font == &fonts.title)
            return titleMetrics;
        if (&font == &fonts.subtitle)
            return subtitleMetrics;
        if (&font == &fonts.comment)
            return commentMetrics;
        if (&font == &fonts.label)
            return labelMetrics;
        return verbatimMetrics;
    };
    QHash<QString, std::pair<QString, bool>> names;
    // The reference points into the hash, so it is good only until the next new name goes in; use
    // it or copy it before the following call.
    const auto chordName = [&](const QString &name) -> const std::pair<QString, bool> & {
        auto it = names.find(name);
        if (it == names.end())
            it = names.insert(name, {displayName(name), readable(name)});
        return *it;
    };
    // Places one line at the current y and moves y below it, so the order of the calls is the
    // order on the page. These items are not wrapped and may run past the right margin.
    const auto text = [&](SongSheetItem::Kind kind, const QFont &font, const QString &s, qreal x, bool chorus = false) {
        const QFontMetricsF &m = metricsOf(font);
        out.items.push_back({kind, QRectF(x, y, m.horizontalAdvance(s), m.height()), s, -1, -1, false, chorus});
        y += m.height();
    };

    // The header: title, subtitles, then artist, key, capo, tempo and time on one line.
    for (const chordpro::Line &line : song.lines()) {
        if (line.kind != chordpro::LineKind::Directive || !line.selector.isEmpty())
            continue;
        if (line.name == QStringLiteral("title"))
            text(SongSheetItem::Kind::Title, fonts.title, line.value, kMargin);
        else if (line.name == QStringLiteral("subtitle"))
            text(SongSheetItem::Kind::Subtitle, fonts.subtitle, line.value, kMargin);
    }
    QStringList meta;
    // Fields without a value are left out: key G and capo 2 alone give "Key G  ·  Capo 2".
    const std::pair<const char *, const char *> fields[] = {
        {"artist", "%1"}, {"key", "Key %1"}, {"capo", "Capo %1"}, {"tempo", "%1 BPM"}, {"time", "%1"}};
    for (const auto &[name, format] : fields) {
        const QString value = song.metadata(QString::fromLatin1(name));
        if (!value.isEmpty())
            meta << QString::fromLatin1(format).arg(value);
    }
    if (!meta.isEmpty())
        text(SongSheetItem::Kind::Meta, fonts.subtitle, meta.join(QStringLiteral("  \u00b7  ")), kMargin);
    y += 8;
    out.diagramsTop = y;
    y += diagramsHeight;

    const QFontMetricsF lyric(fonts.lyrics);
    const QFontMetricsF chord(fonts.chords);
    const qreal space = lyric.horizontalAdvance(QLatin1Char(' '));
    // Songs repeat their words: each is measured once.
    QHash<QString, qreal> wordWidths;
    const auto widthOf = [&](const QString &word) {
        auto it = wordWidths.find(word);
        if (it == wordWidths.end())
            it = wordWidths.insert(word, lyric.horizontalAdvance(word));
        return *it;
    };
    int sectionShown = -1;
    for (std::size_t n = 0; n < song.lines().size(); ++n) {
        const chordpro::Line &line = song.lines()[n];
        const bool chorus = line.section >= 0 &&
                            song.sections()[static_cast<std::size_t>(line.section)].kind == QStringLiteral("chorus");
        // A label is due when a line belongs to another section than the last one seen; lines
        // outside sections do not reset that.
        if (line.section >= 0 && line.section != sectionShown) {
            sectionShown = line.section;
            const chordpro::Section &s = song.sections()[static_cast<std::size_t>(line.section)];
            if (!s.label.isEmpty() && s.kind != QStringLiteral("abc") && s.kind != QStringLiteral("ly") && s.kind != QStringLiteral("svg")) {
                y += 4;
                text(SongSheetItem::Kind::SectionLabel, fonts.label, s.label, kMargin, chorus);
            }
        }
        switch (line.kind) {
        case chordpro::LineKind::Blank:
            y += lyric.height() / 2;
            break;
        case chordpro::LineKind::Comment:
            break;
        case chordpro::LineKind::Directive:
            // A bare {chorus} shows the word "Chorus", one with a value shows the value, and both
            // are marked as chorus whichever section the line is in.
            if (isComment(line.name) && line.selector.isEmpty())
                text(SongSheetItem::Kind::Comment, fonts.comment, line.value, kMargin, chorus);
            else if (line.name == QStringLiteral("chorus") && line.selector.isEmpty())
                text(SongSheetItem::Kind::Comment, fonts.comment,
                     line.value.isEmpty() ? QStringLiteral("Chorus") : line.value, kMargin, true);
            break;
        case chordpro::LineKind::Verbatim:
        case chordpro::LineKind::Grid:
            // A verbatim line outside a section is shown too. Hidden ones leave the switch before
            // text(), so they take up no height.
            if (line.kind == chordpro::LineKind::Verbatim) {
                const chordpro::Section *s =
                    line.section >= 0 ? &song.sections()[static_cast<std::size_t>(line.section)] : nullptr;
                // Notation for other programs (abc, lilypond, svg) is not shown.
                if (s != nullptr && s->kind != QStringLiteral("tab") && s->kind != QStringLiteral("textblock"))
                    break;
                text(SongSheetItem::Kind::Verbatim, fonts.verbatim, line.text, kMargin);
                break;
            }
            {
                // A grid line: its text, with each chord's name as an item over it.
                const QFontMetricsF &m = verbatimMetrics;
                qreal x = kMargin;
                qsizetype at = 0;
                // Names in a grid stand without brackets: "| G . |" gives "| ", then G as a chord,
                // then " . |". Each part starts where the last one ends by its own font's width,
                // while the verbatim height serves for both kinds, so the row stays one line high.
                for (std::size_t i = 0; i < line.chords.size(); ++i) {
                    const chordpro::ChordMark &mark = line.chords[i];
                    const QString before = line.text.mid(at, mark.start - at);
                    out.items.push_back({SongSheetItem::Kind::Verbatim, QRectF(x, y, m.horizontalAdvance(before), m.height()),
                                         before, -1, -1, false, false});
                    x += m.horizontalAdvance(before);
                    const auto &[shown, known] = chordName(mark.name);
                    out.items.push_back({SongSheetItem::Kind::Chord, QRectF(x, y, chord.horizontalAdvance(shown), m.height()),
                                         shown, static_cast<int>(n), static_cast<int>(i), !known, false});
                    x += chord.horizontalAdvance(shown);
                    at = mark.start + mark.length;
                }
                const QString rest = line.text.mid(at);
                out.items.push_back({SongSheetItem::Kind::Verbatim, QRectF(x, y, m.horizontalAdvance(rest), m.height()),
                                     rest, -1, -1, false, false});
                y += m.height();
            }
            break;
        case chordpro::LineKind::Lyrics: {
            const std::vector<Piece> pieces = piecesOf(line);
            const bool hasChords = !line.chords.empty();
            // The rows of a wrapped line share this height: a line with chords keeps room above
            // its continued rows too, one without chords keeps none. y stays at the line's top
            // until the pieces are done; only rowTop moves.
            const qreal chordRow = hasChords ? chord.height() : 0;
            const qreal indent = chorus ? kMargin + 12 : kMargin;
            qreal x = indent;
            qreal rowTop = y;
            const auto newRow = [&] {
                rowTop += chordRow + lyric.height();
                x = indent;
            };
            for (const Piece &p : pieces) {
                const QString shown = p.chordIndex >= 0 ? chordName(p.chord).first : QString();
                const qreal chordWidth = p.chordIndex >= 0 ? chord.horizontalAdvance(shown) + kChordGap : 0;
                // The text breaks at its blanks when it does not fit.
                QStringList words = p.text.split(QLatin1Char(' '));
                // split() gives at least one part, even for an empty text, so there is a first to
                // take. Leading blanks come through as empty words and so are kept.
                QString first = words.takeFirst();
                qreal firstWidth = widthOf(first);
                // A piece moves down with its chord if the chord or the first word would cross the
                // margin: with right at 584, x at 570 and a first word of 20, 590 is too far. At
                // the start of a row it stays, since a new row would give no more space.
                if (x > indent && x + std::max(chordWidth, firstWidth) > right)
                    newRow();
                const qreal chordEnd = x + chordWidth;
                // Remembers the chord's row, as the text may wrap below it. On the same row the
                // next piece starts after the wider of the two: a chord of 26 with its gap over a
                // text of 10 moves x by 26. After a wrap only the end of the text counts.
                const qreal chordRowTop = rowTop;
                if (p.chordIndex >= 0)
                    out.items.push_back({SongSheetItem::Kind::Chord, QRectF(x, rowTop, chordWidth - kChordGap, chord.height()),
                                         shown, static_cast<int>(n), p.chordIndex, !chordName(p.chord).second, chorus});
                qreal textX = x;
                QString run = first;
                // Words are measured one by one: the run's width is their sum.
                qreal runWidth = firstWidth;
                for (const QString &word : words) {
                    const qreal wordWidth = space + widthOf(word);
                    // With textX 500, a run of 60, a blank of 4 and a word of 40, the sum is 604;
                    // if right is 584, the run is stored and the word starts the next row without
                    // its blank, 40 wide.
                    if (textX + runWidth + wordWidth > right && !run.isEmpty()) {
                        out.items.push_back({SongSheetItem::Kind::Lyrics,
                                             QRectF(textX, rowTop + chordRow, runWidth, lyric.height()), run, -1, -1,
                                             false, chorus});
                        newRow();
                        textX = x;
                        run = word;
                        runWidth = wordWidth - space;
                    } else {
                        run += QLatin1Char(' ') + word;
                        runWidth += wordWidth;
                    }
                }
                if (!run.isEmpty())
                    out.items.push_back({SongSheetItem::Kind::Lyrics, QRectF(textX, rowTop + chordRow, runWidth, lyric.height()),
                                         run, -1, -1, false, chorus});
                const qreal end = textX + runWidth;
                // The next chord never starts before this one ends.
                x = rowTop == chordRowTop ? std::max(end, chordEnd) : end;
            }
            y = rowTop + chordRow + lyric.height();
            break;
        }
        }
    }
    out.height = y + kMargin;
    return out;
}
