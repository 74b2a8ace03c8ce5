// "About the author...": a picture, four lines about the author and "WOW!".
#pragma once

#include <QDialog>

class CAuthorDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAuthorDlg(QWidget *parent = nullptr);
};
