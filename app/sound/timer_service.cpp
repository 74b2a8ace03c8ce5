/*
 * One thread sleeps until the earliest deadline in a fixed table of slots, runs that callback
 * without the lock, and starts over. Setting a timer fills a free slot and wakes the thread to
 * choose again. The mutex guards the table and m_running, which names the callback in progress, so
 * killEvent can wait for it on m_idle. Shutdown empties the table, wakes the thread and joins it.
 */
#include "timer_service.h"

#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>

TimerService::TimerService(bool realtime) {
    m_thread = std::thread([this, realtime] { run(realtime); });
}

TimerService::~TimerService() {
    shutdown();
}

TimerId TimerService::setEvent(Clock::duration delay, bool periodic, TimerCallback callback, void *user) {
    if (periodic && delay < minimumPeriod)
        return 0;
    return setEventAt(Clock::now() + delay, periodic ? delay : Clock::duration::zero(), callback, user);
}

TimerId TimerService::setEventAt(Clock::time_point first, Clock::duration period, TimerCallback callback,
                                 void *user) {
    if (callback == nullptr || period < Clock::duration::zero() ||
        (period > Clock::duration::zero() && period < minimumPeriod))
        return 0;
    std::lock_guard lock(m_mutex);
    if (m_stopping)
        return 0;
    for (Slot &slot : m_slots) {
        if (slot.id != 0)
            continue;
        // After wrapping round, the counter skips 0, which marks a free slot, and the running id,
        // which killEvent would otherwise confuse with the new timer.
        do {
            ++m_lastId;
        } while (m_lastId == 0 || m_lastId == m_running);
        slot = {m_lastId, first, period, callback, user};
        m_wake.notify_one();
        return slot.id;
    }
    return 0;
}

bool TimerService::killEvent(TimerId id) {
    // Free slots and an idle m_running both hold 0, so 0 would match them.
    if (id == 0)
        return false;
    std::unique_lock lock(m_mutex);
    bool alive = false;
    for (Slot &slot : m_slots) {
        if (slot.id == id) {
            slot.id = 0;
            alive = true;
            break;
        }
    }
    // A running one-shot has already given up its slot, so only m_running shows that it is alive.
    // The timer thread must not wait here, since it would be waiting for its own callback to
    // return.
    if (m_running == id) {
        alive = true;
        if (std::this_thread::get_id() != m_threadId)
            m_idle.wait(lock, [&] { return m_running != id; });
    }
    return alive;
}

void TimerService::shutdown() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        for (Slot &slot : m_slots)
            slot.id = 0;
    }
    m_wake.notify_all();
    // onTimerThread locks m_mutex, so the block above has to end first. A thread cannot join
    // itself, hence the test.
    if (m_thread.joinable() && !onTimerThread())
        m_thread.join();
}

bool TimerService::onTimerThread() const {
    std::lock_guard lock(m_mutex);
    return std::this_thread::get_id() == m_threadId;
}

bool TimerService::isRealtime() const {
    std::lock_guard lock(m_mutex);
    return m_realtime;
}

std::size_t TimerService::activeCount() const {
    std::lock_guard lock(m_mutex);
    std::size_t count = 0;
    for (const Slot &slot : m_slots)
        count += slot.id != 0 ? 1 : 0;
    return count;
}

TimerService::Slot *TimerService::earliest() {
    Slot *next = nullptr;
    for (Slot &slot : m_slots) {
        if (slot.id != 0 && (next == nullptr || slot.deadline < next->deadline))
            next = &slot;
    }
    return next;
}

void TimerService::run(bool realtime) {
    pthread_setname_np(pthread_self(), "quor-timer");
    // Wake at the deadline itself, not up to 50 us after it.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    bool gotRealtime = false;
    if (realtime) {
        // Below the audio threads (FluidSynth's run at 60), above every normal thread.
        sched_param param{};
        param.sched_priority = 10;
        gotRealtime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
    }

    std::unique_lock lock(m_mutex);
    m_threadId = std::this_thread::get_id();
    m_realtime = gotRealtime;
    while (!m_stopping) {
        Slot *next = earliest();
        if (next == nullptr) {
            m_wake.wait(lock);
            continue;
        }
        // The deadline is copied because the slot may change while the wait releases the lock.
        // After any wake the loop chooses again.
        const Clock::time_point deadline = next->deadline;
        if (Clock::now() < deadline) {
            m_wake.wait_until(lock, deadline);
            continue;
        }
        // The callback runs unlocked, when the slot may be killed and reused, so its data is
        // copied out first.
        const TimerId id = next->id;
        const TimerCallback callback = next->callback;
        void *const user = next->user;
        if (next->period > Clock::duration::zero()) {
            // Stay on the grid. One late tick is caught up at once; when
            // more were missed (a stalled machine) they are dropped rather
            // than played in a burst.
            Clock::time_point following = deadline + next->period;
            const Clock::time_point now = Clock::now();
            // With period 10 and deadline 100, waking at 115 leaves 110, which runs at once.
            // Waking at 137 adds (27 / 10) * 10 = 20 and gives 130, so 110 and 120 are dropped.
            if (following + next->period <= now)
                following += ((now - following) / next->period) * next->period;
            next->deadline = following;
        } else {
            // Freed before the call, the slot can be taken again by a timer the callback sets.
            next->id = 0;
        }
        // Set before unlocking, so killEvent finds no gap between the slot and the running
        // callback.
        m_running = id;
        m_runningDeadline = deadline;
        lock.unlock();
        callback(id, user);
        lock.lock();
        m_running = 0;
        m_idle.notify_all();
    }
}
