// The window of one sequence: it owns the document and shows its view.
// Closing it asks to save a modified sequence (Save, Discard, Cancel) and
// stops the sequence when it plays.
#pragma once

#include <QMdiSubWindow>

#include <functional>
#include <memory>
#include <vector>

class AppState;
class CQuorDoc;
class CQuorView;
class SequencePlayerCommands;
class SequenceViewHost;

// Asks for the name to save a sequence under; empty when the user cancels.
using SaveNameAsker = std::function<QString(QWidget *parent, const QString &suggested)>;
// The standard file dialog with the filter "Chord Sequences (*.cms)"; a
// name without a suffix gets ".cms".
QString askSequenceSaveName(QWidget *parent, const QString &suggested);

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    // Creating a sequence window clears the active sequence has chords flag.
    CChildFrame(std::unique_ptr<CQuorDoc> doc, AppState &state, SequenceViewHost *host = nullptr,
                QWidget *parent = nullptr);
    ~CChildFrame() override;

    CQuorDoc &document() const { return *m_doc; }
    CQuorView *view() const { return m_view; }

    // Stops a running playback of the sequence; the window calls it when it
    // closes.
    void setStopPlayback(std::function<void()> stop) { m_stopPlayback = std::move(stop); }
    // Objects that work on the document (its player): they go with the
    // window, before the document.
    void addCompanion(std::unique_ptr<QObject> companion);
    // The window's player (a companion), or null.
    SequencePlayerCommands *player() const { return m_player; }
    void setPlayer(SequencePlayerCommands *player) { m_player = player; }

    void setSaveNameAsker(SaveNameAsker asker) { m_askSaveName = std::move(asker); }
    // Saves under the document's name, asking for one when it has none or
    // askName is set. Failures are shown; returns whether it saved.
    bool save(bool askName);

    // "Quor1" or the file name, marked while the sequence has unsaved changes.
    void refreshTitle();

signals:
    // Saved under a name the user chose (for the recent-file list).
    void savedAs(const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    AppState &m_state;
    std::unique_ptr<CQuorDoc> m_doc;
    CQuorView *m_view;
    std::vector<std::unique_ptr<QObject>> m_companions;
    std::function<void()> m_stopPlayback;
    SequencePlayerCommands *m_player = nullptr;
    SaveNameAsker m_askSaveName = askSequenceSaveName;
    bool m_closed = false;
};
