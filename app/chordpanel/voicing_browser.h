// "More voicings...": every playable voicing of the current chord in the
// tuning and capo in force, as small diagrams, the most playable first,
// with the filters a player asks for (strings, frets, bass, top note,
// number of strings, drop 2 and drop 3, open strings). A click plays a
// voicing; "Use" (or a double click) makes it the chord panel's current
// position, and so the fingering a chord inserted into a sequence keeps.
#pragma once

#include <QAbstractListModel>
#include <QDialog>
#include <QPixmap>

#include <array>
#include <functional>
#include <vector>

#include "voicing_list.h"
#include "zv_chord.h"

class AppState;
class QCheckBox;
class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class QSpinBox;

// The diagrams of a list of voicings, each painted when first shown.
class VoicingDiagramModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit VoicingDiagramModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    // The voicings and how to draw them: the capo, the string names and
    // the left-handed view of the chord panel.
    void setVoicings(std::vector<ChordPosition> voicings, int capo, const std::array<QString, 6> &stringNames,
                     bool mirrored);
    const std::vector<ChordPosition> &voicings() const { return m_voicings; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::vector<ChordPosition> m_voicings;
    int m_capo = 0;
    std::array<QString, 6> m_stringNames{};
    bool m_mirrored = false;
    mutable std::vector<QPixmap> m_pixmaps;
};

class VoicingBrowserDialog : public QDialog {
    Q_OBJECT
public:
    using Player = std::function<void(const std::array<unsigned char, 6> &pitches)>;

    VoicingBrowserDialog(AppState &state, Player player, QWidget *parent = nullptr);

    // What the filters ask for, as the widgets show it; setting it moves
    // the widgets and filters again.
    voicing::VoicingFilter filter() const;
    void setFilter(const voicing::VoicingFilter &filter);
    // The voicings that pass, in the order shown.
    const std::vector<ChordPosition> &shown() const { return m_model->voicings(); }
    // "12 voicings, the most playable first", or what the filters left out.
    QString statusText() const;

    // Plays the shown voicing at index, and makes it the current position.
    void play(int index);
    void use(int index);

private:
    void refresh();
    QString chordName() const;

    AppState &m_state;
    Player m_play;
    std::vector<ChordPosition> m_all;
    std::array<QString, 6> m_stringNames{}; // empty in standard tuning
    std::array<QCheckBox *, 6> m_strings{};
    QSpinBox *m_lowestFret = nullptr;
    QSpinBox *m_highestFret = nullptr;
    QComboBox *m_bass = nullptr;
    QComboBox *m_top = nullptr;
    QComboBox *m_count = nullptr;
    QComboBox *m_drop = nullptr;
    QCheckBox *m_openOnly = nullptr;
    QListView *m_list = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_use = nullptr;
    VoicingDiagramModel *m_model = nullptr;
    int m_lastFret = 24;
};
