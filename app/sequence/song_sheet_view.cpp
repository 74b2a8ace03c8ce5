/*
 * Shows a song as a scrolling sheet and runs the commands on it. The window owns the document, and
 * the view refers to it and lays out again when the document, the tuning or the view flags signal
 * a change. Edits build a changed song and hand it to the document's change(), not to the view. A
 * click travels the other way: the view finds the chord under the mouse and emits its name, and
 * the window reads that name, stores the chord in the shared state and sends commands to sound it.
 */
#include "sequence/song_sheet_view.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QInputDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/messages.h"
#include "data/quor_doc.h"
#include "res/ids.h"
#include "sequence/song_sheet_paint.h"
#include "settings/app_state.h"
#include "settings/current_chord_store.h"
#include "settings/tuning_store.h"
#include "settings/view_flags_store.h"
#include "widgets/file_dialog.h"

namespace {

constexpr qreal kDiagramScale = 0.6;

} // namespace

SongSheetView::SongSheetView(SongSheetDocument &doc, AppState &state, SheetChordReader read, QWidget *parent)
    : QAbstractScrollArea(parent), m_doc(doc), m_state(state), m_read(std::move(read)) {
    // The sheet is laid out to the viewport's width, so there is nothing to scroll sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // paintEvent fills the whole viewport white itself.
    viewport()->setAutoFillBackground(false);
    // The diagrams follow the tuning, the capo and the left-handed view;
    // the fonts follow the zoom.
    connect(&m_doc, &SongSheetDocument::changed, this, &SongSheetView::relayout);
    connect(&m_state.tuning(), &TuningStore::changed, this, &SongSheetView::relayout);
    connect(&m_state.view(), &ViewFlagsStore::changed, this, &SongSheetView::relayout);
    relayout();
}

// Rebuilds fonts, layout, diagrams and scroll range together, as painting and hit testing use them
// as one set. Call it after any change to what they are made from.
void SongSheetView::relayout() {
    m_fonts = SongSheetFonts::atZoom(m_state.view().zoomPercent());
    const qreal width = viewport()->width();
    const chordpro::Song &song = m_doc.song();
    // The order matters: the layout needs the height of the diagram strip to leave room for it,
    // and the diagrams need the diagramsTop that the layout then gives. The width and scale must
    // be the same in both diagram calls.
    const qreal strip = sheetDiagramsHeight(song, m_read, width, kDiagramScale);
    m_layout = layoutSongSheet(
        song, m_fonts, width, strip, [](const QString &name) { return name; },
        [this](const QString &name) { return m_read(name).has_value(); });
    m_diagrams = sheetDiagrams(song, m_state, m_read, width, m_layout.diagramsTop, kDiagramScale);
    // The range is what does not fit: a sheet 1000 high in a viewport of 400 scrolls from 0 to
    // 600. A sheet shorter than the viewport gets 0 to 0 instead of a negative end.
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(m_layout.height) - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
    viewport()->update();
}

void SongSheetView::paintEvent(QPaintEvent *) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    // Layout and diagrams are in sheet coordinates. With the bar at 200, an item at y 250 is
    // painted at 50.
    painter.translate(0, -verticalScrollBar()->value());
    paintSongSheet(painter, m_layout, m_diagrams, m_fonts, kDiagramScale);
}

void SongSheetView::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    // The width alters the layout and the height alters the scroll range, so either needs a new
    // pass.
    relayout();
}

void SongSheetView::mousePressEvent(QMouseEvent *event) {
    // Undoes the painter's shift: a click at y 50 with the bar at 200 looks up y 250 on the sheet.
    const QPointF at = event->position() + QPointF(0, verticalScrollBar()->value());
    if (const SongSheetItem *chord = m_layout.chordAt(at)) {
        // The item holds only indices into the song's lines and chords, so the layout must belong
        // to the current song. This is why the document's changed signal leads to relayout.
        const chordpro::Line &line = m_doc.song().lines()[static_cast<std::size_t>(chord->line)];
        emit chordClicked(line.chords[static_cast<std::size_t>(chord->chord)].name);
        return;
    }
    for (const SheetDiagram &d : m_diagrams) {
        if (d.box.contains(at)) {
            emit chordClicked(d.name);
            return;
        }
    }
    QAbstractScrollArea::mousePressEvent(event);
}

SongSheetWindow::SongSheetWindow(AppState &state, SheetChordReader read, SheetChordTransposer transpose,
                                 std::function<void(int)> sendCommand,
                                 std::function<void(std::unique_ptr<CQuorDoc>)> openSequence, QWidget *parent)
    : QMdiSubWindow(parent), m_state(state), m_read(std::move(read)), m_transpose(std::move(transpose)),
      m_send(std::move(sendCommand)), m_openSequence(std::move(openSequence)) {
    // An accepted close deletes the window and the document in it, so closeEvent has to settle
    // unsaved changes first.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new QToolBar(body);
    m_view = new SongSheetView(m_doc, m_state, m_read, body);
    layout->addWidget(m_bar);
    layout->addWidget(m_view);
    setWidget(body);

    const auto add = [this](const QString &text, const QKeySequence &keys, auto slot) {
        QAction *a = m_bar->addAction(text, this, slot);
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        return a;
    };
    add(QStringLiteral("Transpose down"), QKeySequence(Qt::ALT | Qt::Key_Down), [this] { this->transpose(-1); });
    add(QStringLiteral("Transpose up"), QKeySequence(Qt::ALT | Qt::Key_Up), [this] { this->transpose(1); });
    add(QStringLiteral("Capo..."), QKeySequence(), [this] {
        bool ok = false;
        const int fret = QInputDialog::getInt(this, QStringLiteral("Capo"), QStringLiteral("Capo on fret (0 for none):"),
                                              m_doc.song().capo(), 0, 12, 1, &ok);
        // Without ok, a cancelled dialog could not be told from a chosen fret, and would still
        // make an edit.
        if (ok)
            setCapo(fret);
    });
    m_bar->addSeparator();
    // Actions made by the stack enable and disable themselves as steps come and go.
    QAction *undo = m_doc.undoStack().createUndoAction(this);
    undo->setShortcut(QKeySequence::Undo);
    undo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QAction *redo = m_doc.undoStack().createRedoAction(this);
    redo->setShortcut(QKeySequence::Redo);
    redo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_bar->addAction(undo);
    m_bar->addAction(redo);
    m_bar->addSeparator();
    add(QStringLiteral("Play"), QKeySequence(), [this] { play(); });
    add(QStringLiteral("Make sequence"), QKeySequence(), [this] { makeSequence(); });
    add(QStringLiteral("Save"), QKeySequence(QKeySequence::Save), [this] { save(false); });
    add(QStringLiteral("Save as..."), QKeySequence(), [this] { save(true); });
    add(QStringLiteral("Print..."), QKeySequence(QKeySequence::Print), [this] { print(); });
    add(QStringLiteral("Export PDF..."), QKeySequence(), [this] { exportPdf(); });

    connect(m_view, &SongSheetView::chordClicked, this, &SongSheetWindow::showChord);
    connect(&m_doc.undoStack(), &QUndoStack::cleanChanged, this, &SongSheetWindow::refreshTitle);
    connect(&m_doc, &SongSheetDocument::changed, this, &SongSheetWindow::refreshTitle);
    resize(640, 560);
}

// Loads the song, letting the chord reader decide which words count as chords. Problems in the
// text only bring a warning, and the song stays open. A failed load shows nothing here: the caller
// has to report the returned result.
FileResult SongSheetWindow::open(const QString &path) {
    const FileResult result = m_doc.load(path, [this](const QString &word) { return m_read(word).has_value(); });
    if (result) {
        refreshTitle();
        QStringList problems;
        for (const chordpro::Problem &p : m_doc.song().problems())
            problems << p.text;
        if (!problems.isEmpty())
            showMessage(QFileInfo(path).fileName() + QStringLiteral(": ") + problems.join(QLatin1Char(' ')),
                        QStringLiteral("Quor"), MessageIcon::Warning);
    }
    return result;
}

// The star marks unsaved changes: a modified "/songs/a.cho" gives "a.cho *", and a song without a
// path gives "Song".
void SongSheetWindow::refreshTitle() {
    const QString name = m_doc.pathName().isEmpty() ? QStringLiteral("Song") : QFileInfo(m_doc.pathName()).fileName();
    setWindowTitle(name + (m_doc.isModified() ? QStringLiteral(" *") : QString()));
}

// Moves the chord names and the key in one edit. The key goes separately because it is metadata;
// when it is missing or does not read as a chord, key stays empty and no new key is passed.
void SongSheetWindow::transpose(int semitones) {
    std::optional<QString> key;
    const QString oldKey = m_doc.song().metadata(QStringLiteral("key"));
    if (!oldKey.isEmpty()) {
        if (const std::optional<QString> moved = m_transpose(oldKey, semitones))
            key = *moved;
    }
    m_doc.change(QStringLiteral("Transpose"), m_doc.renamed(
                                                  [this, semitones](const QString &name) {
                                                      // A name that cannot be transposed stays as it is
                                                      // written.
                                                      return m_transpose(name, semitones).value_or(name);
                                                  },
                                                  key));
}

void SongSheetWindow::setCapo(int fret) {
    m_doc.change(QStringLiteral("Capo"), m_doc.withCapo(fret));
}

// Returns true only when the file was written; closeEvent relies on this to keep the window open
// after a cancelled dialog or a failed write. A path without a ChordPro file name is never written
// to silently, even when askName is false.
bool SongSheetWindow::save(bool askName) {
    QString path = m_doc.pathName();
    if (askName || path.isEmpty() || !isChordProFileName(path)) {
        // Only the last extension is replaced, in the same folder: "/songs/tune.v2.txt" suggests
        // "/songs/tune.v2.cho".
        const QString suggested = path.isEmpty() ? QStringLiteral("song.cho")
                                                 : QFileInfo(path).path() + QLatin1Char('/') +
                                                       QFileInfo(path).completeBaseName() + QStringLiteral(".cho");
        path = askSaveFileName(this, QStringLiteral("Save song"), suggested,
                               QStringLiteral("ChordPro songs (*.cho *.chopro *.chordpro)"), QStringLiteral("cho"));
        if (path.isEmpty())
            return false;
    }
    if (const FileResult saved = m_doc.save(path); !saved) {
        showMessage(saved.message, QStringLiteral("Quor"), MessageIcon::Warning);
        return false;
    }
    // Saving an unmodified song under a new name leaves the clean state as it was, so cleanChanged
    // alone would not bring the new name into the title.
    refreshTitle();
    return true;
}

void SongSheetWindow::exportPdf() {
    const QString path = askSaveFileName(this, QStringLiteral("Export PDF"), QStringLiteral("song.pdf"),
                                         QStringLiteral("PDF files (*.pdf)"), QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    // Exports the song as it stands in memory, unsaved edits included.
    if (const FileResult written = exportSongSheetPdf(m_doc.song(), m_state, m_read, path); !written)
        showMessage(written.message, QStringLiteral("Quor"), MessageIcon::Warning);
}

// Chords that cannot be read are listed in a warning, and the sequence is still handed over
// without them. Ownership passes to m_openSequence; with no such callback the sequence is dropped.
void SongSheetWindow::makeSequence() {
    std::vector<QString> unread;
    std::unique_ptr<CQuorDoc> doc = songToSequence(m_doc.song(), m_state, m_read, &unread);
    if (!unread.empty()) {
        QStringList names;
        for (const QString &n : unread)
            names << n;
        showMessage(QStringLiteral("These chords could not be read and are not in the sequence: %1").arg(names.join(QStringLiteral(", "))),
                    QStringLiteral("Quor"), MessageIcon::Warning);
    }
    if (m_openSequence)
        m_openSequence(std::move(doc));
}

void SongSheetWindow::play() {
    // The play command carries no document, so the sequence has to be opened before it is sent.
    makeSequence();
    if (m_send)
        m_send(ID_SEQ_PLAY);
}

void SongSheetWindow::print() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Covers both -1, when the printer could not be painted on, and a run that printed 0 pages.
    if (const int pages = printSongSheet(printer, m_doc.song(), m_state, m_read); pages <= 0)
        showMessage(QStringLiteral("The song could not be printed."), QStringLiteral("Quor"), MessageIcon::Warning);
}

// Does nothing for a name the reader rejects, so the panel keeps its chord.
void SongSheetWindow::showChord(const QString &name) {
    const std::optional<SheetChord> chord = m_read(name);
    if (!chord)
        return;
    // The commands below carry no chord, so the state must hold the new one before they are sent.
    m_state.chord().setChord(chord->root, chord->rootName, chord->typeName);
    if (m_send) {
        m_send(ID_REFRESH_CHORD_PANEL);
        m_send(ID_CHORD_STRUM);
    }
}

void SongSheetWindow::closeEvent(QCloseEvent *event) {
    if (m_doc.isModified()) {
        const QString name = m_doc.pathName().isEmpty() ? QStringLiteral("the song") : m_doc.pathName();
        const MessageAnswer answer = showMessage(QStringLiteral("Save changes to ") + name + QStringLiteral("?"),
                                                 QStringLiteral("Quor"), MessageIcon::Question,
                                                 MessageButtons::SaveDiscardCancel);
        // Cancel and an unfinished save both ignore the event, which keeps the window and its
        // song. Discard falls through to the normal close.
        if (answer == MessageAnswer::Cancel || (answer == MessageAnswer::Save && !save(false))) {
            event->ignore();
            return;
        }
    }
    QMdiSubWindow::closeEvent(event);
}
