// Whole-process start-up: from the exec of Quor to the map of its main
// window on an X display, as the user sees it, against a plain Qt main
// window (bench_plain_window: menu bar, tool bar, status bar) started in
// the same run. Needs a display: run it as
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/release/bin/bench_startup_process [--synth] [RUNS] [QUOR]
// Each cold start gets a new HOME, TMPDIR, XDG_RUNTIME_DIR and start folder
// (no profile, no settings file, no per-user caches); the warm starts then
// reuse one set of them; the plain window always starts cold. The splash's
// map is timed too. By default QUOR_MIDI=none: a display server without a
// sound device would stop the start at the "no MIDI device" message. With
// --synth Quor opens its synthesizer and loads the SoundFont, playing into
// ALSA's null device (an .asoundrc in the new home). Each start ends with
// SIGTERM (Quor ends as Exit) before the next one begins.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

struct StartTimes {
    double splashMs = -1; // the first small window
    double mainMs = -1;   // the window at least half the screen wide
    double rssMiB = -1;   // with --synth: resident memory 2 s after the map
};

double residentMiB(pid_t pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

struct Display {
    xcb_connection_t *connection = nullptr;
    xcb_screen_t *screen = nullptr;

    bool open() {
        connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection) != 0)
            return false;
        screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
        return true;
    }
    ~Display() {
        if (connection != nullptr)
            xcb_disconnect(connection);
    }
    int width(xcb_window_t window) const {
        xcb_get_geometry_reply_t *geometry =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        const int w = geometry != nullptr ? geometry->width : 0;
        free(geometry);
        return w;
    }
};

bool g_synth = false;

std::vector<std::string> environmentFor(const QString &home, const QString &tmp, const QString &runtime) {
    std::vector<std::string> env;
    for (char **e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        for (const char *drop : {"HOME=", "TMPDIR=", "XDG_RUNTIME_DIR=", "QUOR_MIDI=", "QT_QPA_PLATFORM="})
            if (entry.rfind(drop, 0) == 0)
                goto skip;
        env.push_back(entry);
    skip:;
    }
    env.push_back("HOME=" + home.toStdString());
    env.push_back("TMPDIR=" + tmp.toStdString());
    env.push_back("XDG_RUNTIME_DIR=" + runtime.toStdString());
    if (!g_synth)
        env.push_back("QUOR_MIDI=none");
    return env;
}

std::optional<StartTimes> startOnce(Display &display, const std::string &quor, const QString &base) {
    const QString home = base + "/home", tmp = base + "/tmp", runtime = base + "/run",
                  start = base + "/start";
    for (const QString &d : {home, tmp, runtime, start})
        QDir().mkpath(d);
    chmod(runtime.toLocal8Bit().constData(), 0700);
    if (g_synth) {
        QFile asoundrc(home + "/.asoundrc");
        if (asoundrc.open(QIODevice::WriteOnly))
            asoundrc.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n");
    }
    std::vector<std::string> env = environmentFor(home, tmp, runtime);
    std::vector<char *> envp;
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = quor;
    char *argv[] = {program.data(), nullptr};

    // Throw away what earlier starts left in the queue.
    while (xcb_generic_event_t *old = xcb_poll_for_event(display.connection))
        free(old);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, start.toLocal8Bit().constData());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const Clock::time_point begin = Clock::now();
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;

    StartTimes times;
    const auto ms = [begin] {
        return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    };
    const int screenWidth = display.screen->width_in_pixels;
    pollfd fd{xcb_get_file_descriptor(display.connection), POLLIN, 0};
    while (times.mainMs < 0 && ms() < 10000) {
        xcb_generic_event_t *event = xcb_poll_for_event(display.connection);
        if (event == nullptr) {
            poll(&fd, 1, 100);
            continue;
        }
        if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
            const double at = ms();
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
            const int width = display.width(map->window);
            if (width * 2 >= screenWidth)
                times.mainMs = at;
            else if (times.splashMs < 0 && width > 100)
                times.splashMs = at;
        }
        free(event);
    }
    if (g_synth && times.mainMs >= 0) {
        // The SoundFont loads meanwhile, and the start-up's instrument.
        usleep(2000000);
        times.rssMiB = residentMiB(pid);
    }
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 50 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        usleep(100000);
    if (waitpid(pid, &status, WNOHANG) == 0) {
        std::fprintf(stderr, "Quor did not end on SIGTERM; killed\n");
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    if (times.mainMs < 0)
        return std::nullopt;
    return times;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double medianMain(const std::vector<StartTimes> &runs) {
    std::vector<double> main;
    for (const StartTimes &t : runs)
        main.push_back(t.mainMs);
    return median(main);
}

void report(const char *what, const std::vector<StartTimes> &runs) {
    std::vector<double> main, splash, rss;
    for (const StartTimes &t : runs) {
        main.push_back(t.mainMs);
        if (t.splashMs >= 0)
            splash.push_back(t.splashMs);
        if (t.rssMiB >= 0)
            rss.push_back(t.rssMiB);
    }
    std::printf("%-6s starts: %zu  main window mapped: median %.1f ms, min %.1f, max %.1f  (splash mapped: "
                "median %.1f ms)\n",
                what, runs.size(), median(main), *std::min_element(main.begin(), main.end()),
                *std::max_element(main.begin(), main.end()), median(splash));
    if (!rss.empty())
        std::printf("       resident memory 2 s after the map: median %.1f MiB, max %.1f\n", median(rss),
                    *std::max_element(rss.begin(), rss.end()));
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    g_synth = args.removeAll(QStringLiteral("--synth")) > 0;
    const int runs = !args.isEmpty() ? std::max(1, args.value(0).toInt()) : 10;
    const std::string quor =
        args.size() > 1 ? QFileInfo(args.value(1)).absoluteFilePath().toStdString()
                        : QDir(QCoreApplication::applicationDirPath()).filePath("Quor").toStdString();
    const std::string plain =
        QDir(QCoreApplication::applicationDirPath()).filePath("bench_plain_window").toStdString();
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("skipped: no X display (run it under xvfb-run)\n");
        return 0;
    }
    for (const std::string &program : {quor, plain}) {
        if (!QFileInfo(QString::fromStdString(program)).isExecutable()) {
            std::printf("skipped: %s is not a program\n", program.c_str());
            return 0;
        }
    }
    Display display;
    if (!display.open()) {
        std::printf("skipped: the display cannot be opened\n");
        return 0;
    }
    std::vector<StartTimes> cold, warm, plainStarts;
    QTemporaryDir warmBase;
    for (int i = 0; i < runs; ++i) {
        // Alternating, so all see the same load of the machine.
        QTemporaryDir coldBase, plainBase;
        if (auto t = startOnce(display, quor, coldBase.path()))
            cold.push_back(*t);
        if (auto t = startOnce(display, quor, warmBase.path()))
            warm.push_back(*t);
        if (auto t = startOnce(display, plain, plainBase.path()))
            plainStarts.push_back(*t);
    }
    if (cold.empty() || warm.empty() || plainStarts.empty()) {
        std::printf("failed: a main window did not map within 10 s\n");
        return 1;
    }
    std::printf("%s%s, exec to mapped window\n", quor.c_str(), g_synth ? " with its synthesizer" : "");
    report("cold", cold);
    report("warm", warm);
    report("plain", plainStarts);
    std::printf("Quor / plain Qt window: cold %.2f, warm %.2f (goal: at most 1.5)\n",
                medianMain(cold) / medianMain(plainStarts), medianMain(warm) / medianMain(plainStarts));
    return 0;
}
