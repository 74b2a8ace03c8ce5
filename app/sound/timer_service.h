// The precise timer service: one-shot and periodic timers whose callbacks
// run on one dispatcher thread of their own, scheduled at absolute
// deadlines on the steady clock, so a late tick does not shift the later
// ones. Callbacks must not block, allocate or touch user-interface objects.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

using TimerId = std::uint32_t; // 0 is never a timer

// Runs on the dispatcher thread with the timer's id and the user data.
using TimerCallback = void (*)(TimerId id, void *user);

class TimerService {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t capacity = 256; // timers alive at once
    static constexpr Clock::duration minimumPeriod = std::chrono::milliseconds(1);

    // realtime: ask for a real-time scheduling class for the dispatcher
    // (granted when the user may have it; see isRealtime).
    explicit TimerService(bool realtime = true);
    ~TimerService(); // shutdown()
    TimerService(const TimerService &) = delete;
    TimerService &operator=(const TimerService &) = delete;

    // Calls callback once after delay, or every delay from now on when
    // periodic. Returns the timer's id, or 0 when no timer could be set (a
    // periodic delay under minimumPeriod, no free slot, after shutdown).
    TimerId setEvent(Clock::duration delay, bool periodic, TimerCallback callback, void *user = nullptr);
    // First call at first, then every period; a zero period is a one-shot.
    TimerId setEventAt(Clock::time_point first, Clock::duration period, TimerCallback callback,
                       void *user = nullptr);

    // Stops the timer. From any other thread it returns only when the
    // callback is not running and will not run again; from inside a
    // callback (any timer's) it stops the timer and returns at once.
    // False when id names no live timer (also a one-shot that is over).
    bool killEvent(TimerId id);

    // Kills every timer, waits for a running callback and ends the
    // dispatcher. Later setEvent calls return 0.
    void shutdown();

    // The deadline the running callback was scheduled for; only meaningful
    // on the timer thread, inside a callback.
    Clock::time_point scheduledTime() const { return m_runningDeadline; }

    bool onTimerThread() const;
    bool isRealtime() const;
    std::size_t activeCount() const;

private:
    struct Slot {
        TimerId id = 0; // 0: free
        Clock::time_point deadline;
        Clock::duration period{0};
        TimerCallback callback = nullptr;
        void *user = nullptr;
    };

    void run(bool realtime);
    Slot *earliest();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake; // a timer was set, or stop
    std::condition_variable m_idle; // a callback returned
    std::array<Slot, capacity> m_slots{};
    TimerId m_lastId = 0;
    TimerId m_running = 0;
    Clock::time_point m_runningDeadline; // written and read on the timer thread only
    bool m_stopping = false;
    bool m_realtime = false;
    std::thread::id m_threadId;
    std::thread m_thread;
};
