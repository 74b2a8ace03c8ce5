// A MusicXML score (.musicxml, .xml, or compressed .mxl) read as a new chord
// sequence: every chord symbol of the first part, in order, becomes a chord.
// Its kind and degrees pick the catalogue type that has those notes, its
// diagram is the fingering when it fits the six strings (matched against the
// type's positions, or kept as one more), else the type's first fingering.
// The reader streams the XML and bounds what it keeps.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "core/file_io.h"
#include "tuning.h"

class CChord;
class CQuorDoc;

// More chords than any chart; past this a score is refused rather than fill memory.
inline constexpr int kMaxImportedChords = 50000;

struct MusicXmlSequence {
    QString title;
    QString subtitle;
    QString author;
    // 0 when the score gives no tempo.
    int speed = 0;
    std::vector<std::unique_ptr<CChord>> chords;
    // What was left out or changed, each with its measure: "Measure 3: ...".
    QStringList notices;
};

// Reads the score in data (XML or an .mxl archive). On failure the message
// names the place ("line 12: ..."); nothing is kept. tuning and capo give
// the fingerings a chord type has.
FileResult readMusicXml(const QByteArray &data, MusicXmlSequence &sequence,
                        const voicing::Tuning &tuning = voicing::standardTuning(), int capo = 0);

// Whether the file name is one that File > Open reads as MusicXML.
bool isMusicXmlName(const QString &path);

// Reads the file at path into doc, a new document: its title, subtitle,
// author, speed and chords; notices as readMusicXml gives them. A failure
// says "Can not open" and the file; doc is then unchanged.
FileResult importMusicXmlFile(const QString &path, CQuorDoc &doc, QStringList &notices,
                              const voicing::Tuning &tuning = voicing::standardTuning(), int capo = 0);
