/*
 * Reads chord names as text, either into a SheetChord or into the same chord moved by semitones.
 * Both functions parse the name afresh and keep no state; the first demands a catalogue type, the
 * second takes whatever the reader understands.
 */
#include "sequence/song_sheet_symbols.h"

#include <string>

#include "chord_symbol.h"
#include "notes.h"

std::optional<SheetChord> readSheetChord(const QString &name) {
    const std::string text = name.toStdString();
    const music::SymbolReading reading = music::readChordSymbol(text);
    if (!reading.symbol || reading.symbol->noChord || !reading.symbol->inCatalogue)
        return std::nullopt;
    const music::ChordSymbol &s = *reading.symbol;
    SheetChord chord;
    chord.root = s.root;
    chord.rootName = QString::fromLatin1(music::storedNoteName(s.root).data(),
                                         static_cast<qsizetype>(music::storedNoteName(s.root).size()));
    chord.typeName = QString::fromLatin1(s.type.data(), static_cast<qsizetype>(s.type.size()));
    // -1 stands for no slash bass, since 0 is a pitch class.
    chord.bass = s.hasSlashBass() ? s.bass : -1;
    return chord;
}

std::optional<QString> transposeSheetChord(const QString &name, int semitones) {
    const std::string text = name.toStdString();
    const music::SymbolReading reading = music::readChordSymbol(text);
    if (!reading.symbol)
        return std::nullopt;
    if (reading.symbol->noChord)
        return name;
    music::ChordSymbol moved = *reading.symbol;
    // The second modulo lifts negative results: pitch class 0 moved by -1 gives -1, then 11.
    const auto shift = [semitones](int pc) { return ((pc + semitones) % 12 + 12) % 12; };
    moved.root = shift(moved.root);
    moved.bass = shift(moved.bass);
    return QString::fromStdString(music::chordSymbol(moved));
}
