#include "services/PzThreadTimer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <memory>

using namespace services;

namespace {

// Runs the main thread's event loop for the given time.
void Pump(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

// Runs the event loop until the condition holds or the deadline passes.
template <typename Condition>
bool PumpUntil(Condition condition, int deadline = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return condition();
}

} // namespace

TEST(PzThreadTimer, TicksRunOnTheMainThreadOnlyWhileEnabled)
{
    TPzThreadTimer timer;
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000u);
    EXPECT_EQ(timer.ThreadPriority(), TThreadPriority::Normal);

    int ticks = 0;
    timer.OnTimer = [&](TPzCustomThreadTimer* sender) {
        EXPECT_EQ(sender, &timer);
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        ++ticks;
    };
    timer.SetInterval(10);
    Pump(60);
    EXPECT_EQ(ticks, 0);

    timer.SetEnabled(true);
    ASSERT_TRUE(PumpUntil([&] { return ticks >= 3; }));
    timer.SetEnabled(false);
    Pump(20); // a tick already handed over is delivered but not fired
    const int stopped = ticks;
    Pump(60);
    EXPECT_EQ(ticks, stopped);
}

TEST(PzThreadTimer, ZeroIntervalRunsOnlyWhenAllowed)
{
    TPzThreadTimer timer;
    int ticks = 0;
    timer.OnTimer = [&](TPzCustomThreadTimer*) { ++ticks; };
    timer.SetInterval(0);
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.Enabled());
    Pump(50);
    EXPECT_EQ(ticks, 0);

    timer.SetAllowZero(true);
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 20; }));
}

TEST(PzThreadTimer, DisablingInsideOnTimerStopsFurtherTicks)
{
    TPzThreadTimer timer;
    int ticks = 0;
    timer.SetInterval(5);
    timer.OnTimer = [&](TPzCustomThreadTimer* sender) {
        ++ticks;
        sender->SetEnabled(false);
    };
    timer.SetEnabled(true);
    ASSERT_TRUE(PumpUntil([&] { return ticks == 1; }));
    Pump(60);
    EXPECT_EQ(ticks, 1);
}

TEST(PzThreadTimer, ChangingTheIntervalRestartsThePeriod)
{
    // Without a restart the first tick would come 200 ms after the change; with one, a whole
    // new period later. A busy machine only makes ticks later, never earlier.
    TPzThreadTimer timer;
    QElapsedTimer clock;
    qint64 firstTick = -1;
    timer.OnTimer = [&](TPzCustomThreadTimer* sender) {
        if (firstTick < 0)
            firstTick = clock.elapsed();
        sender->SetEnabled(false);
    };
    timer.SetInterval(600);
    timer.SetEnabled(true);
    QThread::msleep(400);
    clock.start();
    timer.SetInterval(601);
    EXPECT_TRUE(timer.Enabled());
    ASSERT_TRUE(PumpUntil([&] { return firstTick >= 0; }));
    EXPECT_GE(firstTick, 550);
}

TEST(PzThreadTimer, DestroyingTheTimerInsideItsTickOrWithATickQueuedIsSafe)
{
    auto timer = std::make_unique<TPzThreadTimer>();
    int ticks = 0;
    timer->SetInterval(1);
    timer->OnTimer = [&](TPzCustomThreadTimer*) {
        ++ticks;
        timer.reset();
    };
    timer->SetEnabled(true);
    ASSERT_TRUE(PumpUntil([&] { return !timer; }));
    EXPECT_EQ(ticks, 1);

    auto queued = std::make_unique<TPzThreadTimer>();
    queued->SetInterval(1);
    queued->OnTimer = [&](TPzCustomThreadTimer*) { ++ticks; };
    queued->SetEnabled(true);
    QThread::msleep(30); // a tick is waiting in the event queue
    queued.reset();
    Pump(20);
    EXPECT_EQ(ticks, 1);
}
