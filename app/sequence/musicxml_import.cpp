/*
 * Turns score bytes into chords in two passes. ScoreReader first streams the XML into plain
 * ParsedHarmony records and a list of measure lengths, because a chord's share of its measure is
 * known only once the whole part has been read. chordOf then resolves each record to a chord type
 * and a fingering, adding a notice for what it drops. The two passes are joined by the measure
 * index, which counts from 1 and is 0 for a symbol ahead of the first measure. Results are built
 * in locals and moved to the caller only on success.
 */
#include "sequence/musicxml_import.h"

#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <optional>

#include "data/chord.h"
#include "data/quor_doc.h"
#include "fingering_source.h"
#include "notes.h"
#include "sequence/musicxml_export.h"
#include "sequence/musicxml_kinds.h"
#include "sequence/mxl_container.h"
#include "settings/current_chord_store.h"

namespace {

// Also the line between played and muted: sameFrets takes a stored fret above this as a muted
// string.
constexpr int kHighestFret = 24;
// A diagram of a chord shifted up an octave reaches this far.
constexpr int kHighestShiftedFret = kHighestFret + 12;

// Strings count from the highest here, but the fret and finger arrays start at the lowest, so the
// array index is ZV_STRINGS - string: string 6 goes to index 0 and string 1 to index 5.
struct FrameNote {
    int string = 0; // 1 = the highest string
    int fret = 0;
    int finger = 0; // 0 none
};

struct ParsedHarmony {
    qint64 line = 0;
    QString measure;
    // Position of the measure in the part, from 1; 0 when no measure had begun. Used for lookups,
    // since the measure's printed number is free text.
    int measureIndex = 0;
    // Pitch class; empty when the symbol has no root or one that could not be read, and chordOf
    // then leaves the symbol out.
    std::optional<int> root;
    music::SpelledNote rootSpelling; // as the file writes it, for the notices
    std::optional<int> bass;
    QString kind;
    QString kindText;
    std::vector<HarmonyDegree> degrees;
    bool hasFrame = false;
    // Stands when the diagram does not give its string count.
    int frameStrings = 6;
    std::vector<FrameNote> frameNotes;
};

// A stream reader over one score that keeps only what a sequence takes.
class ScoreReader {
public:
    explicit ScoreReader(const QByteArray &xml) : m_xml(xml) {}

    // Visits start elements at every depth, so an element is known by its name alone and
    // containers without a branch are simply entered. The helpers that read an element stop on its
    // end tag, which keeps this loop in step.
    FileResult read(MusicXmlSequence &out, std::vector<ParsedHarmony> &harmonies, std::vector<int> &measureSteps) {
        bool inFirstPart = false;
        bool partSeen = false;
        // 32 steps, a 4/4 measure, until the part gives a time signature.
        int steps = 4 * kStepsPerBeat;
        while (!m_xml.atEnd()) {
            if (m_xml.readNext() != QXmlStreamReader::StartElement) {
                if (m_xml.isEndElement() && m_xml.name() == QLatin1String("part") && inFirstPart)
                    inFirstPart = false;
                continue;
            }
            const auto name = m_xml.name();
            if (name == QLatin1String("score-timewise"))
                return fail(QStringLiteral("the score is written measure by measure (timewise); Quor reads "
                                           "partwise scores"));
            // A work title replaces whatever is there, while a movement title only fills an empty
            // one, so the work title wins in either order.
            if (name == QLatin1String("work-title") || (name == QLatin1String("movement-title") && out.title.isEmpty())) {
                out.title = readText();
            } else if (name == QLatin1String("creator") &&
                       m_xml.attributes().value(QLatin1String("type")) == QLatin1String("composer")) {
                out.author = readText();
            } else if (name == QLatin1String("credit-type")) {
                // Remembered for the next credit-words element, which has no type of its own.
                m_creditType = readText();
            } else if (name == QLatin1String("credit-words")) {
                const QString words = readText();
                if (m_creditType == QLatin1String("subtitle") && out.subtitle.isEmpty())
                    out.subtitle = words;
                // Used up by these words, so that later ones without a type are not taken for a
                // subtitle too.
                m_creditType.clear();
            } else if (name == QLatin1String("part")) {
                // Has to be set before partSeen changes: only the first part finds it false, and
                // every later part is passed over.
                inFirstPart = !partSeen;
                partSeen = true;
            } else if (!inFirstPart) {
                // Titles, composer and credits above are taken anywhere in the score; the branches
                // below apply to the first part only.
                continue;
            } else if (name == QLatin1String("measure")) {
                m_measure = m_xml.attributes().value(QLatin1String("number")).toString();
                // A measure starts with the length in force. Pushing and counting together keeps
                // measureSteps.size() equal to m_measureIndex, which readMusicXml relies on when
                // it looks up index - 1.
                measureSteps.push_back(steps);
                ++m_measureIndex;
            } else if (name == QLatin1String("time")) {
                // A time signature comes inside its measure, after the length was pushed, so the
                // entry is rewritten as well as carried on to later measures.
                steps = readTime(steps);
                if (!measureSteps.empty())
                    measureSteps.back() = steps;
            } else if (name == QLatin1String("sound") && out.speed == 0) {
                // The speed stays 0 past a sound element without a usable tempo, so the search
                // goes on until one sets it; later tempo changes are ignored.
                bool ok = false;
                const double tempo = m_xml.attributes().value(QLatin1String("tempo")).toDouble(&ok);
                if (ok && tempo > 0) {
                    out.speed = speedOfTempo(tempo);
                }
            } else if (name == QLatin1String("harmony")) {
                // Checked before parsing, so exactly kMaxImportedChords symbols are accepted and
                // the next one ends the read.
                if (static_cast<int>(harmonies.size()) >= kMaxImportedChords)
                    return fail(QStringLiteral("the score has more than %1 chord symbols").arg(kMaxImportedChords));
                ParsedHarmony h;
                if (FileResult read = readHarmony(h); !read)
                    return read;
                harmonies.push_back(std::move(h));
            }
        }
        // A parse error also ends the loop through atEnd(), so it must be told apart from the real
        // end of the score.
        if (m_xml.hasError())
            return fail(m_xml.errorString());
        if (!partSeen)
            return fail(QStringLiteral("it is not a MusicXML score: it has no part"));
        return FileResult::success();
    }

private:
    // The line is where the reader stands now. Checks that run after an element was consumed save
    // its line beforehand and build their message themselves.
    FileResult fail(const QString &why) const {
        return FileResult::failure(QStringLiteral("line %1: %2").arg(m_xml.lineNumber()).arg(why));
    }

    // Child elements are skipped because the default behaviour would raise a parse error on them.
    // The reader is left on the element's end tag.
    QString readText() { return m_xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed(); }

    std::optional<int> readInt() {
        bool ok = false;
        const QString text = readText();
        const int v = text.toInt(&ok);
        if (ok)
            return v;
        // Rounds halves away from zero: "0.5" gives 1 and "-0.5" gives -1. The bound keeps the
        // conversion to int in range.
        const double d = text.toDouble(&ok); // alterations may be decimals
        if (ok && std::isfinite(d) && std::abs(d) < 1000)
            return static_cast<int>(std::lround(d));
        return std::nullopt;
    }

    // steps is the length in force, returned unchanged when the signature can't be used, for
    // example with beats written as "3+2", which is not a number.
    int readTime(int steps) {
        std::optional<int> beats;
        std::optional<int> beatType;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("beats"))
                beats = readInt();
            else if (m_xml.name() == QLatin1String("beat-type"))
                beatType = readInt();
            else
                m_xml.skipCurrentElement();
        }
        // The range test on beatType comes before the remainder, so there is no division by zero.
        // Only 1, 2, 4, 8, 16 and 32 divide 32.
        if (!beats || !beatType || *beats < 1 || *beats > 64 || *beatType < 1 || *beatType > 32 ||
            32 % *beatType != 0)
            return steps;
        // A whole note is 32 steps: 3/4 gives 3 * 8 = 24, and 6/8 gives 6 * 4 = 24.
        return std::clamp(*beats * (32 / *beatType), kMinPatternLength, kMaxPatternLength);
    }

    // A note's step and alteration (root-step and root-alter, bass-step and
    // bass-alter) as spelled.
    std::optional<music::SpelledNote> readNote(const QString &stepName, const QString &alterName) {
        QString step;
        int alter = 0;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == stepName)
                step = readText();
            else if (m_xml.name() == alterName)
                alter = readInt().value_or(0);
            else
                m_xml.skipCurrentElement();
        }
        // Tested only after the loop has consumed the whole element, so the caller can go on with
        // the next sibling even when the note is refused.
        if (step.size() != 1)
            return std::nullopt;
        const std::optional<music::ReadNote> letter = music::readNoteName(std::string(1, step.at(0).toUpper().toLatin1()));
        if (!letter)
            return std::nullopt;
        // A missing or unreadable alteration counts as 0, and an extreme one is held to an octave.
        return music::SpelledNote{letter->letter, std::clamp(alter, -12, 12)};
    }

    // Each branch consumes its child up to the end tag, so the loop sees only direct children of
    // the harmony. A repeated root, bass or kind replaces the earlier one, while degrees and
    // diagram notes accumulate.
    FileResult readHarmony(ParsedHarmony &h) {
        h.line = m_xml.lineNumber();
        h.measure = m_measure;
        h.measureIndex = m_measureIndex;
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            if (name == QLatin1String("root")) {
                if (const auto root = readNote(QStringLiteral("root-step"), QStringLiteral("root-alter"))) {
                    h.root = root->pitchClass();
                    h.rootSpelling = *root;
                }
            } else if (name == QLatin1String("bass")) {
                if (const auto bass = readNote(QStringLiteral("bass-step"), QStringLiteral("bass-alter")))
                    h.bass = bass->pitchClass();
            } else if (name == QLatin1String("kind")) {
                // Must be read before readText(), which moves the reader off the start tag and its
                // attributes.
                h.kindText = m_xml.attributes().value(QLatin1String("text")).toString();
                h.kind = readText();
            } else if (name == QLatin1String("degree")) {
                if (h.degrees.size() >= 24)
                    return fail(QStringLiteral("a chord symbol has more than 24 degrees"));
                readDegree(h);
            } else if (name == QLatin1String("frame")) {
                if (FileResult read = readFrame(h); !read)
                    return read;
            } else {
                m_xml.skipCurrentElement();
            }
        }
        // readNextStartElement() returns false both at the end tag and on broken XML, so the error
        // has to be asked for. This also catches one met inside readDegree or readFrame.
        return m_xml.hasError() ? fail(m_xml.errorString()) : FileResult::success();
    }

    void readDegree(ParsedHarmony &h) {
        HarmonyDegree d;
        QString type;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("degree-value"))
                d.value = readInt().value_or(0);
            else if (m_xml.name() == QLatin1String("degree-alter"))
                d.alter = readInt().value_or(0);
            else if (m_xml.name() == QLatin1String("degree-type"))
                type = readText();
            else
                m_xml.skipCurrentElement();
        }
        // A missing or unknown type counts as "add". The views point at string literals, so they
        // stay valid after the local type string is gone.
        d.type = type == QLatin1String("alter")      ? std::string_view("alter")
                 : type == QLatin1String("subtract") ? std::string_view("subtract")
                                                     : std::string_view("add");
        h.degrees.push_back(d);
    }

    FileResult readFrame(ParsedHarmony &h) {
        // Set before the contents are read, so even a diagram that proves unusable is known to
        // chordOf, which then reports it.
        h.hasFrame = true;
        const qint64 line = m_xml.lineNumber();
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            if (name == QLatin1String("frame-strings")) {
                const auto strings = readInt();
                if (!strings || *strings < 1 || *strings > 24)
                    return FileResult::failure(
                        QStringLiteral("line %1: the chord diagram has %2 strings").arg(line).arg(strings.value_or(0)));
                h.frameStrings = *strings;
            } else if (name == QLatin1String("frame-note")) {
                FrameNote note;
                const qint64 noteLine = m_xml.lineNumber();
                bool hasString = false;
                bool hasFret = false;
                while (m_xml.readNextStartElement()) {
                    if (m_xml.name() == QLatin1String("string")) {
                        note.string = readInt().value_or(0);
                        hasString = true;
                    } else if (m_xml.name() == QLatin1String("fret")) {
                        // An unreadable fret becomes -1 and an unreadable string 0; both fail the
                        // range checks below. The has flags tell only whether the element was
                        // there.
                        note.fret = readInt().value_or(-1);
                        hasFret = true;
                    } else if (m_xml.name() == QLatin1String("fingering")) {
                        const int finger = readInt().value_or(0);
                        // Anything but fingers 1 to 4, a letter for the thumb included, is kept as
                        // no finger.
                        note.finger = finger >= 1 && finger <= 4 ? finger : 0;
                    } else {
                        m_xml.skipCurrentElement();
                    }
                }
                if (!hasString || !hasFret)
                    return FileResult::failure(
                        QStringLiteral("line %1: a string of the chord diagram lacks its string or fret").arg(noteLine));
                // Compares with the string count read so far. For a six-string diagram this bound
                // keeps ZV_STRINGS - string inside the arrays.
                if (note.string < 1 || note.string > h.frameStrings)
                    return FileResult::failure(QStringLiteral("line %1: the chord diagram has no string %2 (it has %3)")
                                                   .arg(noteLine)
                                                   .arg(note.string)
                                                   .arg(h.frameStrings));
                if (note.fret < 0 || note.fret > kHighestShiftedFret)
                    return FileResult::failure(
                        QStringLiteral("line %1: the chord diagram has fret %2; a diagram has 0..%3")
                            .arg(noteLine)
                            .arg(note.fret)
                            .arg(kHighestShiftedFret));
                // Repeated notes on one string are allowed, so the count needs a bound of its own.
                if (h.frameNotes.size() >= 24)
                    return FileResult::failure(
                        QStringLiteral("line %1: the chord diagram has more notes than strings").arg(noteLine));
                h.frameNotes.push_back(note);
            } else {
                m_xml.skipCurrentElement();
            }
        }
        return FileResult::success();
    }

    QXmlStreamReader m_xml;
    // The measure's number as the score prints it, used in notices.
    QString m_measure;
    int m_measureIndex = 0;
    QString m_creditType;
};

// A diagram's frets, low string first; -1 for a string it leaves out.
using FrameFrets = std::array<int, ZV_STRINGS>;

// True when both mute the same strings and each sounding fret of a, raised by shift, equals the
// diagram's. With shift 12, a stored fret 3 matches a drawn fret 15.
bool sameFrets(const ChordPosition &a, const FrameFrets &frame, int shift) {
    for (int s = 0; s < ZV_STRINGS; ++s) {
        const bool muted = a.frets[s] > kHighestFret;
        if (muted != (frame[s] < 0) || (!muted && a.frets[s] + shift != frame[s]))
            return false;
    }
    return true;
}

// The diagram's frets, when it is one for six strings.
std::optional<FrameFrets> frameFrets(const ParsedHarmony &h) {
    if (!h.hasFrame || h.frameStrings != ZV_STRINGS || h.frameNotes.empty())
        return std::nullopt;
    FrameFrets frets;
    // A string without a note in the diagram is muted, which differs from fret 0, an open string.
    frets.fill(-1);
    // When two notes name the same string, the later one stands.
    for (const FrameNote &n : h.frameNotes)
        frets[static_cast<std::size_t>(ZV_STRINGS - n.string)] = n.fret;
    return frets;
}

// The diagram as a fingering of its own, when its frets lie on the neck.
std::optional<ChordPosition> frameFingering(const ParsedHarmony &h, const FrameFrets &frets) {
    ChordPosition p{};
    std::fill(std::begin(p.fingers), std::end(p.fingers), static_cast<std::uint8_t>(ZV_NO_FINGER));
    for (int s = 0; s < ZV_STRINGS; ++s) {
        // A single string at frets 25 to 36 rejects the whole diagram. Such frets pass the reader
        // only so that a shape shifted up an octave can still be matched.
        if (frets[s] > kHighestFret)
            return std::nullopt;
        p.frets[s] = static_cast<std::uint8_t>(frets[s] < 0 ? ZV_MUTED : frets[s]);
    }
    for (const FrameNote &n : h.frameNotes) {
        // An open string keeps the no-finger mark, whatever the score says.
        if (n.finger > 0 && n.fret > 0)
            p.fingers[ZV_STRINGS - n.string] = static_cast<std::uint8_t>(n.finger);
    }
    p.valid = 1;
    return p;
}

QString typeNameAt(int index) {
    char name[40] = {};
    GetTypeName(index, name);
    return QString::fromLatin1(name);
}

// Prefers the text the score displays over the kind's formal name. The accidental is held to a
// double sharp or flat for display only; the pitch used for the chord is not affected.
QString symbolText(const ParsedHarmony &h) {
    QString text = h.kindText.isEmpty() ? h.kind : h.kindText;
    if (h.root)
        text = QString::fromStdString(
                   music::SpelledNote{h.rootSpelling.letter, std::clamp(h.rootSpelling.accidental, -2, 2)}.text()) +
               QLatin1Char(' ') + text;
    return text.trimmed();
}

// The chord of one symbol, with what it lost in notices; none for a symbol
// without a type (in notices too) or for "none" (no chord is played there).
std::unique_ptr<CChord> chordOf(const ParsedHarmony &h, const voicing::Tuning &tuning, int capo, QStringList &notices) {
    const QString where = QStringLiteral("Measure %1").arg(h.measure.isEmpty() ? QString::number(h.measureIndex) : h.measure);
    // Tested before the root, so that a deliberate "no chord" does not raise a notice about a
    // missing root.
    if (h.kind == QLatin1String("none"))
        return nullptr;
    if (!h.root) {
        notices.append(QStringLiteral("%1: a chord symbol without a root was left out.").arg(where));
        return nullptr;
    }
    const QByteArray kind = h.kind.toLatin1();
    const std::optional<unsigned> intervals = harmonyIntervals(std::string_view(kind.constData(), kind.size()), h.degrees);
    if (!intervals) {
        notices.append(QStringLiteral("%1: \"%2\" has no chord type in Quor and was left out.").arg(where, symbolText(h)));
        return nullptr;
    }
    // Semitones from the root up to the bass, 0 to 11: root 9 and bass 4 give -5, which wraps to
    // 7. The added 12 is needed because % keeps the sign. A bass equal to the root gives 0, the
    // same as no bass.
    const int bass = h.bass ? ((*h.bass - *h.root) % 12 + 12) % 12 : 0;
    std::vector<int> types = typesWithIntervals(*intervals, bass);
    // Tries again without the bass. The notice is given only if that helps; otherwise the symbol
    // is dropped below with one notice instead of two.
    if (types.empty() && bass != 0) {
        types = typesWithIntervals(*intervals, 0);
        if (!types.empty())
            notices.append(QStringLiteral("%1: the bass note of \"%2\" was left out.").arg(where, symbolText(h)));
    }
    if (types.empty()) {
        notices.append(QStringLiteral("%1: \"%2\" has no chord type in Quor and was left out.").arg(where, symbolText(h)));
        return nullptr;
    }
    const std::optional<FrameFrets> frame = frameFrets(h);
    auto chord = std::make_unique<CChord>();
    chord->pattern = firstRunStrumGrid();
    // A default that readMusicXml replaces for a symbol inside a measure.
    chord->patternLength = 4 * kStepsPerBeat;
    chord->rootName = CurrentChordStore::rootNames().at(*h.root);
    // The first type whose fingerings hold the diagram; else the first type.
    int chosen = types.front();
    std::optional<std::pair<int, int>> found; // position, octave shift
    ChordVoicing chosenBlock{};
    for (const int type : types) {
        ChordVoicing block{};
        voicing::fingeringsFor(*h.root, typeNameAt(type).toLatin1().constData(), tuning, capo, &block);
        // Keeps the first type's fingerings for the case where no type matches the diagram.
        if (type == chosen)
            chosenBlock = block;
        // Without a usable diagram there is nothing to compare, so the first type is final.
        if (!frame)
            break;
        // The unshifted frets are tried over all positions first, so an exact match wins over an
        // octave shift. The shift is accepted only for positions marked moveable.
        for (int shift : {0, 12}) {
            for (int i = 0; i < GetAvailablePositions(&block) && !found; ++i) {
                const ChordPosition &p = block.positions[i];
                if (sameFrets(p, *frame, shift) && (shift == 0 || p.moveable != 0))
                    found = std::pair{i, shift};
            }
        }
        if (found) {
            chosen = type;
            chosenBlock = block;
            break;
        }
    }
    chord->typeName = typeNameAt(chosen);
    chord->voicing = chosenBlock;
    if (found) {
        chord->position = found->first;
        chord->octaveShift = found->second != 0 ? 1 : 0;
    } else if (const auto own = frame ? frameFingering(h, *frame) : std::nullopt) {
        // A fingering the type's block lacks: kept as one more position (the
        // last one when all eight are taken).
        const int count = GetAvailablePositions(&chosenBlock);
        // With 3 positions the new one goes to index 3; with all 8 taken it replaces index 7. No
        // match was found on this path, so the block is still the first type's.
        const int at = std::min(count, ZV_POSITIONS - 1);
        chord->voicing.positions[at] = *own;
        chord->position = at;
    } else if (h.hasFrame) {
        // Reached with frets only when frameFingering refused them for lying too high; without
        // frets the diagram itself could not be used. The chord keeps its initial position.
        notices.append(QStringLiteral("%1: the diagram of \"%2\" %3; the first fingering is used.")
                           .arg(where, symbolText(h),
                                frame ? QStringLiteral("lies past the 24th fret") : QStringLiteral("is not one for six strings")));
    }
    return chord;
}

} // namespace

FileResult readMusicXml(const QByteArray &data, MusicXmlSequence &sequence, const voicing::Tuning &tuning, int capo) {
    QByteArray unpacked;
    // Points at the caller's bytes or at unpacked, which avoids a copy; unpacked must therefore
    // outlive the parsing.
    const QByteArray *xml = &data;
    if (looksLikeZip(data)) {
        if (FileResult read = readMxlScore(data, unpacked); !read)
            return read;
        xml = &unpacked;
    }
    // Checked after unpacking, so the limit holds for the XML itself and not just for the archive.
    if (xml->size() > kMaxMusicXmlBytes)
        return FileResult::failure(QStringLiteral("The score is too large: at most %1 bytes are read.").arg(kMaxMusicXmlBytes));
    MusicXmlSequence read;
    std::vector<ParsedHarmony> harmonies;
    std::vector<int> measureSteps;
    if (FileResult parsed = ScoreReader(*xml).read(read, harmonies, measureSteps); !parsed)
        return parsed;
    // A measure's length is shared by the chord symbols in it.
    std::vector<int> perMeasure(measureSteps.size() + 1, 0);
    // Slot 0 collects symbols ahead of the first measure, hence the extra element. Symbols that
    // chordOf later leaves out are counted too, so the others keep their own share instead of
    // stretching over the gap.
    for (const ParsedHarmony &h : harmonies)
        ++perMeasure[static_cast<std::size_t>(h.measureIndex)];
    for (const ParsedHarmony &h : harmonies) {
        std::unique_ptr<CChord> chord = chordOf(h, tuning, capo, read.notices);
        if (!chord)
            continue;
        if (h.measureIndex >= 1) {
            const int steps = measureSteps[static_cast<std::size_t>(h.measureIndex - 1)];
            // Whole-number division: in a 32-step measure two symbols get 16 steps each and three
            // get 10, with the remaining 2 dropped. The clamp keeps the shortest share a legal
            // pattern length.
            chord->patternLength = std::clamp(steps / std::max(1, perMeasure[static_cast<std::size_t>(h.measureIndex)]),
                                              kMinPatternLength, kMaxPatternLength);
        }
        read.chords.push_back(std::move(chord));
    }
    // The notices join the message because the caller's sequence is not filled on failure. A score
    // with nothing but "none" symbols has no notices and gets the shorter text.
    if (read.chords.empty())
        return FileResult::failure(read.notices.isEmpty()
                                       ? QStringLiteral("The score has no chord symbols.")
                                       : QStringLiteral("The score has no chord symbols Quor can take:\n%1")
                                             .arg(read.notices.join(QLatin1Char('\n'))));
    // The first write to the caller's sequence; every failure above returns with it untouched.
    sequence = std::move(read);
    return FileResult::success();
}

// Looks at the last suffix only, in either case. The name does not decide how the data is read:
// readMusicXml recognises an archive by its content.
bool isMusicXmlName(const QString &path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("musicxml") || suffix == QLatin1String("xml") || suffix == QLatin1String("mxl");
}

FileResult importMusicXmlFile(const QString &path, CQuorDoc &doc, QStringList &notices, const voicing::Tuning &tuning,
                              int capo) {
    QByteArray data;
    const auto failed = [&path](const QString &why) {
        return FileResult::failure(QStringLiteral("Can not open %1: %2").arg(path, why));
    };
    // Limits the bytes read from disk; readMusicXml applies the same limit again to the unpacked
    // score.
    if (FileResult read = readFileBytes(path, data, kMaxMusicXmlBytes); !read)
        return failed(read.message);
    MusicXmlSequence sequence;
    if (FileResult read = readMusicXml(data, sequence, tuning, capo); !read)
        return failed(read.message);
    // Both steps that can fail are done, so the document changes only from here on.
    doc.chords = std::move(sequence.chords);
    // Drops only the last suffix: "my.song.mxl" gives the title "my.song".
    doc.title = sequence.title.isEmpty() ? QFileInfo(path).completeBaseName() : sequence.title;
    doc.subtitle = sequence.subtitle;
    doc.author = sequence.author;
    // Without a tempo in the score the document keeps the speed it already has.
    if (sequence.speed > 0)
        doc.settings.speed = sequence.speed;
    doc.selected = doc.chords.empty() ? -1 : 0;
    notices = sequence.notices;
    return FileResult::success();
}
