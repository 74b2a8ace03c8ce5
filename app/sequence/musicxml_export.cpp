/*
 * Streams a sequence to a device as a MusicXML 4.0 partwise score with a single guitar part and
 * one measure per chord. ScoreWriter writes the header, then for each chord the attributes that
 * changed, the chord symbol with its diagram, and either tied notes or a rest. The element order
 * is the one the format prescribes, so calls that write siblings cannot be swapped. measure()
 * computes the chord's spelling before the symbol and the notes, which share it through
 * m_spelling. The exports at the end wrap this in a SafeFileWriter, plain or as an .mxl archive,
 * and commit the file last.
 */
#include "sequence/musicxml_export.h"

#include <QFileInfo>
#include <QXmlStreamWriter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "chord_symbol.h"
#include "data/chord.h"
#include "data/quor_doc.h"
#include "fingering_source.h"
#include "notes.h"
#include "played_fingers.h"
#include "sequence/musicxml_kinds.h"
#include "sequence/mxl_container.h"
#include "sequence/transpose.h"
#include "settings/app_state.h"
#include "settings/sequence_defaults_store.h"

namespace {

// Four quarter notes, for measures that do not follow the pattern length. The piece table and
// timeSignature() both take a step as a 32nd note, so they rely on kStepsPerBeat being 8.
constexpr int kStepsPerMeasure = 4 * kStepsPerBeat;
// Fret 0..24 sounds; 199..210 is a muted string.
constexpr int kHighestFret = 24;

// The catalogue index of a stored type name, -1 for a name outside it.
int catalogueIndexOf(const QString &typeName) {
    const QByteArray name = typeName.toLatin1();
    for (int i = 0; i < GetKnownChordTypes(); ++i) {
        char entry[40] = {};
        GetTypeName(i, entry);
        // Case is ignored and the first match wins, so the order of the catalogue decides between
        // names that differ only in case.
        if (qstricmp(entry, name.constData()) == 0)
            return i;
    }
    return -1;
}

// The time signature of a measure of steps pattern steps: steps/32, reduced
// while the beat stays a quarter note or shorter.
std::pair<int, int> timeSignature(int steps) {
    // 32 steps go 32/32, 16/16, 8/8, 4/4. 24 steps end at 3/4, while 20 stop at 5/8 because 5
    // cannot be halved, and 7 stay 7/32. The value of the fraction never changes, so the measure
    // keeps its length.
    int beats = steps;
    int beatType = 32;
    while (beatType > 4 && beats % 2 == 0) {
        beats /= 2;
        beatType /= 2;
    }
    return {beats, beatType};
}

// The letter counts up from C as 0; the clamp keeps a letter out of range from indexing past the
// string.
QString stepOf(const music::SpelledNote &note) {
    return QString(QLatin1Char("CDEFGAB"[std::clamp(note.letter, 0, 6)]));
}

// The octave MusicXML gives a spelled note of a MIDI note: B#3 sounds as C4,
// Cb4 as B3.
int octaveOf(int midiNote, const music::SpelledNote &note) {
    // Removing the accidental first gives the natural note the letter stands for, and that note
    // decides the octave. B#3 is 60 - 1 = 59, and 59 / 12 - 1 = 3; Cb4 is 59 + 1 = 60, which gives
    // 4.
    return (midiNote - note.accidental) / 12 - 1;
}

// How a chord spells each of the twelve notes: its root as its key writes it,
// its tones by their degrees (the bass of F#/A#, the notes as played), the
// rest in its key's accidentals. A type outside the catalogue spells as the
// major key of its root.
std::array<music::SpelledNote, 12> chordSpelling(int root, const QString &typeName, bool known) {
    // name below is a view into these bytes, so the array has to stay alive and unchanged until
    // the last use of name.
    const QByteArray type = typeName.toLatin1();
    const std::string_view name(type.constData(), static_cast<std::size_t>(type.size()));
    std::array<music::SpelledNote, 12> notes{};
    if (known) {
        char formula[40] = {};
        GetAlchemy(type.constData(), formula);
        notes = music::spelledChordNotes(root, name, formula);
        // Set after the tones, so the root's own spelling replaces whatever the formula gave for
        // that note.
        notes[static_cast<std::size_t>(root)] = music::spelledRoot(root, name);
        return notes;
    }
    // Without a formula there are no degrees to spell by, so all twelve notes take the accidentals
    // of one key.
    const music::Accidentals key = music::keyAccidentals(root, false);
    for (int pc = 0; pc < 12; ++pc)
        notes[static_cast<std::size_t>(pc)] = music::spelled(pc, key);
    return notes;
}

// A played note's pieces: the note types whose lengths add up to steps,
// longest first, tied together.
struct NotePiece {
    // The length in steps, also written as the note's duration, since a step is one division.
    int steps;
    // The MusicXML name of the note type.
    const char *type;
};

// played() takes the first entry that fits, so the order must stay longest first, and the entry of
// one step must stay for its loop to end. There are no dotted types: 12 steps become a quarter
// tied to an eighth.
constexpr NotePiece kPieces[] = {{64, "breve"}, {32, "whole"}, {16, "half"}, {8, "quarter"},
                                 {4, "eighth"}, {2, "16th"},   {1, "32nd"}};

// A text without the characters XML 1.0 cannot hold (controls other than
// tab and line ends, lone surrogates, U+FFFE and U+FFFF), which a sequence's
// texts may carry from old files.
QString xmlText(const QString &text) {
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A valid surrogate pair is one character beyond U+FFFF and is kept whole. The index moves
        // past its second half here, so that half is not tested alone below.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            clean.append(c);
            clean.append(text.at(++i));
            continue;
        }
        const char16_t u = c.unicode();
        // Surrogates that reach this test have no partner, and the gap between 0xD800 and 0xDFFF
        // drops them.
        const bool allowed = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u < 0xD800) || (u > 0xDFFF && u < 0xFFFE);
        if (allowed)
            clean.append(c);
    }
    return clean;
}

// Writes one score from start to end. The XML goes to the device as it is produced, so nothing can
// be revised after its call.
class ScoreWriter {
public:
    // The device must already be open for writing. It and the options are not copied, so both must
    // outlive the writer.
    ScoreWriter(QIODevice &device, const MusicXmlOptions &options) : m_xml(&device), m_options(options) {
        m_xml.setAutoFormatting(true);
        m_xml.setAutoFormattingIndent(1);
    }

    bool write(const CQuorDoc &doc) {
        m_xml.writeStartDocument();
        m_xml.writeDTD(QStringLiteral("<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 "
                                      "Partwise//EN\" \"http://www.musicxml.org/dtds/partwise.dtd\">"));
        m_xml.writeStartElement(QStringLiteral("score-partwise"));
        m_xml.writeAttribute(QStringLiteral("version"), QStringLiteral("4.0"));
        header(doc);
        m_xml.writeStartElement(QStringLiteral("part"));
        m_xml.writeAttribute(QStringLiteral("id"), QStringLiteral("P1"));
        // No measure has this length, so the first chord always gets a time signature.
        int previousSteps = -1;
        int number = 1;
        for (const auto &chord : doc.chords) {
            const int steps = measureSteps(*chord);
            // The document goes only to the first measure, which then writes the clef, tuning and
            // tempo. A zero says the time signature still holds: lengths of 32, 32 and 24 steps
            // write one in measures 1 and 3.
            measure(*chord, number, number == 1 ? &doc : nullptr, steps != previousSteps ? steps : 0);
            previousSteps = steps;
            ++number;
        }
        // A part needs at least one measure to be valid, so a sequence without chords gets a
        // measure of rest.
        if (doc.chords.empty())
            emptyMeasure(doc);
        m_xml.writeEndElement(); // part
        m_xml.writeEndElement(); // score-partwise
        m_xml.writeEndDocument();
        // The stream writer remembers a failed write to its device, so one test at the end covers
        // all the calls above.
        return !m_xml.hasError();
    }

private:
    // A chord's measure in pattern steps, one division each.
    int measureSteps(const CChord &chord) const {
        // write() takes the time signature from this and measure() the note lengths, so the two
        // agree even when a stored pattern length is out of range and gets clamped.
        return m_options.measures == MusicXmlMeasures::PatternLength
                   ? std::clamp<int>(chord.patternLength, kMinPatternLength, kMaxPatternLength)
                   : kStepsPerMeasure;
    }

    // Texts from the document may hold characters that would make the XML malformed, hence
    // xmlText(). The stream writer escapes markup such as & and < itself.
    void text(const QString &name, const QString &value) { m_xml.writeTextElement(name, xmlText(value)); }
    void number(const QString &name, int value) { m_xml.writeTextElement(name, QString::number(value)); }

    void header(const CQuorDoc &doc) {
        m_xml.writeStartElement(QStringLiteral("work"));
        text(QStringLiteral("work-title"), doc.title);
        m_xml.writeEndElement();
        m_xml.writeStartElement(QStringLiteral("identification"));
        if (!doc.author.isEmpty()) {
            m_xml.writeStartElement(QStringLiteral("creator"));
            m_xml.writeAttribute(QStringLiteral("type"), QStringLiteral("composer"));
            m_xml.writeCharacters(xmlText(doc.author));
            m_xml.writeEndElement();
        }
        m_xml.writeStartElement(QStringLiteral("encoding"));
        text(QStringLiteral("software"), QStringLiteral("Quor"));
        m_xml.writeEndElement();
        m_xml.writeEndElement(); // identification
        // Credits are the words printed on the first page. An empty title or subtitle writes none,
        // though work-title is written even when empty.
        const auto credit = [this](const QString &type, const QString &words) {
            if (words.isEmpty())
                return;
            m_xml.writeStartElement(QStringLiteral("credit"));
            m_xml.writeAttribute(QStringLiteral("page"), QStringLiteral("1"));
            text(QStringLiteral("credit-type"), type);
            text(QStringLiteral("credit-words"), words);
            m_xml.writeEndElement();
        };
        credit(QStringLiteral("title"), doc.title);
        credit(QStringLiteral("subtitle"), doc.subtitle);
        m_xml.writeStartElement(QStringLiteral("part-list"));
        m_xml.writeStartElement(QStringLiteral("score-part"));
        m_xml.writeAttribute(QStringLiteral("id"), QStringLiteral("P1"));
        text(QStringLiteral("part-name"), QStringLiteral("Guitar"));
        m_xml.writeStartElement(QStringLiteral("score-instrument"));
        m_xml.writeAttribute(QStringLiteral("id"), QStringLiteral("P1-I1"));
        text(QStringLiteral("instrument-name"), QStringLiteral("Guitar"));
        m_xml.writeEndElement();
        m_xml.writeStartElement(QStringLiteral("midi-instrument"));
        m_xml.writeAttribute(QStringLiteral("id"), QStringLiteral("P1-I1"));
        number(QStringLiteral("midi-channel"), 1);
        // MusicXML counts programs from 1 and MIDI from 0, so instrument 0 is written as 1 and 127
        // as 128.
        number(QStringLiteral("midi-program"), std::clamp<int>(doc.settings.instrument.load(), 0, 127) + 1);
        m_xml.writeEndElement();
        m_xml.writeEndElement(); // score-part
        m_xml.writeEndElement(); // part-list
    }

    // The first measure's attributes (first is the document) or a new time.
    void attributes(const CQuorDoc *first, int steps) {
        // With nothing to announce, the measure gets no attributes element at all.
        if (first == nullptr && steps == 0)
            return;
        m_xml.writeStartElement(QStringLiteral("attributes"));
        if (first != nullptr) {
            // Durations count in divisions of a quarter note. With a beat's steps as the
            // divisions, a duration is simply a number of steps.
            number(QStringLiteral("divisions"), kStepsPerBeat);
            m_xml.writeStartElement(QStringLiteral("key"));
            // No sharps or flats in the signature; the accidentals come from each chord's spelling
            // and are written with the notes.
            number(QStringLiteral("fifths"), 0);
            m_xml.writeEndElement();
        }
        if (steps > 0) {
            const auto [beats, beatType] = timeSignature(steps);
            m_xml.writeStartElement(QStringLiteral("time"));
            number(QStringLiteral("beats"), beats);
            number(QStringLiteral("beat-type"), beatType);
            m_xml.writeEndElement();
        }
        if (first != nullptr) {
            m_xml.writeStartElement(QStringLiteral("clef"));
            text(QStringLiteral("sign"), QStringLiteral("G"));
            number(QStringLiteral("line"), 2);
            number(QStringLiteral("clef-octave-change"), -1);
            m_xml.writeEndElement();
            staffDetails();
            // playedNote() writes pitches an octave above the sound, and this tells a reader to
            // play them an octave lower: a written 76 sounds as 64.
            m_xml.writeStartElement(QStringLiteral("transpose"));
            number(QStringLiteral("diatonic"), 0);
            number(QStringLiteral("chromatic"), 0);
            number(QStringLiteral("octave-change"), -1);
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }

    void staffDetails() {
        m_xml.writeStartElement(QStringLiteral("staff-details"));
        // Line 1 is the lowest string.
        for (int s = 0; s < voicing::kStrings; ++s) {
            // The strings named as the chord diagram names them.
            const int note = m_options.tuning.open[static_cast<std::size_t>(s)];
            // All the strings take their accidentals from the major key of the lowest one, so a
            // tuning does not mix sharps and flats.
            const music::SpelledNote spelled =
                music::spelled(note % 12, music::keyAccidentals(m_options.tuning.open[0], false));
            m_xml.writeStartElement(QStringLiteral("staff-tuning"));
            m_xml.writeAttribute(QStringLiteral("line"), QString::number(s + 1));
            text(QStringLiteral("tuning-step"), stepOf(spelled));
            if (spelled.accidental != 0)
                number(QStringLiteral("tuning-alter"), spelled.accidental);
            // This is the octave the open string sounds in, without the octave playedNote() adds:
            // note 40 is E2, from 40 / 12 - 1.
            number(QStringLiteral("tuning-octave"), octaveOf(note, spelled));
            m_xml.writeEndElement();
        }
        // The tunings above stay those of the open strings without the capo, which is given
        // separately.
        if (m_options.capo > 0)
            number(QStringLiteral("capo"), m_options.capo);
        m_xml.writeEndElement();
    }

    void tempo(const CQuorDoc &doc) {
        // The same text goes to the printed metronome mark and to the sound element that drives
        // playback, so they cannot differ. A tempo of 92.5 gives "92.50".
        const QString perMinute = QString::number(doc.tempo(), 'f', 2);
        m_xml.writeStartElement(QStringLiteral("direction"));
        m_xml.writeAttribute(QStringLiteral("placement"), QStringLiteral("above"));
        m_xml.writeStartElement(QStringLiteral("direction-type"));
        m_xml.writeStartElement(QStringLiteral("metronome"));
        text(QStringLiteral("beat-unit"), QStringLiteral("quarter"));
        text(QStringLiteral("per-minute"), perMinute);
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        m_xml.writeStartElement(QStringLiteral("sound"));
        m_xml.writeAttribute(QStringLiteral("tempo"), perMinute);
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    // Stands in for the first measure, so it carries the full attributes, but neither a tempo nor
    // a chord symbol.
    void emptyMeasure(const CQuorDoc &doc) {
        m_xml.writeStartElement(QStringLiteral("measure"));
        m_xml.writeAttribute(QStringLiteral("number"), QStringLiteral("1"));
        attributes(&doc, kStepsPerMeasure);
        rest(kStepsPerMeasure);
        m_xml.writeEndElement();
    }

    // first is null after the first measure, and newSteps is 0 while the time signature is
    // unchanged.
    void measure(const CChord &chord, int index, const CQuorDoc *first, int newSteps) {
        const int steps = measureSteps(chord);
        m_xml.writeStartElement(QStringLiteral("measure"));
        m_xml.writeAttribute(QStringLiteral("number"), QString::number(index));
        attributes(first, newSteps);
        if (first != nullptr)
            tempo(*first);
        // The stored position indexes a fixed array, so it is clamped before use.
        const int position = std::clamp<int>(chord.position, 0, ZV_POSITIONS - 1);
        const ChordPosition &p = chord.voicing.positions[static_cast<std::size_t>(position)];
        // Any nonzero octave shift means twelve frets up. A fret is a semitone, so the same number
        // is added to frets and to pitches.
        const int shift = chord.octaveShift != 0 ? 12 : 0;
        const int root = rootOfName(chord.rootName);
        // Must come before harmony() and played(), which read m_spelling. A root name that is not
        // recognised is negative and spells as C here, so the notes can still be written while
        // harmony() leaves the symbol out.
        m_spelling = chordSpelling(std::max(root, 0), chord.typeName, catalogueIndexOf(chord.typeName) >= 0);
        harmony(chord, p, shift);
        // A position that is not valid has no notes to play, so the measure is filled with a rest
        // and keeps its length.
        if (m_options.notes == MusicXmlNotes::Played && p.valid != 0)
            played(p, shift, steps);
        else
            rest(steps);
        m_xml.writeEndElement();
    }

    void harmony(const CChord &chord, const ChordPosition &p, int shift) {
        const int root = rootOfName(chord.rootName);
        if (root < 0)
            return;
        const int type = catalogueIndexOf(chord.typeName);
        m_xml.writeStartElement(QStringLiteral("harmony"));
        const music::SpelledNote &rootNote = m_spelling[static_cast<std::size_t>(root)];
        m_xml.writeStartElement(QStringLiteral("root"));
        text(QStringLiteral("root-step"), stepOf(rootNote));
        if (rootNote.accidental != 0)
            number(QStringLiteral("root-alter"), rootNote.accidental);
        m_xml.writeEndElement();
        // A type outside the catalogue becomes the kind "other", and its stored name is shown as
        // the text instead.
        const HarmonySymbol symbol = type >= 0 ? harmonySymbolOf(type) : HarmonySymbol{"other", {}, {}};
        m_xml.writeStartElement(QStringLiteral("kind"));
        const QString shown = type >= 0 ? QString::fromLatin1(symbol.text.data(), static_cast<qsizetype>(symbol.text.size()))
                                        : chord.typeName;
        // An attribute has to be written before the element's characters, which close the start
        // tag. The text is what a reader prints, the content the kind it understands.
        m_xml.writeAttribute(QStringLiteral("text"), xmlText(shown));
        m_xml.writeCharacters(QString::fromLatin1(symbol.kind.data(), static_cast<qsizetype>(symbol.kind.size())));
        m_xml.writeEndElement();
        if (symbol.bassInterval >= 0) {
            // The interval is in semitones above the root and wraps at the octave: F# is 6, and 4
            // above it is 10, A#. From A, 9 + 4 = 13 becomes 1, C#. A negative interval means no
            // separate bass.
            const music::SpelledNote &bass = m_spelling[static_cast<std::size_t>((root + symbol.bassInterval) % 12)];
            m_xml.writeStartElement(QStringLiteral("bass"));
            text(QStringLiteral("bass-step"), stepOf(bass));
            if (bass.accidental != 0)
                number(QStringLiteral("bass-alter"), bass.accidental);
            m_xml.writeEndElement();
        }
        for (const HarmonyDegree &d : symbol.degrees) {
            m_xml.writeStartElement(QStringLiteral("degree"));
            number(QStringLiteral("degree-value"), d.value);
            number(QStringLiteral("degree-alter"), d.alter);
            text(QStringLiteral("degree-type"), QString::fromLatin1(d.type.data(), static_cast<qsizetype>(d.type.size())));
            m_xml.writeEndElement();
        }
        if (p.valid != 0)
            frame(p, shift);
        m_xml.writeEndElement();
    }

    // The diagram: strings are counted from the highest, 1, to the lowest, 6;
    // a muted string has no frame-note.
    void frame(const ChordPosition &p, int shift) {
        const std::array<std::uint8_t, 6> fingers = voicing::playedFingers(p);
        // Stays 99 when no string is fretted, which is how the first fret below is chosen. Open
        // and muted strings do not count.
        int low = 99;
        int high = 0;
        for (int s = 0; s < ZV_STRINGS; ++s) {
            const int fret = p.frets[s];
            if (fret >= 1 && fret <= kHighestFret) {
                low = std::min(low, fret + shift);
                high = std::max(high, fret + shift);
            }
        }
        const int firstFret = low == 99 ? 1 : std::max(1, GetLowestFret(p) + shift);
        int barreFirst = -1;
        int barreLast = -1;
        // GetBarre() is tested first because the two indices are -1 until it finds a barre. A
        // barre whose ends lie on different frets or on the same string is dropped, as start and
        // stop must mark two strings of one fret.
        if (GetBarre(p, &barreFirst, &barreLast) == 0 || p.frets[barreFirst] != p.frets[barreLast] ||
            barreFirst == barreLast)
            barreFirst = barreLast = -1;
        m_xml.writeStartElement(QStringLiteral("frame"));
        m_xml.writeAttribute(QStringLiteral("unplayed"), QStringLiteral("x"));
        number(QStringLiteral("frame-strings"), ZV_STRINGS);
        // The diagram shows at least four frets and grows for a wider grip: from first fret 5 up
        // to fret 9 it needs 9 - 5 + 1 = 5.
        number(QStringLiteral("frame-frets"), std::max(4, high - firstFret + 1));
        m_xml.writeStartElement(QStringLiteral("first-fret"));
        m_xml.writeCharacters(QString::number(firstFret));
        m_xml.writeEndElement();
        for (int s = 0; s < ZV_STRINGS; ++s) {
            const int fret = p.frets[s];
            if (fret > kHighestFret)
                continue;
            m_xml.writeStartElement(QStringLiteral("frame-note"));
            // String 0 is the lowest here, so it is written as 6, and string 5 as 1.
            number(QStringLiteral("string"), ZV_STRINGS - s);
            number(QStringLiteral("fret"), fret + shift);
            const int finger = fingers[static_cast<std::size_t>(s)];
            // Open strings get no fingering, nor does a finger outside 1 to 4.
            if (fret > 0 && finger >= 1 && finger <= 4)
                number(QStringLiteral("fingering"), finger);
            if (s == barreFirst || s == barreLast) {
                m_xml.writeEmptyElement(QStringLiteral("barre"));
                m_xml.writeAttribute(QStringLiteral("type"), s == barreFirst ? QStringLiteral("start")
                                                                              : QStringLiteral("stop"));
            }
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }

    void rest(int steps) {
        m_xml.writeStartElement(QStringLiteral("note"));
        m_xml.writeEmptyElement(QStringLiteral("rest"));
        // Marks a rest for the whole measure whatever its length, so no note type is needed.
        m_xml.writeAttribute(QStringLiteral("measure"), QStringLiteral("yes"));
        number(QStringLiteral("duration"), steps);
        number(QStringLiteral("voice"), 1);
        m_xml.writeEndElement();
    }

    // The chord's sounding notes, low string first, held for the measure.
    void played(const ChordPosition &p, int shift, int steps) {
        // A pitch of 0 marks a string that does not sound. The tuning and capo are already counted
        // in, but not the octave shift, which is added below.
        unsigned char pitches[6] = {};
        voicing::soundingPitches(p, m_options.tuning, m_options.capo, pitches);
        std::vector<NotePiece> pieces;
        // Takes the longest piece that fits until nothing is left: 20 steps become 16 + 4, and 31
        // become 16 + 8 + 4 + 2 + 1.
        for (int left = steps; left > 0;) {
            for (const NotePiece &piece : kPieces) {
                if (piece.steps <= left) {
                    pieces.push_back(piece);
                    left -= piece.steps;
                    break;
                }
            }
        }
        // The pieces are the outer loop because the notes of a chord must follow one another; the
        // whole chord is repeated for each piece and tied to the one before.
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            bool firstOfChord = true;
            for (int s = 0; s < ZV_STRINGS; ++s) {
                if (pitches[s] == 0)
                    continue;
                playedNote(pitches[s] + shift, s, p.frets[s] + shift, pieces[k], !firstOfChord, k > 0,
                           k + 1 < pieces.size());
                // Cleared only after a string has sounded, so a muted low string does not leave
                // the first written note marked as part of a chord.
                firstOfChord = false;
            }
        }
    }

    // string counts from 0 at the lowest string, and fret already holds the octave shift. tiedFrom
    // joins the note to the piece before it, tiedTo to the piece after.
    void playedNote(int sounding, int string, int fret, const NotePiece &piece, bool inChord, bool tiedFrom,
                    bool tiedTo) {
        // Written an octave above the sound, as the clef says.
        const int written = sounding + 12;
        // Adding an octave leaves the note's place among the twelve unchanged, so the spelling
        // fits both. A sounding 64 is written as 76: 76 % 12 = 4 is E, and 76 / 12 - 1 gives
        // octave 5.
        const music::SpelledNote &spelled = m_spelling[static_cast<std::size_t>(written % 12)];
        m_xml.writeStartElement(QStringLiteral("note"));
        if (inChord)
            m_xml.writeEmptyElement(QStringLiteral("chord"));
        m_xml.writeStartElement(QStringLiteral("pitch"));
        text(QStringLiteral("step"), stepOf(spelled));
        if (spelled.accidental != 0)
            number(QStringLiteral("alter"), spelled.accidental);
        number(QStringLiteral("octave"), octaveOf(written, spelled));
        m_xml.writeEndElement();
        number(QStringLiteral("duration"), piece.steps);
        // Coming from an earlier piece ends a tie, so it is a "stop". A middle piece writes both,
        // the stop first.
        const auto tie = [this](const char *element, bool from) {
            m_xml.writeEmptyElement(QLatin1String(element));
            m_xml.writeAttribute(QStringLiteral("type"), from ? QStringLiteral("stop") : QStringLiteral("start"));
        };
        // tie concerns the sound and tied the drawn curve. MusicXML keeps them apart, so both are
        // written, the second inside the notations.
        if (tiedFrom)
            tie("tie", true);
        if (tiedTo)
            tie("tie", false);
        number(QStringLiteral("voice"), 1);
        text(QStringLiteral("type"), QLatin1String(piece.type));
        m_xml.writeStartElement(QStringLiteral("notations"));
        if (tiedFrom)
            tie("tied", true);
        if (tiedTo)
            tie("tied", false);
        m_xml.writeStartElement(QStringLiteral("technical"));
        number(QStringLiteral("string"), ZV_STRINGS - string);
        number(QStringLiteral("fret"), fret);
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    QXmlStreamWriter m_xml;
    const MusicXmlOptions &m_options;
    // How the chord of the measure being written spells its notes.
    std::array<music::SpelledNote, 12> m_spelling{};
};

} // namespace

// Returns false when the device failed during the writing; what was already written stays in it.
bool writeMusicXml(const CQuorDoc &doc, QIODevice &device, const MusicXmlOptions &options) {
    return ScoreWriter(device, options).write(doc);
}

// The name alone decides the format, so "Song.MXL" is compressed and any other ending gives plain
// XML.
bool isCompressedMusicXmlName(const QString &path) {
    return path.endsWith(QLatin1String(".mxl"), Qt::CaseInsensitive);
}

FileResult exportSequenceMusicXml(const CQuorDoc &doc, const QString &path, const MusicXmlOptions &options) {
    SafeFileWriter file(path);
    if (FileResult opened = file.open(); !opened)
        return opened;
    if (!isCompressedMusicXmlName(path)) {
        // A failed write of the file is the commit's to report.
        writeMusicXml(doc, *file.device(), options);
        return file.commit();
    }
    MxlWriter archive(file);
    const QString scoreName = QStringLiteral("score.musicxml");
    // The archive is built in order: the header entries, which are given the score's name, then
    // the score itself, then finish(). The entry's name must be the same in both calls.
    archive.writeHeaderEntries(scoreName);
    writeMusicXml(doc, *archive.beginEntry(scoreName), options);
    if (!archive.finish()) {
        // An archive that could not be finished is cancelled here, so it never reaches the commit
        // below.
        file.cancel();
        return FileResult::failure(QStringLiteral("The sequence is too large for a compressed MusicXML file."));
    }
    return file.commit();
}

FileResult exportSequenceMusicXmlFile(const QString &input, const QString &output, const MusicXmlOptions &options) {
    AppState state;
    // The document starts from the user's stored defaults, and the file is loaded over them.
    CQuorDoc doc(state.sequenceDefaults().values());
    if (FileResult loaded = doc.load(input); !loaded)
        return FileResult::failure(QStringLiteral("Can not open %1: %2").arg(input, loaded.message));
    // Both paths are put before the reason, since the message has to make sense without the
    // context of the call.
    if (FileResult written = exportSequenceMusicXml(doc, output, options); !written)
        return FileResult::failure(QStringLiteral("Can not export %1 to %2: %3").arg(input, output, written.message));
    return FileResult::success();
}
