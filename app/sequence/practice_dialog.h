// "Practice": the tempo, the time signature, the count-in, the metronome,
// the loop and the speed trainer of one sequence.
#pragma once

#include <QDialog>

#include "sequence/practice.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

class PracticeDialog : public QDialog {
    Q_OBJECT
public:
    explicit PracticeDialog(const PracticeRequest &request, QWidget *parent = nullptr);
    PracticeRequest request() const;

private:
    QSpinBox *m_tempo;
    QComboBox *m_timeSignature;
    QComboBox *m_countIn;
    QCheckBox *m_metronome;
    QSpinBox *m_volume;
    QCheckBox *m_loop;
    QSpinBox *m_loops;
    QCheckBox *m_trainer;
    QSpinBox *m_startPercent;
    QSpinBox *m_stepTempo;
    QSpinBox *m_everyLoops;
};

// Shows the dialog on the document and applies what OK leaves; a value the
// player cannot take is said and the dialog stays. True when it applied.
bool runPracticeDialog(CQuorDoc &doc, QWidget *parent);
