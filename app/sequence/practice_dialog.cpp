/*
 * Edits a practice request in a modal dialog and applies it to a document. The constructor fills
 * the widgets from the request and request() reads them into a new one, so both must treat a field
 * the same way. The document changes only through applyPracticeRequest(), and a refused request
 * brings the same dialog up again.
 */
#include "sequence/practice_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/messages.h"
#include "data/quor_doc.h"
#include "widgets/dialog_buttons.h"

namespace {

// The range must go in before the value: a spin box clamps a value to the range in force, so 120
// set first would end as 99, the default maximum.
QSpinBox *spin(int low, int high, int value, const QString &suffix = {}) {
    auto *box = new QSpinBox;
    box->setRange(low, high);
    box->setValue(value);
    box->setSuffix(suffix);
    return box;
}

} // namespace

PracticeDialog::PracticeDialog(const PracticeRequest &request, QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Practice"));
    const PracticeSettings &p = request.practice;
    // Wider than the player's range, so a wrong tempo is said, not hidden.
    m_tempo = spin(1, 999, request.tempo, QStringLiteral(" BPM"));
    m_tempo->setObjectName(QStringLiteral("tempo"));
    m_timeSignature = new QComboBox;
    m_timeSignature->setObjectName(QStringLiteral("timeSignature"));
    // Editable, so a text that is not in the list can be typed; it is checked when the request is
    // applied.
    m_timeSignature->setEditable(true);
    for (const TimeSignature &signature : kTimeSignatures)
        m_timeSignature->addItem(timeSignatureText(signature));
    m_timeSignature->setCurrentText(request.timeSignature);
    m_countIn = new QComboBox;
    m_countIn->setObjectName(QStringLiteral("countIn"));
    m_countIn->addItems({QStringLiteral("None"), QStringLiteral("1 bar"), QStringLiteral("2 bars")});
    // The index is the number of bars, and request() reads it back as such, so the order of the
    // items matters.
    m_countIn->setCurrentIndex(p.countInBars);
    m_metronome = new QCheckBox(QStringLiteral("Metronome while playing"));
    m_metronome->setChecked(p.metronome);
    m_volume = spin(1, 127, p.metronomeVolume);
    m_loop = new QCheckBox(QStringLiteral("Loop"));
    m_loop->setChecked(p.loop);
    m_loops = spin(0, 999, p.loops);
    // The special text replaces the lowest value: 0 loops reads as "Until stopped".
    m_loops->setSpecialValueText(QStringLiteral("Until stopped"));
    m_trainer = new QCheckBox(QStringLiteral("Speed trainer"));
    m_trainer->setChecked(p.trainer);
    m_startPercent = spin(10, 100, p.trainerStartPercent, QStringLiteral(" %"));
    m_stepTempo = spin(1, 100, p.trainerStepTempo, QStringLiteral(" BPM"));
    m_everyLoops = spin(1, 100, p.trainerEveryLoops);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Tempo :"), m_tempo);
    form->addRow(QStringLiteral("Time signature :"), m_timeSignature);
    form->addRow(QStringLiteral("Count-in :"), m_countIn);
    form->addRow(m_metronome);
    form->addRow(QStringLiteral("Click volume :"), m_volume);
    form->addRow(m_loop);
    form->addRow(QStringLiteral("Loops :"), m_loops);
    form->addRow(m_trainer);
    form->addRow(QStringLiteral("Start at :"), m_startPercent);
    form->addRow(QStringLiteral("Add :"), m_stepTempo);
    form->addRow(QStringLiteral("Every loops :"), m_everyLoops);
    // The widgets were made without a parent; this layout hands them to the dialog, which then
    // deletes them.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(makeOkCancelButtons(this));
}

PracticeRequest PracticeDialog::request() const {
    PracticeRequest r;
    r.tempo = m_tempo->value();
    // The text is passed on as typed, not yet parsed.
    r.timeSignature = m_timeSignature->currentText();
    r.practice.countInBars = m_countIn->currentIndex();
    r.practice.metronome = m_metronome->isChecked();
    r.practice.metronomeVolume = m_volume->value();
    r.practice.loop = m_loop->isChecked();
    r.practice.loops = m_loops->value();
    r.practice.trainer = m_trainer->isChecked();
    r.practice.trainerStartPercent = m_startPercent->value();
    r.practice.trainerStepTempo = m_stepTempo->value();
    r.practice.trainerEveryLoops = m_everyLoops->value();
    return r;
}

bool runPracticeDialog(CQuorDoc &doc, QWidget *parent) {
    // One dialog serves the whole loop, so after a refusal the fields still hold what was entered.
    PracticeDialog dialog(practiceRequestOf(doc), parent);
    while (dialog.exec() == QDialog::Accepted) {
        const QString problem = applyPracticeRequest(doc, dialog.request());
        if (problem.isEmpty())
            return true;
        showMessage(problem, QStringLiteral("Practice"), MessageIcon::Warning);
    }
    return false;
}
