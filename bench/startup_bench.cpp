// Start-up to the first painted main window on the offscreen platform
// (goal: the main window within 150 ms; bench_startup_process times the
// whole process on a display). One start does what the application's start
// does before its tip of the day: the profile, the start-up settings, the
// main frame with its panels, bars and menus, the volume and the chord
// instrument, the splash, a new empty sequence, the pause until the splash
// is shown, the window shown maximized; then events run until the frame
// has painted.
// The first start of the process also pays for the QApplication and for
// what Qt loads once (fonts, style, pictures); later starts show the cost
// of the frame alone. The MIDI output records instead of sounding, and the
// profile and the start directory are temporary.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

#include "sequence/sequence_documents.h"
#include "shell/main_frame.h"
#include "settings/app_state.h"
#include "settings/profile.h"
#include "settings/startup_settings.h"
#include "shell/splash_window.h"
#include "sound/midi_out.h"
#include "sound/recording_backend.h"
#include "sound/timer_service.h"

namespace {

int g_argc = 1;
char g_name[] = "bench_startup";
char *g_argv[] = {g_name, nullptr};
std::unique_ptr<QApplication> g_app;

// Notes the first paint of the widget it watches.
class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

struct StartTimes {
    double application = 0; // seconds
    double frame = 0;
    double shown = 0;
    double total = 0;
};

// Everything one start makes, destroyed after the clock stopped.
struct Started {
    CMidiOut midiOut;
    std::unique_ptr<TimerService> timers;
    std::unique_ptr<Profile> profile;
    std::unique_ptr<AppState> state;
    std::unique_ptr<CMainFrame> frame;
    PaintWatch watch;

    ~Started() {
        frame.reset();
        if (timers)
            timers->shutdown();
        midiOut.Close();
    }
};

StartTimes startOnce(Started &s, const QString &startDirectory) {
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    StartTimes times;
    const Clock::time_point begin = Clock::now();
    if (!g_app)
        g_app = std::make_unique<QApplication>(g_argc, g_argv);
    const Clock::time_point applicationMade = Clock::now();

    s.midiOut.Open(MidiOpenResult{std::make_unique<RecordingBackend>(), MidiOpenError::None});
    s.timers = std::make_unique<TimerService>(false);
    s.profile = std::make_unique<Profile>();
    s.state = std::make_unique<AppState>(startDirectory);
    LoadStartupSettings(*s.state);
    CSplashWnd::AllowSplash(true);
    s.frame = std::make_unique<CMainFrame>(*s.state, *s.profile, s.midiOut, *s.timers);
    s.frame->setAcceptDrops(true);
    s.midiOut.SetVolume(255, 255);
    s.midiOut.ProgramChange(chordChannel, s.state->chordPanel.chordInstrument);
    CSplashWnd::ShowSplash(s.frame.get());
    s.frame->documents().newSequence();
    CSplashWnd::waitUntilSeen(50);
    const Clock::time_point frameMade = Clock::now();

    s.frame->installEventFilter(&s.watch);
    s.frame->setGeometry(s.frame->screen()->availableGeometry());
    s.frame->showMaximized();
    s.frame->RecalcLayout();
    while (!s.watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const Clock::time_point painted = Clock::now();

    times.application = seconds(applicationMade - begin);
    times.frame = seconds(frameMade - applicationMade);
    times.shown = seconds(painted - frameMade);
    times.total = seconds(painted - begin);
    return times;
}

void runStarts(benchmark::State &state) {
    // The profile and "ZV_lst.ptn" go to folders of their own, never the user's.
    QTemporaryDir profileDir;
    QTemporaryDir startDir;
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, profileDir.path());

    StartTimes sum;
    for (auto _ : state) {
        Started started;
        const StartTimes t = startOnce(started, startDir.path());
        state.SetIterationTime(t.total);
        sum.application += t.application;
        sum.frame += t.frame;
        sum.shown += t.shown;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["app_ms"] = sum.application * 1000.0 / n;
    state.counters["frame_ms"] = sum.frame * 1000.0 / n;
    state.counters["show_paint_ms"] = sum.shown * 1000.0 / n;
}

// The first start of the process: what the user waits for.
void BM_FirstStart(benchmark::State &state) {
    if (g_app) {
        state.SkipWithError("not the first start of the process (run it first or alone)");
        return;
    }
    runStarts(state);
    state.SetLabel("first start, QApplication included");
}
BENCHMARK(BM_FirstStart)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Later starts in the same process: the frame, its panels and the first paint.
void BM_Start(benchmark::State &state) {
    runStarts(state);
    state.SetLabel("later start");
}
BENCHMARK(BM_Start)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_app.reset();
    return 0;
}
