// "Tuning and capo": a preset or each string's open note, and the capo.
#pragma once

#include <QDialog>

#include <array>
#include <optional>

#include "settings/tuning_store.h"

class QComboBox;
class QSpinBox;

class TuningDialog : public QDialog {
    Q_OBJECT
public:
    explicit TuningDialog(const TuningSettings &start, QWidget *parent = nullptr);

    TuningSettings result() const;

private:
    void presetChosen(int index);
    void stringChanged();

    QComboBox *m_preset;
    std::array<QComboBox *, 6> m_strings{};
    QSpinBox *m_capo;
    bool m_filling = false;
};

// Shows the dialog; the new settings on OK, nothing on Cancel.
std::optional<TuningSettings> askTuning(const TuningSettings &start, QWidget *parent);

// The status bar's text: "Tuning: Drop D", "Tuning: Standard, capo 2";
// empty in standard tuning without a capo.
QString tuningStatusText(const TuningSettings &strings);
