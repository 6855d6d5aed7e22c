// Rows of an area handed out in bands: each row once, large areas on several threads.
#include "graphics/RowBands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

struct TRun {
    std::vector<int> visits; // per row of [0, rows)
    std::set<std::thread::id> threads;
};

TRun RunOver(int top, int bottom, int width)
{
    TRun run;
    run.visits.assign(static_cast<size_t>(bottom), 0);
    std::mutex mutex;
    graphics::TRowBands::Run(top, bottom, width, [&](int bandTop, int bandBottom) {
        std::lock_guard lock(mutex);
        EXPECT_LE(top, bandTop);
        EXPECT_LT(bandTop, bandBottom);
        EXPECT_LE(bandBottom, bottom);
        for (int y = bandTop; y < bandBottom; ++y)
            ++run.visits[static_cast<size_t>(y)];
        run.threads.insert(std::this_thread::get_id());
    });
    return run;
}

} // namespace

TEST(RowBandsTest, EveryRowOnceAndLargeAreasOnSeveralThreads)
{
    const struct {
        int top, bottom, width;
        bool large;
    } cases[] = {{0, 1080, 1920, true}, {7, 1001, 640, true}, {3, 5, 1 << 20, true}, {0, 100, 100, false}, {5, 6, 4000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rows " << c.top << " to " << c.bottom << ", " << c.width << " wide");
        for (int round = 0; round < 20; ++round) { // the same helpers, area after area
            const TRun run = RunOver(c.top, c.bottom, c.width);
            for (int y = 0; y < c.bottom; ++y)
                ASSERT_EQ(run.visits[static_cast<size_t>(y)], y >= c.top ? 1 : 0) << "row " << y;
            if (!c.large || std::thread::hardware_concurrency() < 2) {
                EXPECT_EQ(run.threads, std::set{std::this_thread::get_id()});
            }
        }
    }
}

TEST(RowBandsTest, ALargeAreaIsSharedWithAHelperThread)
{
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "one processor: every area runs on the calling thread";
    // The calling thread may take every band before a helper wakes; a band that waits for
    // the other shows both at work.
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::condition_variable both;
    graphics::TRowBands::Run(0, 1000, 1000, [&](int, int) {
        std::unique_lock lock(mutex);
        threads.insert(std::this_thread::get_id());
        both.notify_all();
        both.wait_for(lock, std::chrono::seconds(10), [&] { return threads.size() >= 2; });
    });
    EXPECT_GE(threads.size(), 2u);
}

TEST(RowBandsTest, BandsRunInsideABandStayOnItsThread)
{
    // Each outer band runs a large area of its own, as a large draw inside a banded pass does;
    // the pool is busy with the outer run, so the inner one must not wait for it.
    std::mutex mutex;
    std::vector<int> innerVisits(1000, 0);
    bool innerLeftItsThread = false;
    graphics::TRowBands::Run(0, 1000, 1000, [&](int bandTop, int bandBottom) {
        const std::thread::id band = std::this_thread::get_id();
        graphics::TRowBands::Run(bandTop, bandBottom, 1 << 20, [&](int top, int bottom) {
            std::lock_guard lock(mutex);
            innerLeftItsThread |= std::this_thread::get_id() != band;
            for (int y = top; y < bottom; ++y)
                ++innerVisits[static_cast<size_t>(y)];
        });
    });
    EXPECT_FALSE(innerLeftItsThread);
    EXPECT_EQ(innerVisits, std::vector<int>(1000, 1));
}
