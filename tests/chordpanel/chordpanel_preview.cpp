// Shows the chord panel's pieces for a person to look at:
//   chordpanel_preview diagrams DIR   writes PNGs of a few chords into DIR
//   chordpanel_preview diagram|info|settings|pattern [SECONDS]
//                                     shows one of them, for screenshots
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <cstdio>

#include "chordpanel/chord_button.h"
#include "chordpanel/chord_diagram.h"
#include "chordpanel/chord_info.h"
#include "chordpanel/chord_info_dialog.h"
#include "chordpanel/chord_settings_dialog.h"
#include "chordpanel/current_chord.h"
#include "chordpanel/pattern_dialog.h"
#include "settings/app_state.h"
#include "settings/current_chord_store.h"

namespace {

// One picture to write. The position counts from zero, so 4 in the D minor row is the fifth
// fingering, and the last three fields are switches copied unchanged into the state.
struct Shot {
    const char *file;
    int root;
    const char *type;
    int position;
    int octaveShift;
    int showBarre;
    int markRoot;
};

// Returns the exit code for main: 0 when every picture is written, 1 at the first one that fails,
// with the earlier files left in place. A directory that cannot be made shows up as a failed save.
int writeDiagrams(const QString &dir) {
    QDir().mkpath(dir);
    const Shot shots[] = {
        {"c_major_1_barre.png", 0, "Major", 0, 0, 1, 0}, {"c_major_1_octave.png", 0, "Major", 0, 1, 0, 0},
        {"c_major_2_roots.png", 0, "Major", 1, 0, 1, 1}, {"e_major_open.png", 4, "Major", 0, 0, 0, 0},
        {"e_major_fixed.png", 4, "Major", 5, 0, 0, 0},   {"d_minor_5.png", 2, "Minor (m)", 4, 0, 1, 1},
        {"g_7_1.png", 7, "7th (7)", 0, 0, 1, 1},
    };
    for (const Shot &shot : shots) {
        // A new state and model for each shot, so what one picture selects does not reach the
        // next.
        AppState state(dir);
        CurrentChordModel model(state);
        // The chord comes before the position, because the position is checked against the chord's
        // own fingerings. The type must match a list entry exactly, since indexOf gives -1
        // otherwise.
        model.selectionChanged(shot.root,
                               CurrentChordModel::typeEntries().indexOf(QString::fromLatin1(shot.type)));
        model.selectPosition(shot.position);
        state.chord().setOctaveShift(shot.octaveShift);
        state.chordPanel.showBarre = shot.showBarre;
        state.chordPanel.chordMarkRootNote = shot.markRoot;
        QImage image(kChordDiagramSize, QImage::Format_RGB32);
        QPainter painter(&image);
        paintChordDiagram(painter, model.diagramInput());
        // The painter has to let go of the image before it is scaled and saved.
        painter.end();
        const QString path = QDir(dir).filePath(QString::fromLatin1(shot.file));
        // Four times as large, pixel for pixel, so the details show.
        if (!image.scaled(image.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const QString what = args.value(1);
    if (what == QStringLiteral("diagrams"))
        return writeDiagrams(args.value(2, QStringLiteral("/tmp/chord_diagrams")));

    // A missing or unreadable number becomes 0, and then the window stays until a person closes
    // it.
    const int seconds = args.value(2, QStringLiteral("0")).toInt();
    if (seconds > 0)
        QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);

    AppState state(QDir::currentPath());
    CurrentChordModel model(state);
    model.selectionChanged(0, CurrentChordModel::typeEntries().indexOf(QStringLiteral("Major")));
    model.selectPosition(1);
    state.chordPanel.showBarre = 1;
    // Each window is a local of its branch, so exec must run inside the branch to keep it alive
    // while it shows.
    if (what == QStringLiteral("diagram")) {
        CChordButton button(model);
        button.setWindowTitle(QStringLiteral("Velisto display"));
        button.show();
        return QApplication::exec();
    }
    if (what == QStringLiteral("info")) {
        CChordInfoDlg dialog(makeChordInfo(state.chord().rootName(), state.chord().root(),
                                           state.chord().typeName(), model.block(),
                                           state.chord().position()));
        dialog.show();
        return QApplication::exec();
    }
    if (what == QStringLiteral("settings")) {
        CChordSettingsDlg dialog(state.chordPanel);
        dialog.show();
        return QApplication::exec();
    }
    if (what == QStringLiteral("pattern")) {
        StrumPattern pattern;
        // A picking pattern that repeats every four steps: s % 4 of 0, 1, 2, 3 gives rows 5, 3, 2,
        // 1. Rows 4 and 0 stay untouched.
        for (int s = 0; s < 32; ++s)
            pattern.cells[static_cast<std::size_t>(5 - (s % 4 == 0 ? 0 : s % 4 + 1))]
                         [static_cast<std::size_t>(s)] = 1;
        CPatternDlg dialog(pattern);
        dialog.show();
        return QApplication::exec();
    }
    // Reached with no name or an unknown one. Code 2 tells this apart from the 1 of a failed
    // write.
    std::fprintf(stderr,
                 "usage: chordpanel_preview diagrams DIR | diagram|info|settings|pattern [SECONDS]\n");
    return 2;
}
