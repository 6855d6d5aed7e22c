#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>

namespace bench {

// Memory-bandwidth baselines measured in the same run as the benchmark that uses them:
// nanoseconds for one memcpy or memset of `bytes` bytes (best of several runs, cached per size).
double MemcpyNanoseconds(size_t bytes);
double MemsetNanoseconds(size_t bytes);

// Nanoseconds of processor time the calling thread has used so far.
double ThreadCpuNanoseconds();
// The processor time of one memcpy of `bytes` bytes (best of several runs, cached per size).
double MemcpyCpuNanoseconds(size_t bytes);

// Times the body of a benchmark loop and, when the loop is done, reports the time of one
// iteration as ratios to the memcpy and memset of `bytes` bytes, and as x_memcpy_cpu the ratio
// of the thread's processor times, which holds when other programs share the processors (the
// wall-clock ratios then vary by a factor of two or more):
//
//     bench::RatioTimer timer(state, bytes);
//     for (auto _ : state) { auto lap = timer.Lap(); work(); }
class RatioTimer {
public:
    RatioTimer(benchmark::State& state, size_t bytes);
    ~RatioTimer();

    class Lap {
    public:
        explicit Lap(RatioTimer& timer)
            : timer_(timer), start_(std::chrono::steady_clock::now()), cpuStart_(ThreadCpuNanoseconds())
        {
        }
        ~Lap()
        {
            timer_.cpuTotal_ += ThreadCpuNanoseconds() - cpuStart_;
            timer_.total_ += std::chrono::steady_clock::now() - start_;
            ++timer_.laps_;
        }

    private:
        RatioTimer& timer_;
        std::chrono::steady_clock::time_point start_;
        double cpuStart_;
    };

    Lap Time() { return Lap(*this); }

private:
    benchmark::State& state_;
    size_t bytes_;
    std::chrono::steady_clock::duration total_{};
    double cpuTotal_ = 0;
    long laps_ = 0;
};

} // namespace bench
