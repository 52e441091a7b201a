/*
 * Checks TThreadTimer, a QThread that runs its OnTimer and OnTimer2 events. With Interval 0 or
 * through Once it runs them once on its own thread and ends. Otherwise it runs them on the GUI
 * thread, first at once and then after each full Interval, until it is disabled or destroyed. Each
 * event appends a Call to one shared list under a mutex, because the worker thread records too;
 * SetUp clears the list and restarts the clock that stamps it. Tests drive the GUI thread with
 * pumpUntil or pumpFor, then read a copy of the list with recorded or its size with count.
 */
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include "tools/thread_timer.h"

namespace {

// Runs the GUI thread's events until Done holds or Ms milliseconds passed.
template <class Pred> bool pumpUntil(Pred done, int ms)
{
    // The done check comes before the time check, so a predicate that already holds returns true
    // even with ms of zero. Each pass handles events for at most 5 ms and then sleeps 1 ms, so a
    // deadline can be overshot by a few milliseconds.
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

void pumpFor(int ms)
{
    // The predicate never holds, so this always spends the full ms pumping events and drops the
    // false result.
    pumpUntil([] { return false; }, ms);
}

// What the events saw: which event, on which thread, when, with which sender.
struct Call
{
    std::string event;
    // For worker runs this equals the timer object itself; for runs on the GUI thread it equals
    // the test's own QThread::currentThread().
    QThread *thread;
    // Milliseconds since SetUp restarted sinceStart.
    qint64 at;
    QObject *sender;
};

// Guards calls, since record runs on the worker thread in the Interval 0 and Once tests while the
// test thread reads the list.
std::mutex callsMutex;
std::vector<Call> calls;
QElapsedTimer sinceStart;

void record(const char *event, QObject *sender)
{
    std::lock_guard lock(callsMutex);
    calls.push_back({event, QThread::currentThread(), sinceStart.elapsed(), sender});
}

std::vector<Call> recorded()
{
    std::lock_guard lock(callsMutex);
    // Returns a copy, so callers can inspect it without holding the lock while the worker may
    // still append.
    return calls;
}

size_t count()
{
    std::lock_guard lock(callsMutex);
    return calls.size();
}

void onTimer2(QObject *sender)
{
    record("OnTimer2", sender);
}

class ThreadTimerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::lock_guard lock(callsMutex);
        calls.clear();
        sinceStart.start();
    }

    // A timer whose OnTimer is recorded (and OnTimer2 too when Both).
    static std::unique_ptr<TThreadTimer> makeTimer(int interval, bool both = false)
    {
        auto t = std::make_unique<TThreadTimer>();
        t->Interval = interval;
        t->OnTimer = [](QObject *sender) { record("OnTimer", sender); };
        if (both)
            t->OnTimer2 = onTimer2;
        return t;
    }
};

TEST_F(ThreadTimerTest, NeverEnabledRunsNothing)
{
    auto t = makeTimer(10, true);
    EXPECT_FALSE(t->Enabled());
    EXPECT_FALSE(t->isRunning());
    pumpFor(50);
    t.reset();
    EXPECT_EQ(count(), 0u);
}

TEST_F(ThreadTimerTest, IntervalZeroRunsOnceOnTheWorkerAndEnds)
{
    auto t = makeTimer(0, true);
    t->SetEnabled(true);
    ASSERT_TRUE(t->wait(5000));
    EXPECT_TRUE(t->isFinished());
    pumpFor(50);
    const auto c = recorded();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].event, "OnTimer");
    EXPECT_EQ(c[1].event, "OnTimer2");
    for (const Call &call : c) {
        EXPECT_EQ(call.thread, t.get()); // the worker thread is the timer
        EXPECT_EQ(call.sender, t.get());
    }
    EXPECT_TRUE(t->Terminated());
}

TEST_F(ThreadTimerTest, PeriodicRunsOnTheGuiThreadFirstAtOnce)
{
    auto t = makeTimer(100, true);
    t->SetEnabled(true);
    // Six calls are three ticks of two events each, so c[2] and c[4] are the OnTimer calls of the
    // second and third ticks; checking 95 rather than 100 leaves room for timer slack.
    ASSERT_TRUE(pumpUntil([] { return count() >= 6; }, 5000));
    t.reset();
    const auto c = recorded();
    for (const Call &call : c)
        EXPECT_EQ(call.thread, QThread::currentThread());
    EXPECT_EQ(c[0].event, "OnTimer");
    EXPECT_EQ(c[1].event, "OnTimer2");
    // Each run after the first waited a full interval.
    EXPECT_GE(c[2].at - c[0].at, 95);
    EXPECT_GE(c[4].at - c[2].at, 95);
}

TEST_F(ThreadTimerTest, FirstRunComesBeforeAnySleepAndDestroyCutsTheSleep)
{
    // With a 10000 ms interval, a first call within 3 s shows that it came before any sleep, and a
    // destroy under 3 s shows that the sleep is cut short.
    auto t = makeTimer(10000);
    t->SetEnabled(true);
    ASSERT_TRUE(pumpUntil([] { return count() >= 1; }, 3000));
    QElapsedTimer clock;
    clock.start();
    t.reset();
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(count(), 1u);
}

TEST_F(ThreadTimerTest, DisableDuringSleepStopsForGood)
{
    auto t = makeTimer(300);
    t->SetEnabled(true);
    ASSERT_TRUE(pumpUntil([] { return count() >= 1; }, 3000));
    t->SetEnabled(false);
    ASSERT_TRUE(pumpUntil([&] { return t->isFinished(); }, 3000));
    t->SetEnabled(true); // an ended thread is not started again
    EXPECT_TRUE(t->Enabled());
    pumpFor(500);
    // Only the run made before disabling is counted.
    EXPECT_EQ(count(), 1u);
    EXPECT_FALSE(t->isRunning());
}

TEST_F(ThreadTimerTest, OnceRunsBothEventsOnceWithoutEnabling)
{
    auto t = makeTimer(500, true);
    t->Once();
    // Once marks the run as single by setting Interval to -1, without touching Enabled.
    EXPECT_EQ(t->Interval, -1);
    EXPECT_FALSE(t->Enabled());
    ASSERT_TRUE(t->wait(5000));
    pumpFor(50);
    const auto c = recorded();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].event, "OnTimer");
    EXPECT_EQ(c[1].event, "OnTimer2");
    EXPECT_EQ(c[0].thread, t.get());
    t->Once(); // not started twice
    pumpFor(50);
    EXPECT_EQ(count(), 2u);
}

TEST_F(ThreadTimerTest, OnceOnARunningLoopEndsItWithoutAnExtraRun)
{
    auto t = makeTimer(300);
    t->SetEnabled(true);
    ASSERT_TRUE(pumpUntil([] { return count() >= 1; }, 3000));
    // Once is called while the loop sleeps after its first tick, and it ends the loop instead of
    // adding a run.
    t->Once();
    ASSERT_TRUE(pumpUntil([&] { return t->isFinished(); }, 3000));
    pumpFor(50);
    EXPECT_EQ(count(), 1u);
}

TEST_F(ThreadTimerTest, WithoutEventsTicksAndEnds)
{
    auto periodic = std::make_unique<TThreadTimer>();
    periodic->Interval = 10;
    periodic->SetEnabled(true);
    pumpFor(100);
    periodic.reset();

    TThreadTimer once;
    once.Once();
    EXPECT_TRUE(once.wait(5000));
    EXPECT_FALSE(static_cast<bool>(once.FatalException()));
}

TEST_F(ThreadTimerTest, DestroyWhileATickWaitsForTheGuiThread)
{
    // The GUI thread runs no events here: the tick handed to it is run by the
    // destructor while it waits for the worker.
    auto t = makeTimer(50);
    t->SetEnabled(true);
    QThread::msleep(100);
    QElapsedTimer clock;
    clock.start();
    t.reset();
    EXPECT_LT(clock.elapsed(), 3000);
    // The 100 ms sleep with a 50 ms interval lets a tick be handed to the GUI thread, but whether
    // it ran depends on timing, so only an upper bound is checked.
    EXPECT_LE(count(), 1u);
    pumpFor(50); // the queued hand-over finds nothing left to run
    EXPECT_LE(count(), 1u);
}

TEST_F(ThreadTimerTest, AnErrorInAnEventEndsTheThread)
{
    // With Interval 0 the event throws on the worker, and with 20 it throws on the GUI thread. In
    // both cases the first throw ends the thread, is counted once and is kept as FatalException.
    for (int interval : {0, 20}) {
        SCOPED_TRACE(interval);
        TThreadTimer t;
        t.Interval = interval;
        int runs = 0;
        t.OnTimer = [&runs](QObject *) {
            ++runs;
            throw std::runtime_error("failed");
        };
        t.SetEnabled(true);
        ASSERT_TRUE(pumpUntil([&] { return t.isFinished(); }, 3000));
        EXPECT_EQ(runs, 1);
        ASSERT_TRUE(static_cast<bool>(t.FatalException()));
        EXPECT_THROW(std::rethrow_exception(t.FatalException()), std::runtime_error);
    }
}

} // namespace
