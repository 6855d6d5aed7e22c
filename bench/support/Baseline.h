#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>

namespace bench {

// Memory-bandwidth baselines measured in the same run as the benchmark that uses them:
// nanoseconds for one memcpy or memset of `bytes` bytes (best of several runs, cached per size).
double MemcpyNanoseconds(size_t bytes);
double MemsetNanoseconds(size_t bytes);

// Times the body of a benchmark loop and, when the loop is done, reports the time of one
// iteration as ratios to the memcpy and memset of `bytes` bytes:
//
//     bench::RatioTimer timer(state, bytes);
//     for (auto _ : state) { auto lap = timer.Lap(); work(); }
class RatioTimer {
public:
    RatioTimer(benchmark::State& state, size_t bytes);
    ~RatioTimer();

    class Lap {
    public:
        explicit Lap(RatioTimer& timer) : timer_(timer), start_(std::chrono::steady_clock::now()) {}
        ~Lap() { timer_.total_ += std::chrono::steady_clock::now() - start_; ++timer_.laps_; }

    private:
        RatioTimer& timer_;
        std::chrono::steady_clock::time_point start_;
    };

    Lap Time() { return Lap(*this); }

private:
    benchmark::State& state_;
    size_t bytes_;
    std::chrono::steady_clock::duration total_{};
    long laps_ = 0;
};

} // namespace bench
