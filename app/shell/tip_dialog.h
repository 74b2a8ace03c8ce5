// The tip of the day: a tip from "tips.txt" in green on black under the
// bulb picture, "&Next Tip", and the start-up check box that "&Close"
// stores (Escape stores nothing).
#pragma once

#include "tips_file.h"

#include <QDialog>
#include <QSvgRenderer>

class QCheckBox;
class QLabel;
class QPushButton;
class Profile;

class CTipDlg : public QDialog {
    Q_OBJECT
public:
    // Opens the tips file and reads the first tip at once, so the caller
    // can ask showAtStartup() before deciding to show the dialog.
    explicit CTipDlg(Profile &profile, const QString &tipsPath = QStringLiteral("tips.txt"),
                     QWidget *parent = nullptr);

    bool showAtStartup() const { return m_tips.showAtStartup(); }
    QString tipText() const;

    // "&Close": reads the check box back and stores the start-up choice.
    void accept() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showNextTip();

    TipsFile m_tips;
    QSvgRenderer m_bulb;
    QRect m_pictureArea;
    QLabel *m_text;
    QCheckBox *m_startup;
    QPushButton *m_next;
};
