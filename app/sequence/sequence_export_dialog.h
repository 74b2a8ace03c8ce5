// File > "Export as MIDI..." and "Export as WAV...": asks where to write the
// export of the active sequence, writes it and shows a failure.
#pragma once

#include <QString>

#include <functional>

#include "sequence/midi_file_export.h"
#include "sequence/musicxml_export.h"

class CQuorDoc;
class QWidget;

inline const QString kExportMidiMenuText = QStringLiteral("Export as MIDI...");
inline const QString kExportWavMenuText = QStringLiteral("Export as WAV...");
inline const QString kExportMusicXmlMenuText = QStringLiteral("Export as MusicXML...");

// Asks for a file name to save under (caption, suggested path, filter);
// empty when the user cancels.
using ExportNameAsker = std::function<QString(QWidget *parent, const QString &caption,
                                              const QString &suggested, const QString &filter)>;
// The standard save dialog.
// Where an export's file dialog starts: the folder last used in a file
// dialog, else the sequence's own folder (the current one for a new
// sequence), and the sequence's name with suffix ("pdf").
QString exportSuggestion(const CQuorDoc &doc, const QString &suffix);

QString askExportName(QWidget *parent, const QString &caption, const QString &suggested,
                      const QString &filter);

// Suggests the sequence's own name with ".mid" or ".wav", adds the suffix to
// a name without one, exports, and shows the reason in a "Quor Error!" box
// when it fails. A WAV export shows its progress in a dialog whose Cancel
// stops it without a file or a message; it also stops when docWindow (the
// window that holds doc) or parent's window closes meanwhile, as the
// events of the progress dialog run during the export. Returns whether a
// file was written. The sequence sounds with openNotes, the tuning in force.
bool exportSequenceWithDialog(SequenceExportKind kind, const CQuorDoc &doc, QWidget *parent,
                              const ExportNameAsker &ask = askExportName, QWidget *docWindow = nullptr,
                              const std::array<int, 6> &openNotes = voicing::kStandardOpenNotes);

// Asks how the MusicXML export lays out the measures and what stands under
// the chord symbols, starting from options; false when the user cancels.
using MusicXmlOptionsAsker = std::function<bool(QWidget *parent, MusicXmlOptions &options)>;
// The dialog with its two choices.
bool askMusicXmlOptions(QWidget *parent, MusicXmlOptions &options);

// File > "Export as MusicXML...": suggests the sequence's name with
// ".musicxml" (".mxl" writes the compressed file), asks the options, writes
// the score with the tuning and capo in options and shows a failure.
bool exportMusicXmlWithDialog(const CQuorDoc &doc, QWidget *parent, MusicXmlOptions options,
                              const ExportNameAsker &ask = askExportName,
                              const MusicXmlOptionsAsker &askOptions = askMusicXmlOptions);
