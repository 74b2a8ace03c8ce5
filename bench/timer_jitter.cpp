// A 10 ms periodic timer of the timer service for 2000 ticks, first on an
// idle machine, then with every core kept busy. Prints the lateness of the
// ticks against their absolute deadlines (p50, p99, max) and the drift.
//
// A plain clock_nanosleep loop on the same grid is measured first: the
// floor the machine itself sets (on a virtual machine it is often the
// larger part).
//
//   bench_timer_jitter [--ticks N] [--period-ms P] [--no-realtime]
#include "sound/timer_service.h"

#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

struct Run {
    TimerService *timers = nullptr;
    std::vector<Clock::time_point> times;     // when each tick ran
    std::vector<Clock::time_point> deadlines; // what it was scheduled for
    std::atomic<std::size_t> count{0};
};

void tick(TimerId, void *user) {
    auto *run = static_cast<Run *>(user);
    const Clock::time_point now = Clock::now();
    const std::size_t i = run->count.load(std::memory_order_relaxed);
    if (i < run->times.size()) {
        run->times[i] = now;
        run->deadlines[i] = run->timers->scheduledTime();
        run->count.store(i + 1, std::memory_order_release);
    }
}

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void printFigures(const char *title, std::vector<double> late, const char *extra) {
    std::sort(late.begin(), late.end());
    const auto at = [&](double q) {
        return late[std::min(late.size() - 1,
                             static_cast<std::size_t>(q * static_cast<double>(late.size())))];
    };
    std::printf("%-26s p50 %.3f ms  p99 %.3f ms  max %.3f ms  %s\n", title, at(0.50), at(0.99), late.back(),
                extra);
}

// What a thread sleeping to absolute deadlines gets from this machine.
void baseline(std::size_t ticks, Clock::duration period, bool realtime) {
    std::vector<double> late(ticks);
    std::thread sleeper([&] {
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        if (realtime) {
            sched_param param{};
            param.sched_priority = 10;
            pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
        }
        Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(100);
        for (std::size_t i = 0; i < ticks; ++i, deadline += period) {
            const auto ns =
                std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch()).count();
            timespec at{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
            late[i] = ms(Clock::now() - deadline);
        }
    });
    sleeper.join();
    printFigures("idle, clock_nanosleep:", late, "(the machine's floor)");
}

void measure(const char *title, std::size_t ticks, Clock::duration period, bool realtime,
             unsigned busyThreads) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> load;
    for (unsigned i = 0; i < busyThreads; ++i) {
        load.emplace_back([&stop] {
            volatile unsigned long spin = 0;
            while (!stop.load(std::memory_order_relaxed))
                spin = spin + 1;
        });
    }

    TimerService timers(realtime);
    Run run;
    run.timers = &timers;
    run.times.resize(ticks);
    run.deadlines.resize(ticks);
    const Clock::time_point first = Clock::now() + std::chrono::milliseconds(100);
    const TimerId id = timers.setEventAt(first, period, tick, &run);
    while (run.count.load(std::memory_order_acquire) < ticks)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    timers.killEvent(id);
    stop = true;
    for (std::thread &t : load)
        t.join();

    std::vector<double> late(ticks);
    std::size_t dropped = 0;
    for (std::size_t i = 0; i < ticks; ++i) {
        late[i] = ms(run.times[i] - run.deadlines[i]);
        if (i > 0)
            dropped += static_cast<std::size_t>((run.deadlines[i] - run.deadlines[i - 1]) / period) - 1;
    }
    // Drift: the least-squares slope of the lateness over the run, in ms.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < ticks; ++i) {
        const double x = static_cast<double>(i);
        sx += x;
        sy += late[i];
        sxx += x * x;
        sxy += x * late[i];
    }
    const double n = static_cast<double>(ticks);
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    // The grid itself must not drift: the last deadline is where the first plus whole periods put it.
    const double gridError =
        ms(run.deadlines.back() - first) - ms(period) * (n - 1 + static_cast<double>(dropped));

    char extra[160];
    std::snprintf(extra, sizeof extra,
                  "drift %+.4f ms over %zu ticks  grid error %.3f ms  dropped %zu  real-time class: %s",
                  slope * (n - 1), ticks, gridError, dropped, timers.isRealtime() ? "yes" : "no");
    printFigures(title, late, extra);
}

} // namespace

int main(int argc, char **argv) {
    std::size_t ticks = 2000;
    long periodMs = 10;
    bool realtime = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--ticks") == 0 && i + 1 < argc)
            ticks = static_cast<std::size_t>(std::max(2L, std::atol(argv[++i])));
        else if (std::strcmp(argv[i], "--period-ms") == 0 && i + 1 < argc)
            periodMs = std::max(1L, std::atol(argv[++i]));
        else if (std::strcmp(argv[i], "--no-realtime") == 0)
            realtime = false;
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const auto period = std::chrono::milliseconds(periodMs);
    std::printf("timer service, %ld ms period, %zu ticks, lateness against absolute deadlines\n", periodMs,
                ticks);
    baseline(ticks, period, realtime);
    measure("idle, timer service:", ticks, period, realtime, 0);
    char title[64];
    std::snprintf(title, sizeof title, "%u cores busy, service:", cores);
    measure(title, ticks, period, realtime, cores);
    return 0;
}
