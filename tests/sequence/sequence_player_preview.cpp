// Not a test: renders the four pages of the sequence properties sheet to
// PNG files, and writes a sequence's MIDI and WAV exports, to look at and
// listen to. Usage: sequence_player_preview OUTDIR
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTabWidget>

#include <cstdio>

#include "data/chord.h"
#include "data/quor_doc.h"
#include "sequence/midi_file_export.h"
#include "sequence/sequence_properties.h"
#include "sequence/test_melody.h"
#include "settings/app_state.h"
#include "settings/sequence_defaults_store.h"
#include "sound/midi_out.h"
#include "sound/timer_service.h"

// Builds a two-chord sequence in memory, exports it as MIDI and WAV and saves a picture of each
// page of its properties sheet. The output directory comes from the first argument, or is the
// current directory when there is none. The exports come first and use the settings made here; the
// sheet is then driven by a callback instead of a user.
int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());

    AppState state;
    CQuorDoc doc(state.sequenceDefaults().values());
    doc.OnNewDocument();
    // E major, then A major, each strummed down and up over eight steps.
    const std::uint8_t shapes[2][6] = {{0, 2, 2, 1, 0, 0}, {200, 0, 2, 2, 2, 0}};
    for (const auto &frets : shapes) {
        auto chord = std::make_unique<CChord>();
        ChordPosition &p = chord->voicing.positions[0];
        for (int s = 0; s < 6; ++s)
            p.frets[s] = frets[s];
        p.valid = 1;
        chord->patternLength = 8;
        // Steps 0, 4 and 6 switch on all six rows, while step 3 switches on rows 0 to 2 only.
        for (int r = 0; r < 6; ++r)
            for (int step : {0, 3, 4, 6})
                chord->pattern.setCell(r, step, (step == 3 && r > 2) ? 0 : 1);
        chord->rootName = QStringLiteral("E");
        chord->typeName = QStringLiteral("Major");
        doc.chords.push_back(std::move(chord));
    }
    doc.settings.noteDecay = 4;
    doc.settings.speed = 15;
    doc.settings.instrument = 25;

    const FileResult midi = exportSequenceMidi(doc, out.filePath(QStringLiteral("preview.mid")));
    const FileResult wav = exportSequenceWav(doc, out.filePath(QStringLiteral("preview.wav")));
    std::printf("midi: %s\nwav: %s\n", midi ? "ok" : qPrintable(midi.message),
                wav ? "ok" : qPrintable(wav.message));

    CMidiOut output;
    TimerService timers;
    SequenceTestMelody melody(output, timers);
    runSequenceProperties(doc, state, output, melody, nullptr, [&](CSequenceSheet &sheet) {
        sheet.show();
        for (int page = 0; page < sheet.tabs()->count(); ++page) {
            sheet.tabs()->setCurrentIndex(page);
            // Lets the newly chosen page lay itself out and paint before it is grabbed.
            app.processEvents();
            const QImage image = sheet.grab().toImage();
            image.save(out.filePath(QStringLiteral("properties-%1.png").arg(page)));
        }
        // Closes the sheet as cancelled, which ends the run without applying its pages to the
        // document.
        sheet.reject();
    });
    return 0;
}
