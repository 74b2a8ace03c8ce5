// The chord panel: the diagram, the root and type lists, the position boxes,
// "+8va", the player buttons and the panel's dialogs, laid out as its
// template says, and under it the "Chord" box that reads a typed chord
// symbol. The panel carries out its own commands through the
// dispatcher; what it needs of the main frame comes through the host.
#pragma once

#include <QWidget>

#include <memory>
#include <optional>

#include "chordpanel/current_chord.h"
#include "sound/chord_players.h"
#include "widgets/panel_builder.h"

class AppState;
class ChordPlayer;
class CChordButton;
class CMidiOut;
class CommandDispatcher;
class QComboBox;
class QLabel;
class QLineEdit;

class CChordBar : public QWidget {
    Q_OBJECT
public:
    // The height of the "Chord" row under the panel's template, in pixels.
    static constexpr int kChordRowHeight = 24;
    // The keys that put the focus on the root list, the type list and the
    // chord symbol box.
    static constexpr const char *kRootListKeys = "Alt+R";
    static constexpr const char *kTypeListKeys = "Alt+T";
    static constexpr const char *kChordBoxKeys = "Alt+C";

    CChordBar(AppState &state, CommandDispatcher &commands, CMidiOut &midiOut, ChordPlayer &player,
              ChordPanelHost *host, QWidget *parent = nullptr);
    ~CChordBar() override;

    CurrentChordModel &model() { return m_model; }
    CChordButton *diagram() const { return m_diagram; }
    QComboBox *pitchBox() const { return m_pitchBox; }
    QComboBox *typeBox() const { return m_typeBox; }
    QLineEdit *chordBox() const { return m_chordBox; }

    // Puts the lists on the model's selections (after a chord was applied).
    void showListSelections();
    // The drop target of a chord dragged from the diagram.
    void setActiveSequenceView(std::function<QWidget *()> activeView);

    // The panel at the zoom in force; never smaller than at scale 1.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Fixed at a scale, or (nullopt) growing with its dock from the size
    // at scale 1.
    void setFixedScale(std::optional<qreal> scale);
    // The scale the panel is drawn at: the largest that fits its size.
    qreal scale() const { return m_panel.scale; }

protected:
    // A move with the left button down over the panel's background starts
    // the drag of the current chord, as one over the diagram does.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // "More voicings...", the chord info, the settings and the tuning.
    void contextMenuEvent(QContextMenuEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void connectCommands();
    // Lays the panel, the diagram and the "Chord" row out at scale.
    void layOut(qreal scale);
    QSize baseSize() const;
    void onListsChanged();
    void applyChordSymbol();
    ChordPitches currentPitches() const;

    AppState &m_state;
    CommandDispatcher &m_commands;
    CMidiOut &m_midiOut;
    ChordPlayer &m_player;
    CurrentChordModel m_model;
    BuiltPanel m_panel;
    CChordButton *m_diagram = nullptr;
    QComboBox *m_pitchBox = nullptr;
    QComboBox *m_typeBox = nullptr;
    QLineEdit *m_chordBox = nullptr;
    QLabel *m_chordLabel = nullptr;
    std::optional<qreal> m_fixedScale;
};
