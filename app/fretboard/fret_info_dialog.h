// "Fretboard configuration info": the free configuration's title and
// comments. OK takes the boxes' texts, Cancel keeps the previous ones.
#pragma once

#include <QDialog>

#include "fretboard/fretboard_config_file.h"

class QLineEdit;
class QPlainTextEdit;

class CFretInfoDlg : public QDialog {
    Q_OBJECT
public:
    CFretInfoDlg(FretboardConfiguration &config, QWidget *parent = nullptr);

    QLineEdit *titleBox() const { return m_title; }
    QPlainTextEdit *commentsBox() const { return m_comments; }

    void accept() override;

private:
    FretboardConfiguration &m_config;
    QLineEdit *m_title;
    QPlainTextEdit *m_comments;
};
