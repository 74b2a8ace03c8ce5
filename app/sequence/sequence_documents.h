// The sequence windows of the main window's MDI area: File New (titles
// "Quor1", "Quor2", ...), File Open (no window is left open when the file
// cannot be read), the recent-file list, and the sequence windows' commands
// acting on the active window.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>

#include <functional>

#include "sequence/child_frame.h"

class AppState;
class CommandDispatcher;
class CQuorView;
class Profile;
class QMdiArea;
class QMdiSubWindow;
class SequenceViewHost;
class SongSheetWindow;

// Where the index-th new window (0 first) of size window goes in an area of
// that size: a cascade down and to the right, kCascadeStep a window, that
// starts again at the top left before a window would reach past the area.
inline constexpr int kCascadeStep = 24;
QPoint cascadePosition(int index, QSize window, QSize area);
// The size of a new sequence window in an area of that size: three
// quarters of it, at least 320 x 300 and at most 640 x 560, but never
// larger than the area itself.
QSize sequenceWindowSize(QSize area);

// Asks for a sequence to open; empty when the user cancels.
using OpenNameAsker = std::function<QString(QWidget *parent)>;
// The standard file dialog with the filter "Chord Sequences (*.cms)", then
// song sheets (ChordPro and plain text).
QString askSequenceOpenName(QWidget *parent);

class SequenceDocuments : public QObject {
    Q_OBJECT
public:
    SequenceDocuments(AppState &state, QMdiArea &area, SequenceViewHost *host = nullptr,
                      QObject *parent = nullptr);

    // Registers the sequence windows' commands (the view's and the
    // player's), which act on the active window; a new sequence sends
    // ID_REDRAW_FRETBOARD.
    void setCommands(CommandDispatcher *commands);
    // Where the recent-file list is kept.
    void setProfile(Profile *profile) { m_profile = profile; }
    // Runs for every new window before it shows (the player joins it here).
    void setFrameSetup(std::function<void(CChildFrame &)> setup) { m_setup = std::move(setup); }
    void setOpenNameAsker(OpenNameAsker asker) { m_askOpenName = std::move(asker); }
    void setSaveNameAsker(SaveNameAsker asker) { m_askSaveName = std::move(asker); }

    // File New: a sequence with the texts and settings of new sequences.
    CChildFrame *newSequence();
    // Opens path, or shows the window that has it open already. On failure
    // the reason is shown and no window opens: nullptr. A MusicXML score
    // opens as a new, unsaved sequence.
    CChildFrame *openSequence(const QString &path);
    // A song sheet (ChordPro, or plain text with chords over the lyrics) in
    // a window of its own, or the window that has it open already. On
    // failure the reason is shown and no window opens: nullptr.
    SongSheetWindow *openSongSheet(const QString &path);
    // A sequence or a song sheet, by the file's name; whether a window shows it.
    bool openDocument(const QString &path);
    // A recent-file entry: one that no longer opens leaves the list.
    bool openRecentDocument(const QString &path);
    // File Open with the file dialog.
    bool openWithDialog(QWidget *parent = nullptr);

    // Opening many files at once. Qt's MDI area repaints every window's
    // title bar each time one window becomes active, so windows opened
    // between these two calls stay disabled (a disabled window does not
    // activate, not even when it first shows) and none is activated; the
    // end enables them and activates the last one opened. Calls nest.
    void beginOpeningMany();
    void endOpeningMany();

    // Window > Cascade: every window that is not minimized gets the size of
    // a new window (Qt's own cascade shrinks them to their smallest) and
    // the next place of the cascade, the active one last, on top.
    void cascade();

    QList<CChildFrame *> frames() const;
    CChildFrame *activeFrame() const;
    CQuorView *activeView() const;

signals:
    // The recent-file list changed.
    void recentFilesChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keepWindowsInArea();
    CChildFrame *importMusicXml(const QString &path, std::unique_ptr<CQuorDoc> doc);
    CChildFrame *addFrame(std::unique_ptr<CQuorDoc> doc);
    void windowActivated(QMdiSubWindow *window);
    void remember(const QString &path);
    void setOpenPath(CChildFrame *frame, const QString &key);

    AppState &m_state;
    QMdiArea &m_area;
    SequenceViewHost *m_host;
    CommandDispatcher *m_commands = nullptr;
    Profile *m_profile = nullptr;
    std::function<void(CChildFrame &)> m_setup;
    OpenNameAsker m_askOpenName = askSequenceOpenName;
    SaveNameAsker m_askSaveName = askSequenceSaveName;
    // The window last activated. Kept as the base class: while a window is
    // destroyed its CChildFrame part is gone first, and the cast below then
    // finds no frame to deactivate.
    QPointer<QMdiSubWindow> m_active;
    int m_untitled = 0;
    // The canonical path of each window's file as it was opened or last
    // saved, so that opening a file asks the file system once, not once
    // for every open window.
    QHash<const QMdiSubWindow *, QString> m_openPaths;
    QHash<QString, CChildFrame *> m_framesByPath;
    int m_frameCount = 0;
    int m_openingMany = 0;
    QList<QPointer<CChildFrame>> m_heldBack;
};
