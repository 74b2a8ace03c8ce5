/*
 * Exercises the life of the splash window: the permission to appear, showing and painting, the
 * start-up wait, and removal by time, key or mouse button. CSplashWnd is driven through static
 * calls, so the permission and the current splash would carry over into the next test if the
 * fixture's destructor did not reset them. Tests that expect a splash call AllowSplash(true)
 * before ShowSplash and then look at current(). Removal is checked through splashGone(), which
 * carries out pending deletions before it looks.
 */
#include "shell/splash_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>
#include "qt_test_app.h"

namespace {

// Qt needs a QApplication before the fixture's widgets are built, so it is requested during static
// initialisation, ahead of the test bodies.
const auto &kQtApp = testAppEnvironment<QApplication>();

class SplashTest : public testing::Test {
protected:
    SplashTest() {
        auto *layout = new QVBoxLayout(&m_main);
        m_button = new QPushButton("Strum", &m_main);
        m_edit = new QLineEdit(&m_main);
        layout->addWidget(m_button);
        layout->addWidget(m_edit);
    }
    // No event loop runs between tests, so a deletion queued with deleteLater() is delivered by
    // hand. Withdrawing the permission matters to the test that expects splashAllowed() to be
    // false at its start. m_main is still alive here, because members are destroyed after this
    // body.
    ~SplashTest() override {
        CSplashWnd::HideSplash();
        CSplashWnd::AllowSplash(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A failed ASSERT leaves only this helper; the calling test carries on.
    void showMainWindow() {
        m_main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_main));
    }
    // Static, so that it can also be handed to qWaitFor as the predicate.
    static bool splashGone() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return CSplashWnd::current() == nullptr;
    }

    QWidget m_main;
    QPushButton *m_button;
    QLineEdit *m_edit;
};

TEST_F(SplashTest, NothingIsShownUnlessTheSplashIsAllowed) {
    EXPECT_FALSE(CSplashWnd::splashAllowed());
    CSplashWnd::ShowSplash(&m_main);
    EXPECT_EQ(CSplashWnd::current(), nullptr);
}

TEST_F(SplashTest, TheStartUpPauseLastsUntilTheSplashIsShownAndNoLonger) {
    QElapsedTimer clock;
    clock.start();
    CSplashWnd::waitUntilSeen(5000); // no splash: nothing to wait for
    EXPECT_LT(clock.elapsed(), 1000);

    CSplashWnd::AllowSplash(true);
    CSplashWnd::ShowSplash(&m_main);
    CSplashWnd *splash = CSplashWnd::current();
    ASSERT_NE(splash, nullptr);
    clock.restart();
    CSplashWnd::waitUntilSeen(5000);
    ASSERT_NE(splash->windowHandle(), nullptr);
    EXPECT_TRUE(splash->windowHandle()->isExposed());
    EXPECT_LT(clock.elapsed(), 1000) << "waited for its limit, not for the splash";
    EXPECT_FALSE(m_main.isVisible());
}

TEST_F(SplashTest, ShowsThePictureAloneCentredAtItsOwnSizeOnlyOnce) {
    CSplashWnd::AllowSplash(true);
    CSplashWnd::ShowSplash(&m_main); // the main window is still hidden
    CSplashWnd *splash = CSplashWnd::current();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_FALSE(m_main.isVisible());
    EXPECT_EQ(splash->size(), QSize(420, 260));
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Integer division can put a centre one pixel off on each axis, and 1 + 1 gives the tolerance
    // of 2.
    EXPECT_LE((splash->geometry().center() - screen.center()).manhattanLength(), 2);
    // The picture is painted: not a blank window.
    const QImage shot = splash->grab().toImage();
    EXPECT_NE(shot.pixelColor(10, 10), shot.pixelColor(100, 60));
    CSplashWnd::ShowSplash(&m_main);
    EXPECT_EQ(CSplashWnd::current(), splash);
}

TEST_F(SplashTest, MissingPictureShowsNoSplashAndNoMessage) {
    CSplashWnd::AllowSplash(true);
    CSplashWnd::ShowSplash(&m_main, ":/no/such/picture.svg");
    EXPECT_EQ(CSplashWnd::current(), nullptr);
}

TEST_F(SplashTest, GoesAwayAfter4750Milliseconds) {
    CSplashWnd::AllowSplash(true);
    QElapsedTimer clock;
    clock.start();
    CSplashWnd::ShowSplash(&m_main);
    ASSERT_NE(CSplashWnd::current(), nullptr);
    // qWaitFor keeps processing events while it polls, so timed removal can happen. The clock
    // started before ShowSplash, and the lower bound leaves 50 ms of slack under 4750.
    EXPECT_TRUE(QTest::qWaitFor(splashGone, 8000));
    EXPECT_GE(clock.elapsed(), 4700);
}

TEST_F(SplashTest, KeyPressHidesItAndStillReachesItsTarget) {
    showMainWindow();
    m_edit->setFocus();
    CSplashWnd::AllowSplash(true);
    CSplashWnd::ShowSplash(&m_main);
    ASSERT_NE(CSplashWnd::current(), nullptr);
    QTest::keyClick(m_edit, Qt::Key_E);
    EXPECT_TRUE(splashGone());
    EXPECT_EQ(m_edit->text(), "e");
}

TEST_F(SplashTest, MouseClickHidesItAndStillReachesItsTarget) {
    showMainWindow();
    CSplashWnd::AllowSplash(true);
    CSplashWnd::ShowSplash(&m_main);
    ASSERT_NE(CSplashWnd::current(), nullptr);
    QSignalSpy clicked(m_button, &QPushButton::clicked);
    QTest::mouseClick(m_button, Qt::LeftButton);
    EXPECT_TRUE(splashGone());
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(SplashTest, RightAndMiddleButtonsHideItButMovingTheMouseDoesNot) {
    showMainWindow();
    CSplashWnd::AllowSplash(true);
    // The permission is given once and survives a hide: the second pass gets its splash without
    // another AllowSplash.
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        CSplashWnd::ShowSplash(&m_main);
        ASSERT_NE(CSplashWnd::current(), nullptr);
        QTest::mouseMove(m_button);
        QTest::mouseMove(m_edit);
        EXPECT_FALSE(splashGone());
        QTest::mousePress(m_edit, button);
        QTest::mouseRelease(m_edit, button);
        EXPECT_TRUE(splashGone());
    }
}

TEST_F(SplashTest, FilterNeverConsumesTheEvent) {
    CSplashWnd::AllowSplash(true);
    CSplashWnd::ShowSplash(&m_main);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    // Called directly with an event that was never posted, so the return value alone tells whether
    // the filter would swallow it.
    EXPECT_FALSE(CSplashWnd::FilterSplashMessage(&press));
    EXPECT_TRUE(splashGone());
    EXPECT_FALSE(CSplashWnd::FilterSplashMessage(&press)); // no splash: nothing to do
}

} // namespace
