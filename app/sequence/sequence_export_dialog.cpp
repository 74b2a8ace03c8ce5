#include "sequence/sequence_export_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "data/quor_doc.h"
#include "shell/message_box.h"

QString askExportName(QWidget *parent, const QString &caption, const QString &suggested,
                      const QString &filter) {
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

bool exportSequenceWithDialog(SequenceExportKind kind, const CQuorDoc &doc, QWidget *parent,
                              const ExportNameAsker &ask, const std::array<int, 6> &openNotes) {
    const bool midi = kind == SequenceExportKind::Midi;
    const QString suffix = midi ? QStringLiteral(".mid") : QStringLiteral(".wav");
    const QFileInfo source(doc.pathName());
    const QString suggested = doc.pathName().isEmpty()
                                  ? doc.documentTitle() + suffix
                                  : source.dir().filePath(source.completeBaseName() + suffix);
    QString path =
        ask(parent, midi ? QStringLiteral("Export as MIDI") : QStringLiteral("Export as WAV"), suggested,
            midi ? QStringLiteral("MIDI Files (*.mid)") : QStringLiteral("WAV Files (*.wav)"));
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += suffix;
    const FileResult result = midi ? exportSequenceMidi(doc, path, openNotes) : exportSequenceWav(doc, path, {}, openNotes);
    if (!result)
        showMessage(result.message, QStringLiteral("Quor Error!"));
    return result.ok;
}
