// The yardstick of the start-up benchmark: a plain Qt 6 main window with a
// menu bar, a tool bar and a status bar, shown maximized as Quor's is, and
// nothing else.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Plain"));
    QMenu *file = window.menuBar()->addMenu(QStringLiteral("&File"));
    QToolBar *tools = window.addToolBar(QStringLiteral("Standard"));
    const QStyle *style = app.style();
    for (const auto &[name, icon] : {std::pair{"&New", QStyle::SP_FileIcon},
                                     {"&Open...", QStyle::SP_DirOpenIcon},
                                     {"&Save", QStyle::SP_DialogSaveButton}}) {
        QAction *action = file->addAction(style->standardIcon(icon), QString::fromLatin1(name));
        tools->addAction(action);
    }
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"), &app, &QApplication::quit);
    window.menuBar()->addMenu(QStringLiteral("&Edit"))->addAction(QStringLiteral("&Copy"));
    window.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));
    window.setCentralWidget(new QLabel(QStringLiteral("Plain Qt main window")));
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    // Without a window manager maximizing does nothing; the size is set too.
    window.setGeometry(app.primaryScreen()->availableGeometry());
    window.showMaximized();
    return app.exec();
}
