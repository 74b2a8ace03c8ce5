// Writes what the fretboard draws to PNG files, to look at: the board in
// every mode, a free configuration, the left-handed view beside the plain
// one, and (with "dialogs") the dialogs and the settings sheet on screen,
// each saved as a grab of its window.
//   fretboard_preview OUT_DIR [dialogs]
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

#include "chordpanel/chord_diagram.h"
#include "fretboard/chord_matches_dialog.h"
#include "fretboard/chord_namer_dialog.h"
#include "fretboard/fret_button.h"
#include "fretboard/fret_info_dialog.h"
#include "fretboard/fretboard_settings_sheet.h"
#include "fretboard/scale_manager.h"
#include "settings/app_state.h"
#include "settings/current_chord_store.h"
#include "settings/fretboard_store.h"
#include "settings/view_flags_store.h"

namespace {

void save(QWidget &w, const QString &path) {
    w.grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

QImage board(AppState &state, FretboardModel &model, ScaleManager &scales) {
    CFretButton button(state, model, scales);
    return button.grab().toImage().scaled(1080, 194);
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const bool dialogs = argc > 2 && QString::fromLatin1(argv[2]) == QLatin1String("dialogs");
    QDir().mkpath(out);

    AppState state(out);
    state.chord().setChord(0, QStringLiteral("C"), QStringLiteral("Major"), 0);
    state.fretboard().editSettings([&](FretboardSettings &f) { f.showStringNames = 1; });
    FretboardModel model;
    ScaleManager scales(state);

    // Every mode on C major position 1; the scale modes in C "Ionic (Major)".
    QImage sheet(1080, 194 * 7, QImage::Format_RGB32);
    sheet.fill(Qt::gray);
    QPainter p(&sheet);
    for (int mode = 0; mode < kFretboardModeCount; ++mode) {
        scales.changeMode(mode, currentFingering(state));
        p.drawImage(0, 194 * mode, board(state, model, scales));
    }
    state.chord().setOctaveShift(1);
    p.drawImage(0, 194 * 5, board(state, model, scales)); // mode 4 with the octave shift
    state.chord().setOctaveShift(0);
    model.toggleLock(currentFillInput(state, scales.scaleMask()));
    model.moveRight();
    model.setLastPointer({75, 50});
    model.toggleCheckAtPointer();
    model.toggleMarkAtPointer();
    p.drawImage(0, 194 * 6, board(state, model, scales)); // frozen, moved right, one cell added
    p.end();
    sheet.save(out + QStringLiteral("/fretboard_modes.png"));
    std::printf("%s\n", qPrintable(out + QStringLiteral("/fretboard_modes.png")));

    // The left-handed view under the plain one, twice the size: the frozen
    // board, then C major's first and fifth positions as diagrams.
    QImage hands(1080, 194 * 2 + 306 + 12, QImage::Format_RGB32);
    hands.fill(Qt::gray);
    QPainter h(&hands);
    h.drawImage(0, 0, board(state, model, scales));
    state.view().setLeftHanded(1);
    h.drawImage(0, 194, board(state, model, scales));
    state.view().setLeftHanded(0);
    ChordVoicing cMajor{};
    GetChord(0, "Major", &cMajor);
    for (int i = 0; i < 4; ++i) {
        ChordDiagramInput in;
        in.position = cMajor.positions[i < 2 ? 0 : 4];
        in.showBarre = 1;
        in.markRootNote = 1;
        GetTonicPositions(in.position, in.rootFlags.data(), 0);
        in.mirrored = i % 2 == 1;
        QImage diagram(kChordDiagramSize, QImage::Format_RGB32);
        QPainter d(&diagram);
        paintChordDiagram(d, in);
        d.end();
        h.drawImage(QRect(4 + 240 * i, 194 * 2 + 6, 232, 306), diagram);
    }
    h.end();
    hands.save(out + QStringLiteral("/left_handed.png"));
    std::printf("%s\n", qPrintable(out + QStringLiteral("/left_handed.png")));
    if (!dialogs) {
        return 0;
    }

    model.config.title = QStringLiteral("E minor pentatonic box 1");
    model.config.comments = QStringLiteral("Start on the 12th fret.\r\nMarks are the roots.");
    CFretInfoDlg info(model.config);
    info.show();
    CChordMatchesDlg matches(state, scales, [](int) {});
    matches.show();
    CFretSettingsSheet settings(state, nullptr);
    settings.show();
    for (auto &string : model.config.checked)
        string.fill(0);
    for (const auto &[s, f] : {std::pair{1, 3}, {2, 2}, {3, 0}, {4, 1}, {5, 0}})
        model.config.checked[static_cast<std::size_t>(s)][static_cast<std::size_t>(f)] = 1;
    CChordNamerDlg namer(state, model, [](int) {});
    namer.show();
    QTimer::singleShot(500, [&] {
        save(info, out + QStringLiteral("/fret_info.png"));
        save(matches, out + QStringLiteral("/chord_matches.png"));
        save(namer, out + QStringLiteral("/chord_namer.png"));
        for (int tab = 0; tab < settings.tabs()->count(); ++tab) {
            settings.tabs()->setCurrentIndex(tab);
            save(settings, out + QStringLiteral("/fret_settings_%1.png").arg(tab));
        }
    });
    QTimer::singleShot(1500, &app, &QApplication::quit);
    return app.exec();
}
