// "Chord info": the current fingering explained string by string. It only
// reads the chord it is given.
#pragma once

#include <QDialog>

#include "chordpanel/chord_info.h"

class QLabel;

class CChordInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit CChordInfoDlg(const ChordInfo &info, QWidget *parent = nullptr);

    // The value shown by the control of this id (1126 .. 1154), for tests
    // and for whoever reads the dialog.
    QString valueOf(int controlId) const;

private:
    QLabel *addValue(int controlId, const QString &text);
};
