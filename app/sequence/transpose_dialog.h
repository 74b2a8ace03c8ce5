// "Transpose": how far, which way, and which chords.
#pragma once

#include <QDialog>

#include <optional>

class QRadioButton;
class QSpinBox;

struct TransposeRequest {
    int semitones = 2; // -11..-1 down, 1..11 up
    bool selectedOnly = false;
};

class TransposeDialog : public QDialog {
    Q_OBJECT
public:
    // Without a selected chord only the whole sequence can be chosen.
    TransposeDialog(bool hasSelection, QWidget *parent = nullptr);

    TransposeRequest request() const;
    void setRequest(const TransposeRequest &request);

private:
    QSpinBox *m_semitones;
    QRadioButton *m_up;
    QRadioButton *m_down;
    QRadioButton *m_selected;
    QRadioButton *m_whole;
};

// Shows the dialog; the request on OK, nothing on Cancel.
std::optional<TransposeRequest> askTranspose(bool hasSelection, QWidget *parent);

// Says how many chords kept their key, when any did.
void reportTransposeSkips(int skipped);
