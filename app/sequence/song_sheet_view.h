// The song sheet window: the sheet laid out at the window's width, the
// diagrams of its chords under the header, and a bar of the sheet's own
// commands (transpose, capo, play, make a sequence, save, PDF, undo). A
// click on a chord or a diagram shows it in the chord panel and plays it.
#pragma once

#include <QAbstractScrollArea>
#include <QMdiSubWindow>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/file_io.h"
#include "sequence/song_sheet_chords.h"
#include "sequence/song_sheet_document.h"
#include "sequence/song_sheet_layout.h"

class AppState;
class CQuorDoc;
class QToolBar;

class SongSheetView : public QAbstractScrollArea {
    Q_OBJECT
public:
    SongSheetView(SongSheetDocument &doc, AppState &state, SheetChordReader read, QWidget *parent = nullptr);

    const SongSheetLayout &sheetLayout() const { return m_layout; }
    const std::vector<SheetDiagram> &diagrams() const { return m_diagrams; }
    // Lays the sheet out again (another width, zoom, song, tuning or capo).
    void relayout();

signals:
    // A chord or a diagram was clicked: its name as the song writes it.
    void chordClicked(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    SongSheetDocument &m_doc;
    AppState &m_state;
    SheetChordReader m_read;
    SongSheetFonts m_fonts;
    SongSheetLayout m_layout;
    std::vector<SheetDiagram> m_diagrams;
};

class SongSheetWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    // sendCommand carries out a main-window command (the chord panel's strum);
    // openSequence takes the made sequence.
    SongSheetWindow(AppState &state, SheetChordReader read, SheetChordTransposer transpose,
                    std::function<void(int)> sendCommand, std::function<void(std::unique_ptr<CQuorDoc>)> openSequence,
                    QWidget *parent = nullptr);

    SongSheetDocument &document() { return m_doc; }
    SongSheetView *view() const { return m_view; }
    FileResult open(const QString &path);

    // The sheet's commands, also on its bar.
    void transpose(int semitones);
    void setCapo(int fret);
    bool save(bool askName);
    void exportPdf();
    void makeSequence();
    // Plays the song's chords in order: the sequence of them, made and played
    // by the sequence player in a window of its own.
    void play();
    // The print dialog, then the sheet on the printer's pages.
    void print();
    // Shows the chord in the chord panel and plays it.
    void showChord(const QString &name);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void refreshTitle();

    AppState &m_state;
    SheetChordReader m_read;
    SheetChordTransposer m_transpose;
    std::function<void(int)> m_send;
    std::function<void(std::unique_ptr<CQuorDoc>)> m_openSequence;
    SongSheetDocument m_doc;
    SongSheetView *m_view = nullptr;
    QToolBar *m_bar = nullptr;
};
