// The help window: the program's HTML help pages from the resources, with
// back, forward and contents buttons.
#pragma once

#include <QWidget>

class QTextBrowser;

class CHelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit CHelpWindow(QWidget *parent = nullptr);

    // Shows a page of the help ("chord_panel.html"), or the contents page
    // when page is empty.
    void showTopic(const QString &page = QString());
    QTextBrowser *browser() const { return m_browser; }

private:
    QTextBrowser *m_browser;
};
