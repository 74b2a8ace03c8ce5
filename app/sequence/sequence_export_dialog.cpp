/*
 * Carries a sequence export from the file name question to the error box: a name is suggested, the
 * user confirms or changes it, a missing suffix is added and the writer of the chosen format is
 * called. The questions come in as callables, so a caller can replace the dialogs with its own
 * answers. A cancelled question ends the export with false before a writer runs. MIDI and MusicXML
 * are written in one plain call, while WAV reports back through a callback that keeps a progress
 * dialog alive.
 */
#include "sequence/sequence_export_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>

#include "core/messages.h"
#include "data/quor_doc.h"
#include "widgets/file_dialog.h"

QString askExportName(QWidget *parent, const QString &caption, const QString &suggested,
                      const QString &filter) {
    return askSaveFileName(parent, caption, suggested, filter, filterSuffix(filter));
}

QString exportSuggestion(const CQuorDoc &doc, const QString &suffix) {
    const QFileInfo source(doc.pathName());
    // completeBaseName drops only the last suffix, so "song.v2.abc" with suffix "pdf" becomes
    // "song.v2.pdf". The suffix is passed without its dot.
    const QString name =
        (doc.pathName().isEmpty() ? doc.documentTitle() : source.completeBaseName()) + QStringLiteral(".") + suffix;
    const QString folder = !lastFileDialogFolder().isEmpty() ? lastFileDialogFolder()
                           : doc.pathName().isEmpty()        ? QDir::currentPath()
                                                             : source.absolutePath();
    return QDir(folder).filePath(name);
}

namespace {

// The export runs inside this call, and its progress callback is where the dialog is updated and
// events are handled. Returning false from the callback asks the export to stop.
FileResult exportWavWithProgress(const CQuorDoc &doc, const QString &path, QWidget *parent,
                                 QWidget *docWindow, const std::array<int, 6> &openNotes) {
    QProgressDialog progress(QStringLiteral("Exporting %1...").arg(QFileInfo(path).fileName()),
                             QStringLiteral("Cancel"), 0, 1000, parent);
    progress.setWindowTitle(QStringLiteral("Export as WAV"));
    // Events are handled while the document is being read, so user input to the other windows must
    // stay blocked.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(500);
    // With auto reset on, reaching 1000 would reset and hide the dialog while the callback may
    // still be in use.
    progress.setAutoReset(false);
    progress.setValue(0);
    // A QPointer turns null when its widget is destroyed. After that the raw pointers serve only
    // to tell "none was given" from "gone".
    const QPointer<QWidget> window(docWindow);
    const QPointer<QWidget> frame(parent ? parent->window() : nullptr);
    const FileResult result = exportSequenceWav(doc, path, {}, [&](double done) {
        // The export reports a fraction, shown in thousandths: 0.25 becomes 250 of 1000.
        progress.setValue(static_cast<int>(done * 1000.0));
        QCoreApplication::processEvents();
        // A termination signal closes the windows from inside those events:
        // the document may be on its way out.
        const bool gone = (docWindow != nullptr && (!window || !window->isVisible())) ||
                          (parent != nullptr && (!frame || !frame->isVisible()));
        return !gone && !progress.wasCanceled();
    }, openNotes);
    return result;
}

} // namespace

bool exportSequenceWithDialog(SequenceExportKind kind, const CQuorDoc &doc, QWidget *parent,
                              const ExportNameAsker &ask, QWidget *docWindow, const std::array<int, 6> &openNotes) {
    const bool midi = kind == SequenceExportKind::Midi;
    const QString suffix = midi ? QStringLiteral(".mid") : QStringLiteral(".wav");
    // exportSuggestion puts in the dot itself, so ".mid" is handed over as "mid".
    const QString suggested = exportSuggestion(doc, suffix.mid(1));
    QString path =
        ask(parent, midi ? QStringLiteral("Export as MIDI") : QStringLiteral("Export as WAV"), suggested,
            midi ? QStringLiteral("MIDI Files (*.mid)") : QStringLiteral("WAV Files (*.wav)"));
    if (path.isEmpty())
        return false;
    // Any suffix counts: "song" becomes "song.mid", but "song.v2" is left as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += suffix;
    // Done before the export, so the folder is remembered even when writing fails or is cancelled.
    rememberFileDialogFolder(path);
    const FileResult result =
        midi ? exportSequenceMidi(doc, path, openNotes) : exportWavWithProgress(doc, path, parent, docWindow, openNotes);
    // A cancelled WAV export also comes back as a failure and is told apart by its message alone.
    // It shows no box but still returns false.
    if (!result && result.message != kExportCancelledMessage)
        showMessage(result.message, QStringLiteral("Quor Error!"));
    return result.ok;
}

// The widgets start from options, which is written only after OK, so Cancel leaves the caller's
// values untouched.
bool askMusicXmlOptions(QWidget *parent, MusicXmlOptions &options) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Export as MusicXML"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *patternMeasures = new QCheckBox(QStringLiteral("A measure as long as each chord's strum pattern"), &dialog);
    patternMeasures->setChecked(options.measures == MusicXmlMeasures::PatternLength);
    // Radio buttons with the same parent exclude each other, so checking one is enough here and
    // reading one is enough at the end.
    auto *rests = new QRadioButton(QStringLiteral("Rests under the chord symbols"), &dialog);
    auto *played = new QRadioButton(QStringLiteral("The chords' notes as played"), &dialog);
    (options.notes == MusicXmlNotes::Played ? played : rests)->setChecked(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(patternMeasures);
    layout->addWidget(rests);
    layout->addWidget(played);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    options.measures = patternMeasures->isChecked() ? MusicXmlMeasures::PatternLength : MusicXmlMeasures::OnePerChord;
    options.notes = played->isChecked() ? MusicXmlNotes::Played : MusicXmlNotes::Rests;
    return true;
}

// options is taken by value: what the user picks applies to this export and does not reach the
// caller.
bool exportMusicXmlWithDialog(const CQuorDoc &doc, QWidget *parent, MusicXmlOptions options,
                              const ExportNameAsker &ask, const MusicXmlOptionsAsker &askOptions) {
    const QString suffix = QStringLiteral(".musicxml");
    const QFileInfo source(doc.pathName());
    const QString suggested = doc.pathName().isEmpty() ? doc.documentTitle() + suffix
                                                       : source.dir().filePath(source.completeBaseName() + suffix);
    QString path = ask(parent, QStringLiteral("Export as MusicXML"), suggested,
                       QStringLiteral("MusicXML Files (*.musicxml);;Compressed MusicXML Files (*.mxl)"));
    // The order matters: the options are asked only once a file name has been given.
    if (path.isEmpty() || !askOptions(parent, options))
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += suffix;
    const FileResult result = exportSequenceMusicXml(doc, path, options);
    if (!result)
        showMessage(result.message, QStringLiteral("Quor Error!"));
    return result.ok;
}
