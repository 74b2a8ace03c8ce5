// The chords of a song sheet as Quor knows them: what each name means, the
// diagrams of the sheet's strip, and the song as a chord sequence. No widgets.
#pragma once

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "chordpanel/chord_diagram.h"

class AppState;
class CQuorDoc;

namespace chordpro {
class Song;
}

// What a chord name of a song means to Quor.
struct SheetChord {
    int root = 0;
    QString rootName; // as the chord panel and the files keep it ("A#\\Bb")
    QString typeName; // a catalogue type
    int bass = -1;    // pitch class of a slash bass, -1 for none
};
using SheetChordReader = std::function<std::optional<SheetChord>(const QString &name)>;
// The name a chord takes when moved by semitones, or none when it cannot be read.
using SheetChordTransposer = std::function<std::optional<QString>(const QString &name, int semitones)>;

// One diagram of the strip: the chord's name and its fingering, from the
// song's define or else the first voicing in the tuning and capo in force.
struct SheetDiagram {
    QString name;
    std::optional<ChordDiagramInput> diagram;
    QRectF box;
};
std::vector<SheetDiagram> sheetDiagrams(const chordpro::Song &song, const AppState &state, const SheetChordReader &read,
                                        qreal width, qreal top, qreal scale);
qreal sheetDiagramsHeight(const chordpro::Song &song, const SheetChordReader &read, qreal width, qreal scale);

// A chord sequence of the song's chords in order of use, each with its
// define's fingering (kept as the record's position 1) or its first voicing.
std::unique_ptr<CQuorDoc> songToSequence(const chordpro::Song &song, const AppState &state, const SheetChordReader &read,
                                         std::vector<QString> *unread = nullptr);

