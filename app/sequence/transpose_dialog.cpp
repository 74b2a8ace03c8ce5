/*
 * Asks how far, which way and for which chords to transpose, and hands the answer back as a
 * TransposeRequest; no chord is moved here. askTranspose fills a fresh dialog from the last
 * accepted request, runs it, and reads the widgets back only after OK. The signed distance is
 * split between a spin box for its size and two radio buttons for its sign, and request() and
 * setRequest() convert between the two forms.
 */
#include "sequence/transpose_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/messages.h"
#include "data/quor_doc.h"
#include "sequence/sequence_editing.h"
#include "sequence/transpose.h"
#include "settings/app_state.h"
#include "settings/tuning_store.h"

TransposeDialog::TransposeDialog(bool hasSelection, QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Transpose"));
    auto *layout = new QVBoxLayout(this);

    auto *byBox = new QGroupBox(QStringLiteral("By"), this);
    auto *byLayout = new QHBoxLayout(byBox);
    m_semitones = new QSpinBox(byBox);
    m_semitones->setObjectName(QStringLiteral("semitones"));
    // Starts at 1 because a move by 0 changes nothing; the upper end is the limit the transposing
    // code itself checks, so no choice made here is refused for its size.
    m_semitones->setRange(1, kMaxTransposeSemitones);
    m_semitones->setValue(2);
    m_semitones->setSuffix(QStringLiteral(" semitones"));
    m_up = new QRadioButton(QStringLiteral("&Up"), byBox);
    m_up->setObjectName(QStringLiteral("up"));
    m_down = new QRadioButton(QStringLiteral("&Down"), byBox);
    m_down->setObjectName(QStringLiteral("down"));
    m_up->setChecked(true);
    byLayout->addWidget(m_semitones);
    byLayout->addWidget(m_up);
    byLayout->addWidget(m_down);
    layout->addWidget(byBox);

    // Radio buttons exclude each other within one parent, so a second box keeps this choice
    // independent of Up and Down.
    auto *whichBox = new QGroupBox(QStringLiteral("Chords"), this);
    auto *whichLayout = new QVBoxLayout(whichBox);
    m_selected = new QRadioButton(QStringLiteral("The &selected chord"), whichBox);
    m_selected->setObjectName(QStringLiteral("selected"));
    m_whole = new QRadioButton(QStringLiteral("The &whole sequence"), whichBox);
    m_whole->setObjectName(QStringLiteral("whole"));
    // This enabled state is the only record of hasSelection; request() and setRequest() both test
    // it.
    m_selected->setEnabled(hasSelection);
    m_whole->setChecked(true);
    whichLayout->addWidget(m_selected);
    whichLayout->addWidget(m_whole);
    layout->addWidget(whichBox);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

TransposeRequest TransposeDialog::request() const {
    TransposeRequest r;
    // 3 with Down checked gives -3.
    r.semitones = m_semitones->value() * (m_down->isChecked() ? -1 : 1);
    r.selectedOnly = m_selected->isEnabled() && m_selected->isChecked();
    return r;
}

void TransposeDialog::setRequest(const TransposeRequest &request) {
    // -5 shows as 5 with Down checked; the spin box pulls a size outside its range to the nearest
    // end.
    m_semitones->setValue(std::abs(request.semitones));
    (request.semitones < 0 ? m_down : m_up)->setChecked(true);
    (request.selectedOnly && m_selected->isEnabled() ? m_selected : m_whole)->setChecked(true);
}

std::optional<TransposeRequest> askTranspose(bool hasSelection, QWidget *parent) {
    // The last choice is offered again.
    static TransposeRequest last;
    TransposeDialog dialog(hasSelection, parent);
    dialog.setRequest(last);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Reached only on OK, so Cancel leaves the earlier choice in place. An OK given without a
    // selection stores selectedOnly as false, and the next dialog then starts on the whole
    // sequence.
    last = dialog.request();
    return last;
}

void reportTransposeSkips(int skipped) {
    if (skipped > 0)
        showMessage(QStringLiteral("%1 chord(s) kept their key: their root or type is unknown.").arg(skipped),
                    QStringLiteral("Transpose"));
}
