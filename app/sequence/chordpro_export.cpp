/*
 * Writes a sequence as ChordPro text: first the directives about the song, then one define per
 * distinct fingering, then the chords in brackets. The chords are walked once to settle names and
 * defines before either is written, because a name depends on the fingerings met earlier under the
 * same symbol. Both the in-memory and the file export go through writeSequenceChordPro(), which
 * stops writing at the first failed line and reports it.
 */
#include "sequence/chordpro_export.h"

#include <QBuffer>
#include <QStringList>

#include <algorithm>
#include <map>
#include <vector>

#include "chord_symbol.h"
#include "data/quor_doc.h"
#include "notes.h"

namespace {

constexpr int kChordsPerLine = 4;

QString symbolOf(const CChord &chord) {
    return chordSymbolOf(chord);
}

// "{define: C base-fret 1 frets x 3 2 0 1 0 fingers 0 3 2 0 1 0}"; frets
// above the fourth count from the lowest pressed fret.
QString defineOf(const QString &name, const ChordPosition &p) {
    int lowest = 99;
    int highest = 0;
    for (std::uint8_t f : p.frets) {
        if (f >= 1 && f <= 24) {
            lowest = std::min<int>(lowest, f);
            highest = std::max<int>(highest, f);
        }
    }
    // Shapes that stay within the first four frets keep base 1 and their frets unchanged. For x 3
    // 5 5 4 3 the highest is 5, so the base is 3 and the frets become x 1 3 3 2 1. The start value
    // 99 never becomes the base, since a highest above 4 means a pressed fret was found.
    const int base = highest > 4 ? lowest : 1;
    QStringList frets;
    QStringList fingers;
    bool anyFinger = false;
    for (std::size_t s = 0; s < 6; ++s) {
        const int f = p.frets[s];
        // Values above 24 count as strings not played. An open string stays 0 whatever the base
        // is.
        frets << (f > 24 ? QStringLiteral("x") : QString::number(f == 0 ? 0 : f - base + 1));
        const int finger = p.fingers[s] >= 1 && p.fingers[s] <= 4 ? p.fingers[s] : 0;
        anyFinger = anyFinger || finger != 0;
        fingers << QString::number(finger);
    }
    QString text = QStringLiteral("{define: %1 base-fret %2 frets %3").arg(name).arg(base).arg(frets.join(QLatin1Char(' ')));
    // With no finger from 1 to 4 on any string, the fingers part is left out rather than written
    // as six zeros.
    if (anyFinger)
        text += QStringLiteral(" fingers ") + fingers.join(QLatin1Char(' '));
    return text + QLatin1Char('}');
}

// Fingers count as well as frets, so the same frets held with other fingers get a name and a
// define of their own.
bool samePosition(const ChordPosition &a, const ChordPosition &b) {
    return std::equal(a.frets, a.frets + 6, b.frets) && std::equal(a.fingers, a.fingers + 6, b.fingers);
}

// Texts may hold anything; a line break or a brace would end the directive.
QString directiveValue(QString text) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('{'), QLatin1Char('(')).replace(QLatin1Char('}'), QLatin1Char(')'));
    return text.trimmed();
}

} // namespace

// A root name that is not recognised falls back to the stored root and type names joined as they
// are.
QString chordSymbolOf(const CChord &chord) {
    const std::optional<int> root = music::pitchClassOfStoredName(chord.rootName.toStdString());
    if (!root)
        return chord.rootName + chord.typeName;
    return QString::fromStdString(music::chordSymbol(*root, chord.typeName.toStdString()));
}

bool writeSequenceChordPro(QIODevice &device, const CQuorDoc &doc, int capo) {
    const auto line = [&device](const QString &text) {
        // A short write counts as a failure; callers chain with "ok &&" so that nothing follows a
        // failed line.
        const QByteArray bytes = text.toUtf8() + '\n';
        return device.write(bytes) == bytes.size();
    };
    bool ok = line(QStringLiteral("{title: %1}").arg(directiveValue(doc.title)));
    // The new sequence's invitations to write a subtitle and a name are no song's.
    if (!doc.subtitle.trimmed().isEmpty() && doc.subtitle != kNewSequenceSubtitle)
        ok = ok && line(QStringLiteral("{subtitle: %1}").arg(directiveValue(doc.subtitle)));
    if (!doc.author.trimmed().isEmpty() && doc.author != kNewSequenceAuthor)
        ok = ok && line(QStringLiteral("{artist: %1}").arg(directiveValue(doc.author)));
    if (const std::optional<SequenceKey> &key = doc.extension.key) {
        // A key is written as its tonic chord: "Bb", "F#m".
        ok = ok && line(QStringLiteral("{key: %1}").arg(QString::fromStdString(
                       music::chordSymbol(key->tonic, key->minor ? "Minor (m)" : "Major"))));
    }
    ok = ok && line(QStringLiteral("{tempo: %1}").arg(qRound(doc.tempo())));
    if (capo > 0)
        ok = ok && line(QStringLiteral("{capo: %1}").arg(capo));
    // Each line of the comments becomes a directive of its own; lines of only white space are
    // dropped.
    for (const QString &comment : doc.comments.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!comment.trimmed().isEmpty())
            ok = ok && line(QStringLiteral("{comment: %1}").arg(directiveValue(comment)));
    }

    // One name per fingering: the symbol, and "~2", "~3" ... for another
    // fingering of the same symbol.
    std::vector<QString> names(doc.chords.size());
    std::map<QString, std::vector<ChordPosition>> seen;
    std::vector<QString> defines;
    for (std::size_t i = 0; i < doc.chords.size(); ++i) {
        const CChord &chord = *doc.chords[i];
        const QString symbol = symbolOf(chord);
        // The clamp keeps the index within the eight positions even when the stored number is out
        // of range.
        const ChordPosition &p = chord.voicing.positions[static_cast<std::size_t>(std::clamp(chord.position, 0, 7))];
        // Without a valid position there is no shape to define, so the chord gets its plain
        // symbol.
        if (p.valid == 0) {
            names[i] = symbol;
            continue;
        }
        std::vector<ChordPosition> &known = seen[symbol];
        const auto same = std::find_if(known.begin(), known.end(), [&](const ChordPosition &q) { return samePosition(p, q); });
        // For a new fingering this is the number already known, which is the place it will take.
        // Shapes A, B, A of the symbol C give the names C, C~2, C and two defines.
        const std::size_t index = static_cast<std::size_t>(same - known.begin());
        names[i] = index == 0 ? symbol : symbol + QStringLiteral("~%1").arg(index + 1);
        // Test the iterator before push_back, which may move the vector's contents and make it
        // invalid.
        if (same == known.end()) {
            known.push_back(p);
            defines.push_back(defineOf(names[i], p));
        }
    }
    ok = ok && line(QString());
    for (const QString &define : defines)
        ok = ok && line(define);
    ok = ok && line(QString());
    QString chords;
    for (std::size_t i = 0; i < names.size() && ok; ++i) {
        chords += QLatin1Char('[') + names[i] + QStringLiteral("]   ");
        // A line ends after four chords or at the last one: six chords give lines of four and two.
        // The index test also writes out a short last line.
        if ((i + 1) % kChordsPerLine == 0 || i + 1 == names.size()) {
            ok = line(chords.trimmed());
            chords.clear();
        }
    }
    return ok;
}

QByteArray sequenceChordPro(const CQuorDoc &doc, int capo) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writeSequenceChordPro(buffer, doc, capo);
    return buffer.data();
}

FileResult exportSequenceChordPro(const CQuorDoc &doc, int capo, const QString &outPath) {
    SafeFileWriter file(outPath);
    if (FileResult opened = file.open(); !opened)
        return opened;
    // On a failed write the file is cancelled instead of committed; otherwise the result of the
    // commit is returned, so a failure at that last step reaches the caller too.
    if (!writeSequenceChordPro(*file.device(), doc, capo)) {
        file.cancel();
        return FileResult::failure(QStringLiteral("Can not write ") + outPath);
    }
    return file.commit();
}
