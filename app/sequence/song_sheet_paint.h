// Drawing a laid-out song sheet on white paper, on screen and in a PDF.
#pragma once

#include <QString>

#include <vector>

#include "core/file_io.h"
#include "sequence/song_sheet_chords.h"
#include "sequence/song_sheet_layout.h"

class AppState;
class QPagedPaintDevice;
class QPainter;

// Every item of layout and the diagrams.
void paintSongSheet(QPainter &painter, const SongSheetLayout &layout, const std::vector<SheetDiagram> &diagrams,
                    const SongSheetFonts &fonts, qreal diagramScale);

// The song on device's pages, as vectors on white paper, each page starting
// at a whole line. Returns the pages printed, or -1 when device could not
// be painted on.
int printSongSheet(QPagedPaintDevice &device, const chordpro::Song &song, const AppState &state,
                   const SheetChordReader &read);

// The song as a PDF of A4 pages, as vectors; the old file stays whole when
// writing fails.
FileResult exportSongSheetPdf(const chordpro::Song &song, const AppState &state, const SheetChordReader &read,
                              const QString &outPath);
