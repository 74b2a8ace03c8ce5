// The splash window shown while the program starts: our picture, centred,
// gone after 4750 ms or at the first key or mouse press anywhere in the
// program. The press is not swallowed: it still reaches its target.
#pragma once

#include <QSvgRenderer>
#include <QWidget>

class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 4750;

    // Whether a splash may be shown this run (false until called).
    static void AllowSplash(bool allowed);
    static bool splashAllowed();

    // Shows the one splash window, owned by parent's window, unless the
    // splash is not allowed, one is already up, or the picture cannot be
    // loaded (then nothing is shown and nothing reported).
    static void ShowSplash(QWidget *parent, const QString &picture = QString());
    // Hides the splash on a key press or a left, right or middle button
    // press; returns false: the event is always processed normally.
    static bool FilterSplashMessage(const QEvent *event);
    // Closes the splash and repaints its parent's window at once.
    static void HideSplash();
    // Runs the events other than input until the window system shows the
    // splash (at once with no splash), at most maxMs.
    static void waitUntilSeen(int maxMs);

    // Puts the splash back above its owner, which the window manager
    // stacks on top when it maps it after the splash (the splash is mapped
    // again).
    static void raiseSplash();

    // The splash window now up, or nullptr.
    static CSplashWnd *current();

    ~CSplashWnd() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    CSplashWnd(QWidget *parent, const QString &picture);

    QSvgRenderer m_picture;
    QWidget *m_owner;
};
