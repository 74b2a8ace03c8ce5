/*
 * Shows one splash window at a time and takes it away on a timeout, a key or a mouse press.
 * AllowSplash(true) must come before ShowSplash, which puts the window in s_current and installs
 * it as an event filter on the whole application. The timer and the filter both end in HideSplash.
 * The static methods reach the window through s_current and accept that there may be none.
 */
#include "splash_window.h"

#include "res/ids.h"
#include "res/pictures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QWindow>

namespace {

bool s_allowed = false;
QPointer<CSplashWnd> s_current;

bool isPressThatHides(const QEvent *event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress: {
        const Qt::MouseButton button = static_cast<const QMouseEvent *>(event)->button();
        return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
    }
    default:
        return false;
    }
}

} // namespace

void CSplashWnd::AllowSplash(bool allowed) {
    s_allowed = allowed;
}

bool CSplashWnd::splashAllowed() {
    return s_allowed;
}

CSplashWnd *CSplashWnd::current() {
    return s_current.data();
}

CSplashWnd::CSplashWnd(QWidget *parent, const QString &picture)
    : QWidget(parent ? parent->window() : nullptr, Qt::SplashScreen | Qt::FramelessWindowHint),
      m_picture(picture), m_owner(parent ? parent->window() : nullptr) {
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::ArrowCursor);
}

CSplashWnd::~CSplashWnd() {
    // Covers a splash deleted along with its owner window, which does not pass through HideSplash.
    qApp->removeEventFilter(this);
}

void CSplashWnd::ShowSplash(QWidget *parent, const QString &picture) {
    if (!s_allowed || s_current)
        return;
    initQuorResources();
    auto *splash = new CSplashWnd(parent, picture.isEmpty() ? bitmapPicture(IDB_SPLASH) : picture);
    // Checked before s_current is set, so after a failed load a later call may try again.
    if (!splash->m_picture.isValid()) {
        delete splash;
        return;
    }
    s_current = splash;
    splash->setFixedSize(splash->m_picture.defaultSize());
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // A 400 by 300 splash on a 1920 by 1080 screen at the origin: (959, 539) less (199, 149) puts
    // its corner at (760, 390).
    if (screen)
        splash->move(screen->geometry().center() - splash->rect().center());
    qApp->installEventFilter(splash);
    splash->startTimer(kTimeoutMs, Qt::PreciseTimer);
    splash->show();
    splash->repaint();
}

void CSplashWnd::raiseSplash() {
    // Window managers stack a newly mapped window on top and may ignore a
    // raise from the program: mapped again, the splash is the newest.
    if (CSplashWnd *splash = s_current.data()) {
        // hide() does not set off WA_DeleteOnClose as close() would, so the same window and its
        // running timer go on.
        splash->hide();
        splash->show();
        splash->raise();
    }
}

void CSplashWnd::waitUntilSeen(int maxMs) {
    QElapsedTimer clock;
    clock.start();
    // Reads s_current on each call: the timer may take the splash away while events run, and that
    // ends the wait too.
    const auto seen = [] {
        const CSplashWnd *splash = s_current.data();
        return splash == nullptr ||
               (splash->windowHandle() != nullptr && splash->windowHandle()->isExposed());
    };
    while (!seen() && clock.elapsed() < maxMs) {
        // Key and mouse input is not lost: it stays queued until events are processed without this
        // flag.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!seen())
            QThread::usleep(200);
    }
    // The exposure's flush of the painted picture.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool CSplashWnd::FilterSplashMessage(const QEvent *event) {
    if (s_current && isPressThatHides(event))
        HideSplash();
    return false;
}

void CSplashWnd::HideSplash() {
    CSplashWnd *splash = s_current.data();
    if (!splash)
        return;
    // Cleared before close(), so that events sent while closing find no splash and cannot hide it
    // a second time.
    s_current = nullptr;
    qApp->removeEventFilter(splash);
    QWidget *owner = splash->m_owner;
    splash->close(); // deletes it later, outside whatever event is running
    if (owner && owner->isVisible())
        owner->repaint();
}

bool CSplashWnd::eventFilter(QObject *watched, QEvent *event) {
    FilterSplashMessage(event);
    return QWidget::eventFilter(watched, event);
}

void CSplashWnd::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    m_picture.render(&painter, rect());
}

void CSplashWnd::timerEvent(QTimerEvent *) {
    HideSplash();
}
