/*
 * Lets the user choose a tuning by preset or string by string, together with a capo fret. The six
 * string boxes hold the actual tuning, and the preset box merely reflects them: choosing a preset
 * fills the strings, and any string change looks up the matching preset again. m_filling holds
 * back that lookup while several boxes are being set. result reads the widgets afresh at each
 * call.
 */
#include "chordpanel/tuning_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const char *const kStringLabels[6] = {"String &6 (low)", "String &5", "String &4",
                                      "String &3", "String &2", "String &1 (high)"};

QString customName() {
    return QStringLiteral("Custom");
}

} // namespace

TuningDialog::TuningDialog(const TuningSettings &start, QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Tuning and capo"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    m_preset = new QComboBox(this);
    m_preset->setObjectName(QStringLiteral("preset"));
    // Entries follow the order of presetTunings(), so an entry's index is the preset's index, and
    // "Custom" comes last at index presets.size().
    for (const voicing::Tuning &preset : voicing::presetTunings())
        m_preset->addItem(QString::fromStdString(preset.name + "  (" + preset.spelledNotesText() + ")"));
    m_preset->addItem(customName());
    form->addRow(QStringLiteral("&Tuning"), m_preset);

    for (int s = 0; s < 6; ++s) {
        auto *box = new QComboBox(this);
        box->setObjectName(QStringLiteral("string%1").arg(s));
        // Entry k is the note kLowestOpenNote + k, which is why the index is found elsewhere by
        // subtracting kLowestOpenNote; the note itself travels as item data.
        for (int note = voicing::kLowestOpenNote; note <= voicing::kHighestOpenNote; ++note)
            box->addItem(QString::fromStdString(voicing::noteText(note)), note);
        m_strings[static_cast<std::size_t>(s)] = box;
        form->addRow(QString::fromLatin1(kStringLabels[s]), box);
        connect(box, &QComboBox::currentIndexChanged, this, [this] { stringChanged(); });
    }

    m_capo = new QSpinBox(this);
    m_capo->setObjectName(QStringLiteral("capo"));
    m_capo->setRange(0, voicing::kMaxCapo);
    // Shown in place of "Fret 0" when the box is at its minimum.
    m_capo->setSpecialValueText(QStringLiteral("No capo"));
    m_capo->setPrefix(QStringLiteral("Fret "));
    form->addRow(QStringLiteral("&Capo"), m_capo);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    m_filling = true;
    // The open notes must lie between kLowestOpenNote and kHighestOpenNote: an index outside the
    // list leaves the box without a current entry.
    for (int s = 0; s < 6; ++s)
        m_strings[static_cast<std::size_t>(s)]->setCurrentIndex(start.tuning.open[static_cast<std::size_t>(s)] -
                                                                 voicing::kLowestOpenNote);
    m_capo->setValue(start.capo);
    m_filling = false;
    stringChanged();
    // activated reports user choices but not setCurrentIndex, so the update in stringChanged does
    // not come back as a chosen preset.
    connect(m_preset, &QComboBox::activated, this, [this](int index) { presetChosen(index); });
}

void TuningDialog::presetChosen(int index) {
    const auto &presets = voicing::presetTunings();
    if (index < 0 || index >= static_cast<int>(presets.size()))
        return; // "Custom" keeps the strings as they are
    m_filling = true;
    for (int s = 0; s < 6; ++s)
        m_strings[static_cast<std::size_t>(s)]->setCurrentIndex(
            presets[static_cast<std::size_t>(index)].open[static_cast<std::size_t>(s)] - voicing::kLowestOpenNote);
    // Cleared before the call below, which would otherwise return at once and leave the preset box
    // unmatched.
    m_filling = false;
    stringChanged();
}

void TuningDialog::stringChanged() {
    if (m_filling)
        return;
    const voicing::Tuning tuning = result().tuning;
    const auto &presets = voicing::presetTunings();
    int index = static_cast<int>(presets.size()); // Custom
    // The loop runs to the end, so of several equal presets the last one is selected.
    for (std::size_t i = 0; i < presets.size(); ++i) {
        if (presets[i] == tuning)
            index = static_cast<int>(i);
    }
    m_preset->setCurrentIndex(index);
}

TuningSettings TuningDialog::result() const {
    TuningSettings out;
    for (int s = 0; s < 6; ++s)
        out.tuning.open[static_cast<std::size_t>(s)] = m_strings[static_cast<std::size_t>(s)]->currentData().toInt();
    // A display name that is just the spelled notes means the tuning has no name of its own, and
    // it is stored as "Custom".
    out.tuning.name = out.tuning.displayName() == out.tuning.spelledNotesText() ? "Custom" : out.tuning.displayName();
    out.capo = m_capo->value();
    return out;
}

std::optional<TuningSettings> askTuning(const TuningSettings &start, QWidget *parent) {
    TuningDialog dialog(start, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Read while the dialog still exists, as the values live in its widgets.
    return dialog.result();
}

QString tuningStatusText(const TuningSettings &strings) {
    if (strings.isStandard())
        return {};
    QString text = QStringLiteral("Tuning: ") + QString::fromStdString(strings.tuning.displayName());
    if (strings.capo > 0)
        text += QStringLiteral(", capo %1").arg(strings.capo);
    return text;
}
