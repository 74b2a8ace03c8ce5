// "About Quor": the program's name and version, two credit lines and the
// system info (physical memory, free disk space of the current folder).
#pragma once

#include <QDialog>

class QLabel;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    // memoryText and diskText are the two system figures (about_info.h);
    // the memory line names what its figure counts.
    CAboutDlg(const QString &memoryText, const QString &diskText, QWidget *parent = nullptr);

    QString memoryText() const;
    QString diskText() const;

private:
    QLabel *m_memory;
    QLabel *m_disk;
};
