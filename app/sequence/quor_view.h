// The sequence view: one chord sequence in its window, the title lines at
// the top and the chords' thumbnails row by row below them. It selects
// chords by mouse (Shift: a range), drags them inside the sequence and to
// other sequences, takes chords dragged in from the chord panel, scrolls by
// itself while a drag rests at the top or the bottom of its scroll bar,
// prints, and carries out the sequence editing commands, which reach it
// through the dispatcher's handlers (sequence_commands.h).
#pragma once

#include <QAbstractScrollArea>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

#include "core/command_dispatcher.h"
#include "data/chord.h"
#include "data/strum_pattern.h"
#include "sequence/sequence_layout.h"
#include "sequence/sequence_printing.h"
#include "sequence/sequence_undo.h"

class AppState;
class CQuorDoc;
class QMenu;
class QPrinter;

// What the view needs of the main window. Every function has a default
// that does without it.
class SequenceViewHost {
public:
    virtual ~SequenceViewHost() = default;
    // The program's commands: the context menu shows and sends them, and
    // the view posts ID_REFRESH_CHORD_PANEL through them.
    virtual CommandDispatcher *commands() { return nullptr; }
    // The toolbars follow a change of the active sequence's chords.
    virtual void RecalcLayout() {}
    // The chord panel's visibility, when the host knows it better than the
    // shared flag does.
    virtual std::optional<bool> chordPanelVisible() const { return std::nullopt; }
    // A new record of the chord panel's current chord, or null.
    virtual std::unique_ptr<CChord> takeCurrentChord() { return nullptr; }
    // The printer that Print Setup configures; null lets the view keep one.
    virtual QPrinter *printer() { return nullptr; }
    // How pages are drawn (white paper or the sequence's own colours).
    virtual PrintOptions printOptions() const { return {}; }
    // A message in the status bar; empty gives the bar back its idle text.
    virtual void showStatus(const QString &text) { (void)text; }
    // Edits one chord's pattern in the pattern dialog, leaving the result in
    // pattern whichever button closes it.
    virtual void editPattern(StrumPattern &pattern, QWidget *parent);
};

class CQuorView : public QAbstractScrollArea {
    Q_OBJECT
public:
    CQuorView(CQuorDoc &doc, AppState &state, SequenceViewHost *host = nullptr, QWidget *parent = nullptr);
    ~CQuorView() override;

    CQuorDoc &document() const { return m_doc; }
    void setHost(SequenceViewHost *host) { m_host = host; }
    // How Save (false) and Save As (true) are carried out: the window's.
    void setSaveHandler(std::function<bool(bool askName)> save) { m_save = std::move(save); }

    // The background follows the document, the scroll height its chords;
    // the whole view is repainted at once. Called again after the
    // properties sheet closes.
    void OnInitialUpdate();

    // Client coordinates are the layout's pixels: the viewport's divided by
    // the zoom in force (the same at 100 %). The scroll position is in them too.
    qreal zoom() const;
    int toLayout(int viewportPixels) const;
    QPoint toLayout(QPoint viewportPoint) const;
    QPoint toViewport(QPoint layoutPoint) const;
    // Every viewport pixel the layout rectangle touches.
    QRect toViewport(const QRect &layoutRect) const;

    // The window's outer rectangle (frame and scroll bars included) in
    // client coordinates, and the layout of its width.
    Bounds outerRect() const;
    SequenceLayout layout() const;
    QPoint scrollPosition() const;
    int scrollHeight() const;

    Bounds ThumbnailRect(int columnOffset, int rowOffset) const;
    // The chord under a client point, -1 for none.
    int ThumbnailAt(QPoint point) const;
    // Scrolls chord index into view; returns its box in client coordinates.
    Bounds ScrollChordIntoView(int index);
    void scrollToStart();

    // Left or right button down: selects the chord under point, repainting
    // only the two thumbnails concerned. With extend, the range from the
    // selected chord to it.
    void SelectAt(QPoint point, bool extend = false);
    // Repaints chord index's thumbnail now.
    void DrawThumbnail(int index);
    // The whole view, now.
    void repaintAll();

    // Takes a chord dropped at point (client coordinates): inside the
    // window it goes before or after the selected chord, or at the end when
    // it lands after the last chord; over another sequence view it goes
    // there and that view becomes the active one; elsewhere it is discarded.
    // Ends a running drag.
    void dropChordAt(QPoint point, std::unique_ptr<CChord> chord);
    // A chord dragged from elsewhere lands at point (client coordinates).
    void acceptDroppedChord(QPoint point, std::unique_ptr<CChord> chord);
    // Where a chord dragged from the chord panel drops: the widget the
    // panel hands the mouse to.
    QWidget *dropTarget() const { return viewport(); }
    bool dragInProgress() const;

    // A message in the main window's status bar (empty for its idle text).
    void showStatus(const QString &text);

    // Sets the chord panel's current chord from chord index and posts ID_REFRESH_CHORD_PANEL.
    void SendChordToPanel(int index);

    // The auto-scroll step (ID_REDRAW_FRETBOARD): while a drag rests over the top
    // 10 or the bottom 14 pixels of the scroll bar's column, scrolls 6 pixels
    // and repeats.
    void autoScrollStep();

    // The view became (or stopped being) the active sequence view: the
    // active sequence has chords flag follows its chords.
    void setActive(bool active);
    bool isActive() const;

    // Printing: the print dialog, straight to the printer, the preview, and
    // the PDF export with a file dialog. A print that cannot start says so
    // in a message box, or, when failure is given, leaves the reason there
    // instead. Each returns whether it printed.
    bool print();
    bool printDirect(QString *failure = nullptr);
    void printPreview();
    void exportPdf();

    // The context menu (menu 124) at a global position, and where the
    // keyboard opens it: 5 pixels into the client area.
    void showContextMenu(QPoint globalPos);
    QPoint keyboardMenuPosition() const;
    QMenu *buildContextMenu();

    // The document's undo history: every change goes through it.
    SequenceUndo &undo() { return m_undo; }
    const SequenceUndo &undo() const { return m_undo; }

    // The editing commands. Each does what its rule allows and nothing
    // otherwise; sequence_commands.cpp pairs them with their rules.
    enum class InsertPlace { AtBeginning, BeforeSelection, AfterSelection };
    void insertCurrentChord(InsertPlace place);
    void replaceWithCurrentChord();
    void removeAllChords();
    void cut();
    void copy();
    void paste(InsertPlace place);
    void invert();
    void transpose();
    void modifyPattern();
    void sendSelectedToPanel();
    // Save (false) or Save As (true); whether it saved.
    bool save(bool askName);
    // What the rules read: the active sequence has chords, the chord panel
    // shows (the host's word for it when it knows), the clipboard holds
    // chords, undo and redo can go.
    bool hasChords() const;
    bool chordPanelVisible() const;
    bool clipboardHoldsChords() const;
    bool isPlaying() const;
    bool canUndo() const;
    bool canRedo() const;

signals:
    // The chords or the document's modified flag may have changed.
    void documentChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateScrollSizes();
    void updateChordsFlag();
    void afterEdit();
    void repaintSelection(int unselected, int selected);
    QRect thumbnailExtent(int index) const;
    void startDrag(int index);
    void endDrag();
    void leftButtonUp(QPoint point);
    void dropOwnChords(QPoint point);
    void dragMove(QPoint point, Qt::MouseButtons buttons);
    std::unique_ptr<CChord> takeCurrentChord();
    QPrinter &printerToUse();
    PrintOptions printOptions() const;
    bool printOn(QPrinter &printer, int fromPage, int toPage, QString *failure);
    CommandState stateForMenu(int id) const;
    void sendFromMenu(int id);
    void moveSelection(int index, bool extend = false);
    void insertDroppedChord(QPoint point, std::unique_ptr<CChord> chord);
    static CQuorView *viewAt(QPoint globalPoint);
    void makeActiveWindow();

    CQuorDoc &m_doc;
    AppState &m_state;
    SequenceViewHost *m_host;
    std::function<bool(bool)> m_save;
    bool m_active = false;
    // The chord under the last press: the one a drag moves.
    int m_pressed = -1;
    // A drag started here: the chords it took out of the sequence, where
    // they came from and the selection before it.
    ChordRecords m_dragged;
    ChordRange m_dragOrigin;
    SequenceSelection m_selectionBeforeDrag;
    SequenceUndo m_undo;
    QTimer m_autoScroll;
    int m_zoomPercent = 100;
    std::unique_ptr<QPrinter> m_ownPrinter;
};
