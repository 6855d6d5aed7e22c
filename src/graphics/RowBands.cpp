#include "graphics/RowBands.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace graphics {

namespace {

// Set while this thread runs a band: the bands of a run started there stay on this thread, as
// the pool runs one area at a time and its threads are busy with the outer one.
thread_local bool tInBand = false;

// Helper threads that take bands from a shared list; the thread that posts them takes bands too.
class TBandPool {
public:
    explicit TBandPool(unsigned helpers)
    {
        for (unsigned i = 0; i < helpers; ++i)
            threads_.emplace_back([this] { Serve(); });
    }

    ~TBandPool()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }

    unsigned Threads() const { return static_cast<unsigned>(threads_.size()) + 1; }

    void Run(int top, int bottom, const TRowBands::TWork& work)
    {
        std::lock_guard one(runMutex_); // one area at a time
        const int rows = bottom - top, count = std::min(static_cast<int>(Threads()), rows);
        {
            std::lock_guard lock(mutex_);
            work_ = &work;
            bands_.clear();
            for (int i = 0; i < count; ++i)
                bands_.push_back({top + rows * i / count, top + rows * (i + 1) / count});
            next_ = 0;
            pending_ = bands_.size();
        }
        wake_.notify_all();
        std::unique_lock lock(mutex_);
        TakeBands(lock);
        done_.wait(lock, [this] { return pending_ == 0; });
        work_ = nullptr;
    }

private:
    struct TBand {
        int Top, Bottom;
    };

    // Runs bands until none is left to take; called and returns with the lock held.
    void TakeBands(std::unique_lock<std::mutex>& lock)
    {
        while (next_ < bands_.size()) {
            const TBand band = bands_[next_++];
            const TRowBands::TWork& work = *work_;
            lock.unlock();
            tInBand = true;
            work(band.Top, band.Bottom);
            tInBand = false;
            lock.lock();
            if (--pending_ == 0)
                done_.notify_all();
        }
    }

    void Serve()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || next_ < bands_.size(); });
            if (stopping_)
                return;
            TakeBands(lock);
        }
    }

    std::mutex runMutex_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const TRowBands::TWork* work_ = nullptr;
    std::vector<TBand> bands_;
    size_t next_ = 0;
    size_t pending_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// Up to four threads in all: past that, the memory the rows stream through is the limit.
unsigned Helpers()
{
    static const unsigned helpers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u) - 1;
    return helpers;
}

TBandPool& Pool()
{
    static TBandPool pool(Helpers());
    return pool;
}

} // namespace

bool TRowBands::Shared(int top, int bottom, int width)
{
    return bottom > top && static_cast<long long>(bottom - top) * std::max(width, 0) >= kMinPixels && !tInBand &&
           Helpers() > 0;
}

void TRowBands::RunShared(int top, int bottom, const TWork& work)
{
    Pool().Run(top, bottom, work);
}

} // namespace graphics
