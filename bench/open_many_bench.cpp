// Opening many sequences at once, as "Quor *.cms" does (goal: 3,000 files
// in at most 10 s): the main frame on the offscreen platform, N small
// sequence files opened one after another as the start's command line
// opens them, then the frame shown and the last window activated. Also
// the closing of them all and the frame's end (close_all_ms), which a
// termination signal does at once (goal: within a second). The MIDI
// output records instead of sounding; profile and files are temporary.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

#include "data/quor_doc.h"
#include "sequence/sequence_documents.h"
#include "settings/app_state.h"
#include "settings/profile.h"
#include "shell/main_frame.h"
#include "sound/midi_out.h"
#include "sound/recording_backend.h"
#include "sound/timer_service.h"
#include "zv_chord.h"

namespace {

int g_argc = 1;
char g_name[] = "bench_open_many";
char *g_argv[] = {g_name, nullptr};

QStringList writeSequences(const QString &dir, int count) {
    SequenceSettings defaults;
    CQuorDoc doc(defaults);
    doc.OnNewDocument();
    for (int i = 0; i < 4; ++i) {
        auto chord = std::make_unique<CChord>();
        GetChord(i * 2, "Major", &chord->voicing);
        chord->typeName = QStringLiteral("Major");
        chord->rootName = rootNameOfNumber(i * 2);
        chord->patternLength = 8;
        doc.chords.push_back(std::move(chord));
    }
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        doc.title = QStringLiteral("A rather long title of song number %1, so that it is elided").arg(i);
        const QString path = QDir(dir).filePath(QStringLiteral("song-%1.cms").arg(i, 4, 10, QLatin1Char('0')));
        doc.save(path);
        paths << path;
    }
    return paths;
}

void BM_OpenMany(benchmark::State &state) {
    static QApplication app(g_argc, g_argv);
    QTemporaryDir profileDir;
    QTemporaryDir files;
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, profileDir.path());
    const QStringList paths = writeSequences(files.path(), static_cast<int>(state.range(0)));
    using Clock = std::chrono::steady_clock;
    double closeSeconds = 0;
    for (auto _ : state) {
        CMidiOut midiOut;
        midiOut.Open(MidiOpenResult{std::make_unique<RecordingBackend>(), MidiOpenError::None});
        TimerService timers(false);
        Profile profile;
        AppState appState(files.path());
        auto frame = std::make_unique<CMainFrame>(appState, profile, midiOut, timers);
        const Clock::time_point begin = Clock::now();
        frame->documents().beginOpeningMany();
        for (const QString &path : paths)
            frame->documents().openSequence(path);
        frame->setGeometry(frame->screen()->availableGeometry());
        frame->showMaximized();
        frame->RecalcLayout();
        frame->documents().endOpeningMany();
        QCoreApplication::processEvents();
        const Clock::time_point opened = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(opened - begin).count());
        frame->closeAllWithoutAsking();
        QCoreApplication::processEvents();
        frame.reset();
        closeSeconds += std::chrono::duration<double>(Clock::now() - opened).count();
        timers.shutdown();
        midiOut.Close();
    }
    state.counters["close_all_ms"] = closeSeconds * 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OpenMany)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
