/*
 * Shows the help pages in a text browser whose own history drives the Back and Forward buttons.
 * The browser's availability signals enable and disable them, so the window keeps no navigation
 * state itself.
 */
#include "help_window.h"

#include "res/pictures.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

CHelpWindow::CHelpWindow(QWidget *parent) : QWidget(parent, Qt::Window), m_browser(new QTextBrowser(this)) {
    initQuorResources();
    setWindowTitle(QStringLiteral("Quor Help"));
    resize(760, 600);

    auto *back = new QPushButton(QStringLiteral("&Back"), this);
    auto *forward = new QPushButton(QStringLiteral("&Forward"), this);
    auto *contents = new QPushButton(QStringLiteral("&Contents"), this);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    // The lambda drops the button's checked argument and calls showTopic() with its empty default,
    // which leads to the contents page.
    connect(contents, &QPushButton::clicked, this, [this] { showTopic(); });
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    m_browser->setOpenExternalLinks(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);
    showTopic();
    // Browsing starts from the contents page with nothing to go back to.
    m_browser->clearHistory();
}

void CHelpWindow::showTopic(const QString &page) {
    const QUrl index(helpIndexPage());
    // A page name is resolved against the index address, so "chord_panel.html" is looked up beside
    // the contents page.
    m_browser->setSource(page.isEmpty() ? index : index.resolved(QUrl(page)));
}
