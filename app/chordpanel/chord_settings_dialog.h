// "Velisto settings": how the chord diagram is drawn (barre, fingering,
// root marks) and how the chord players sound (instrument, arpeggio speed,
// staccato). OK writes the settings back, Cancel leaves them.
#pragma once

#include <functional>

#include <QDialog>
#include <QStringList>

#include "settings/app_state.h"

class CMidiOut;
class QCheckBox;
class QComboBox;
class QListWidget;

class CChordSettingsDlg : public QDialog {
    Q_OBJECT
public:
    // instrumentNames: the 128 program names in program order; empty gives
    // the names of the MIDI output.
    explicit CChordSettingsDlg(ChordPanelSettings &settings, QWidget *parent = nullptr,
                               QStringList instrumentNames = {});

    // The 128 names "0 Acoustic grand piano" .. "127 Gunshot".
    static QStringList instrumentNames();

    // Adds a "&Tuning and capo..." button above OK and Cancel that runs open.
    void addTuningButton(std::function<void()> open);

    // The arpeggio step the speed list shows in its one row: the entry
    // "100" is step 1, "1" is step 100.
    int shownArpeggioStep() const;

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void scrollSpeedToStep(int step);

    ChordPanelSettings &m_settings;
    QCheckBox *m_showBarre;
    QCheckBox *m_showFingering;
    QCheckBox *m_markRoot;
    QCheckBox *m_staccato;
    QComboBox *m_instrument;
    QListWidget *m_speed;
    bool m_scrolled = false;
};

// What follows the dialog, whichever button closed it: the players' new
// instrument goes out on the chord channel and every sounding note stops.
// The caller also repaints the diagram.
void afterChordSettings(CMidiOut &midiOut, const ChordPanelSettings &settings);
