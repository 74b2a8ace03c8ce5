/*
 * Lays out a finished ChordInfo as a read-only dialog: a block of chord-wide values, a grid with
 * one row per string, and a Close button. Each value sits in a label whose object name is its
 * control id, and valueOf finds it again by that name. The strings are copied into the labels
 * once, in the constructor, so a later chord change does not reach an open dialog.
 */
#include "chordpanel/chord_info_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "res/ids.h"

CChordInfoDlg::CChordInfoDlg(const ChordInfo &info, QWidget *parent) : QDialog(parent) {
    setObjectName(QString::number(IDD_CHORD_INFO));
    setWindowTitle(QStringLiteral("Chord info"));

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Chord name:")), 0, 0);
    // The value spans columns 1 to 4, while the position row below splits the same columns into
    // number, "of" and count.
    top->addWidget(addValue(IDC_INFO_CHORD_NAME, info.chordName), 0, 1, 1, 4);
    top->addWidget(new QLabel(QStringLiteral("Position:")), 1, 0);
    top->addWidget(addValue(IDC_INFO_POSITION, info.position), 1, 1);
    top->addWidget(new QLabel(QStringLiteral("  of  ")), 1, 2);
    top->addWidget(addValue(IDC_INFO_POSITION_COUNT, info.positionCount), 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Type:")), 2, 0);
    top->addWidget(addValue(IDC_INFO_MOVEABLE, info.moveable), 2, 1, 1, 4);
    top->addWidget(new QLabel(QStringLiteral("Alchemy:")), 3, 0);
    top->addWidget(addValue(IDC_INFO_ALCHEMY, info.alchemy), 3, 1, 1, 4);
    // Column 4 takes the spare width, which keeps the two position numbers next to their "of".
    top->setColumnStretch(4, 1);

    auto *details = new QGroupBox(QStringLiteral("Details"));
    auto *grid = new QGridLayout(details);
    const QStringList headings = {QStringLiteral("String"), QStringLiteral("Fret"), QStringLiteral("Pitch"),
                                  QStringLiteral("Interval"), QStringLiteral("Int. in halftones")};
    for (int c = 0; c < headings.size(); ++c)
        grid->addWidget(new QLabel(headings.at(c)), 0, c);
    // High E at the top, as a guitarist reads tablature.
    for (int row = 0; row < 6; ++row) {
        // Control ids count down from the low E string: grid row 0 shows string 5, the high E,
        // under the low E id minus 5. The row is shifted by one in the grid because the headings
        // occupy row 0.
        const int i = 5 - row;
        const ChordInfoString &s = info.strings[static_cast<std::size_t>(i)];
        grid->addWidget(new QLabel(s.label), row + 1, 0);
        grid->addWidget(addValue(IDC_INFO_FRET_LOW_E - i, s.fret), row + 1, 1);
        grid->addWidget(addValue(IDC_INFO_PITCH_LOW_E - i, s.pitch), row + 1, 2);
        grid->addWidget(addValue(IDC_INFO_INTERVAL_LOW_E - i, s.interval), row + 1, 3);
        grid->addWidget(addValue(IDC_INFO_HALFTONES_LOW_E - i, s.halftones), row + 1, 4);
    }

    auto *buttons = new QDialogButtonBox;
    // The accept role makes the button box emit accepted, which closes the dialog through the
    // connection below.
    QPushButton *close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::AcceptRole);
    close->setObjectName(QString::number(IDOK));
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(details);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The label is created without a parent; it gets one when its layout is installed on the dialog or
// the group box. From then on Qt deletes it with the dialog.
QLabel *CChordInfoDlg::addValue(int controlId, const QString &text) {
    auto *label = new QLabel(text);
    label->setObjectName(QString::number(controlId));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(40);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QString CChordInfoDlg::valueOf(int controlId) const {
    // The search goes through nested children too, so values inside the group box are found. An
    // unknown id gives an empty string.
    const auto *label = findChild<QLabel *>(QString::number(controlId));
    return label != nullptr ? label->text() : QString();
}
