// Ordering and kill semantics of the timer service. No test asserts a tight
// latency: they must hold on a loaded two-core machine (the jitter figures
// come from bench_timer_jitter).
#include <gtest/gtest.h>

#include "sound/timer_service.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Polls until done() or the time runs out.
template <typename Pred> bool eventually(Pred done, std::chrono::milliseconds timeout = 5s) {
    const auto end = Clock::now() + timeout;
    while (!done()) {
        // The time is checked only after done() has said no, so a condition that already holds
        // passes whatever the timeout. done() runs on the test thread about once a millisecond
        // while callbacks run elsewhere, so it must read atomics or take a lock.
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

struct Counter {
    std::atomic<int> calls{0};
    std::atomic<TimerId> lastId{0};
    static void tick(TimerId id, void *self) {
        auto *c = static_cast<Counter *>(self);
        // The id is stored before the count goes up, so a test that has seen calls reach 1 also
        // reads the id of that call.
        c->lastId = id;
        c->calls.fetch_add(1);
    }
};

TEST(TimerService, AOneShotFiresOnceAfterItsDelayAndIsThenOver) {
    TimerService timers;
    Counter counter;
    const auto start = Clock::now();
    // A time_point goes through the atomic as its raw tick count and is rebuilt from it for the
    // comparison with start.
    std::atomic<Clock::rep> firedAt{0};
    struct Data {
        Counter *counter;
        std::atomic<Clock::rep> *firedAt;
    } data{&counter, &firedAt};
    const TimerId id = timers.setEvent(
        30ms, false,
        [](TimerId tid, void *user) {
            auto *d = static_cast<Data *>(user);
            d->firedAt->store(Clock::now().time_since_epoch().count());
            Counter::tick(tid, d->counter);
        },
        &data);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(eventually([&] { return counter.calls.load() == 1; }));
    // Longer than the 30 ms delay, so a timer that wrongly repeated would have fired again before
    // the count is read.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(counter.calls.load(), 1);
    EXPECT_EQ(counter.lastId.load(), id);
    EXPECT_GE(Clock::time_point(Clock::duration(firedAt.load())) - start, 30ms); // never early
    // A one-shot that has fired gives up its id and its slot: there is nothing left to kill and
    // nothing is counted as active.
    EXPECT_FALSE(timers.killEvent(id));
    EXPECT_EQ(timers.activeCount(), 0u);
}

TEST(TimerService, OneShotsFireInDeadlineOrderNotInTheOrderTheyWereSet) {
    TimerService timers;
    struct Log {
        std::mutex mutex;
        std::vector<TimerId> order;
    } log;
    const auto record = [](TimerId id, void *user) {
        auto *l = static_cast<Log *>(user);
        std::lock_guard lock(l->mutex);
        l->order.push_back(id);
    };
    // Set as late, early, middle, so neither the order of setting nor its reverse matches the
    // expected order of deadlines.
    const TimerId late = timers.setEvent(90ms, false, record, &log);
    const TimerId early = timers.setEvent(30ms, false, record, &log);
    const TimerId middle = timers.setEvent(60ms, false, record, &log);
    ASSERT_TRUE(eventually([&] {
        std::lock_guard lock(log.mutex);
        return log.order.size() == 3;
    }));
    // Read without the lock: the poll saw three entries under the mutex, and three one-shots have
    // no fourth call to make.
    EXPECT_EQ(log.order, (std::vector<TimerId>{early, middle, late}));
}

// A callback that takes most of its period: counted from the end of the
// previous tick its deadlines would slide by 4 ms a tick; they stay on the
// grid of the first deadline.
TEST(TimerService, PeriodicDeadlinesStayOnTheirGridWhenTheCallbackIsSlow) {
    TimerService timers;
    struct Ticks {
        TimerService *timers;
        std::mutex mutex;
        std::vector<Clock::time_point> times;
        std::vector<Clock::time_point> deadlines;
    } ticks{&timers, {}, {}, {}};
    // The first deadline is fixed here rather than derived from a delay inside the service, so
    // deadlines[0] can be compared with it exactly.
    const auto first = Clock::now() + 20ms;
    const TimerId id = timers.setEventAt(
        first, 5ms,
        [](TimerId, void *user) {
            auto *t = static_cast<Ticks *>(user);
            {
                // The lock ends before the sleep. Held through it, the mutex would be taken for
                // most of each 5 ms period and the polling thread would have to fight for it.
                std::lock_guard lock(t->mutex);
                t->times.push_back(Clock::now());
                t->deadlines.push_back(t->timers->scheduledTime());
            }
            std::this_thread::sleep_for(4ms);
        },
        &ticks);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(eventually([&] {
        std::lock_guard lock(ticks.mutex);
        return ticks.times.size() >= 20;
    }));
    // The kill must come before the lock below. It waits for a running callback, and that callback
    // may need the same mutex to record its tick; in the other order the two would wait for each
    // other.
    EXPECT_TRUE(timers.killEvent(id));
    std::lock_guard lock(ticks.mutex);
    EXPECT_EQ(ticks.deadlines[0], first);
    for (std::size_t i = 0; i < ticks.times.size(); ++i) {
        EXPECT_GE(ticks.times[i], ticks.deadlines[i]) << "tick " << i << " came early";
        // Deadlines of first + 5 ms and first + 10 ms leave no remainder; one that slid to first +
        // 9 ms leaves 4 ms. A skipped tick still passes, since only multiples of the period count,
        // while a repeated deadline fails the check for growth below.
        EXPECT_EQ((ticks.deadlines[i] - first) % 5ms, Clock::duration::zero())
            << "tick " << i << " left the grid";
        if (i > 0) {
            EXPECT_GT(ticks.deadlines[i], ticks.deadlines[i - 1]);
        }
    }
}

TEST(TimerService, KillFromAnotherThreadReturnsOnlyAfterTheRunningCallbackEnds) {
    TimerService timers;
    struct Slow {
        std::atomic<bool> inside{false};
        std::atomic<bool> finished{false};
        std::atomic<int> calls{0};
    } slow;
    const TimerId id = timers.setEvent(
        1ms, true,
        [](TimerId, void *user) {
            auto *s = static_cast<Slow *>(user);
            // Cleared before inside is set, so once the test has seen inside, finished is true
            // only if a run has reached its end since.
            s->finished = false;
            s->inside = true;
            std::this_thread::sleep_for(40ms);
            s->calls.fetch_add(1);
            s->finished = true;
        },
        &slow);
    ASSERT_TRUE(eventually([&] { return slow.inside.load(); }));
    EXPECT_TRUE(timers.killEvent(id));
    EXPECT_TRUE(slow.finished.load()); // the callback had returned
    // The count is taken after the kill. The 60 ms wait is longer than one period plus the 40 ms
    // callback, so another run would have had time to raise it.
    const int calls = slow.calls.load();
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(slow.calls.load(), calls); // and never ran again
    EXPECT_FALSE(timers.killEvent(id));
}

TEST(TimerService, KillFromInsideTheCallbackStopsItWithoutWaitingForItself) {
    TimerService timers;
    struct Self {
        TimerService *timers;
        std::atomic<int> calls{0};
        // -1 means the kill has not been tried, 0 that it was refused and 1 that it succeeded, so
        // the wait below ends on failure too.
        std::atomic<int> killed{-1};
    } self{&timers};
    timers.setEvent(
        2ms, true,
        [](TimerId id, void *user) {
            auto *s = static_cast<Self *>(user);
            // fetch_add returns the old count, so the third call sees 2 + 1 == 3. The kill then
            // runs on the timer's own thread, where waiting for the running callback to return
            // would hang for good.
            if (s->calls.fetch_add(1) + 1 == 3)
                s->killed = s->timers->killEvent(id) ? 1 : 0;
        },
        &self);
    ASSERT_TRUE(eventually([&] { return self.killed.load() != -1; }));
    EXPECT_EQ(self.killed.load(), 1);
    // Fifteen periods of 2 ms, in which a timer that was still alive would push the count past 3.
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(self.calls.load(), 3);
    EXPECT_EQ(timers.activeCount(), 0u);
}

// The fretboard's note-offs: a one-shot callback that kills another timer
// and sets a new one, all from the timer thread.
TEST(TimerService, ACallbackMayKillOtherTimersAndSetNewOnes) {
    TimerService timers;
    struct Chain {
        TimerService *timers;
        TimerId victim = 0;
        Counter victimCounter;
        Counter follower;
        std::atomic<int> killedVictim{-1};
    } chain{&timers, 0, {}, {}, {-1}};
    // The victim's id is stored before the second timer is set, so the callback finds it in place.
    // The 200 ms delay leaves the killer, due after 10 ms, ample time to get there first.
    chain.victim = timers.setEvent(200ms, false, &Counter::tick, &chain.victimCounter);
    timers.setEvent(
        10ms, false,
        [](TimerId, void *user) {
            auto *c = static_cast<Chain *>(user);
            c->killedVictim = c->timers->killEvent(c->victim) ? 1 : 0;
            c->timers->setEvent(10ms, false, &Counter::tick, &c->follower);
        },
        &chain);
    ASSERT_TRUE(eventually([&] { return chain.follower.calls.load() == 1; }));
    EXPECT_EQ(chain.killedVictim.load(), 1);
    // Runs past the victim's 200 ms deadline, so a count of zero comes from the kill and not from
    // looking too early.
    std::this_thread::sleep_for(250ms);
    EXPECT_EQ(chain.victimCounter.calls.load(), 0);
}

TEST(TimerService, RefusesWhatItCannotDo) {
    TimerService timers;
    Counter counter;
    EXPECT_EQ(timers.setEvent(0ms, true, &Counter::tick, &counter), 0u); // a periodic timer needs a period
    EXPECT_EQ(timers.setEvent(10ms, false, nullptr, nullptr), 0u);
    EXPECT_FALSE(timers.killEvent(0));
    EXPECT_FALSE(timers.killEvent(12345));

    std::vector<TimerId> ids;
    // One-hour timers cannot fall due during the test, so each one keeps its slot until it is
    // killed or the service shuts down.
    for (std::size_t i = 0; i < TimerService::capacity; ++i) {
        ids.push_back(timers.setEvent(1h, false, &Counter::tick, &counter));
        ASSERT_NE(ids.back(), 0u);
    }
    EXPECT_EQ(timers.setEvent(1h, false, &Counter::tick, &counter), 0u); // full
    EXPECT_TRUE(timers.killEvent(ids.front()));
    EXPECT_NE(timers.setEvent(1h, false, &Counter::tick, &counter), 0u); // a slot came free

    timers.shutdown();
    EXPECT_EQ(timers.activeCount(), 0u);
    // The arguments are valid and the slots are empty, so the 0 comes from the shutdown alone.
    EXPECT_EQ(timers.setEvent(1ms, false, &Counter::tick, &counter), 0u);
    EXPECT_EQ(counter.calls.load(), 0);
}

TEST(TimerService, ShutdownWaitsForARunningCallback) {
    // The flags stand outside the inner block because the callback still writes to them while the
    // service is being destroyed.
    std::atomic<bool> inside{false};
    std::atomic<bool> finished{false};
    struct Flags {
        std::atomic<bool> *inside;
        std::atomic<bool> *finished;
    } flags{&inside, &finished};
    {
        TimerService timers;
        timers.setEvent(
            1ms, false,
            [](TimerId, void *user) {
                auto *f = static_cast<Flags *>(user);
                *f->inside = true;
                std::this_thread::sleep_for(40ms);
                *f->finished = true;
            },
            &flags);
        // Makes sure the callback has started before the block ends; otherwise the destructor
        // could drop a timer that had not fired, and finished would stay false.
        ASSERT_TRUE(eventually([&] { return inside.load(); }));
    } // destructor: shutdown
    EXPECT_TRUE(finished.load());
}

} // namespace
