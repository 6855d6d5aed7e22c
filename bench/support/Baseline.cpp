/*
 * Measures memcpy and memset of a given byte count as baselines and reports a benchmark's time per
 * iteration as ratios to them. BestOf runs an operation in three rounds of many repeats and keeps
 * the lowest wall-clock and thread processor time per call. Memcpy and MemsetNanoseconds keep each
 * result in a function-local map, so each size is measured once per process. RatioTimer adds up
 * laps while the loop runs, and its destructor measures the baselines and writes the counters.
 */
#include "support/Baseline.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <map>
#include <vector>

namespace bench {

namespace {

// Best wall-clock and best processor time of one operation.
struct TBest {
    // Start far above any real time, so the first round's result always replaces these values.
    double wall = 1e300;
    double cpu = 1e300;
};

// Worked example for repeats: 4096 bytes gives 52428800 / 4096 = 12800 calls a round. 0 bytes is
// treated as 1. 20 MB gives 2, which is raised to the minimum of 5.
template <typename Operation>
TBest BestOf(size_t bytes, Operation operation)
{
    // Enough repetitions for about 50 MB of traffic, and at least five, so small sizes are
    // not lost in the clock's resolution.
    const size_t repeats = std::max<size_t>(5, (size_t(50) << 20) / std::max<size_t>(bytes, 1));
    TBest best;
    // Keeping the minimum of three rounds drops rounds slowed by interruptions.
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuNanoseconds();
        for (size_t i = 0; i < repeats; ++i)
            operation();
        const double cpu = ThreadCpuNanoseconds() - cpuStart;
        const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
        best.wall = std::min(best.wall, elapsed.count() / static_cast<double>(repeats));
        best.cpu = std::min(best.cpu, cpu / static_cast<double>(repeats));
    }
    return best;
}

TBest Memcpy(size_t bytes)
{
    // A second call for the same size returns the stored pair without measuring again.
    static std::map<size_t, TBest> cache;
    if (auto it = cache.find(bytes); it != cache.end())
        return it->second;
    std::vector<char> from(bytes, 1), to(bytes);
    return cache[bytes] = BestOf(bytes, [&] {
        std::memcpy(to.data(), from.data(), bytes);
        // Makes the compiler treat memory as read and written, so the copy is not optimised away.
        benchmark::ClobberMemory();
    });
}

} // namespace

double ThreadCpuNanoseconds()
{
    timespec now{};
    // Counts only the calling thread's processor time, so other threads and programs do not add to
    // it.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Example: 2 s and 5 ns give 2000000005.
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

double MemcpyNanoseconds(size_t bytes)
{
    // Wall and processor figures come from one cached measurement.
    return Memcpy(bytes).wall;
}

double MemcpyCpuNanoseconds(size_t bytes)
{
    return Memcpy(bytes).cpu;
}

double MemsetNanoseconds(size_t bytes)
{
    static std::map<size_t, double> cache;
    if (auto it = cache.find(bytes); it != cache.end())
        return it->second;
    std::vector<char> to(bytes);
    const double ns = BestOf(bytes, [&] {
        std::memset(to.data(), 7, bytes);
        benchmark::ClobberMemory();
    }).wall;
    return cache[bytes] = ns;
}

RatioTimer::RatioTimer(benchmark::State& state, size_t bytes) : state_(state), bytes_(bytes) {}

RatioTimer::~RatioTimer()
{
    // Without laps there is nothing to divide by, so no counters are written.
    if (laps_ == 0)
        return;
    const double perLap =
        std::chrono::duration<double, std::nano>(total_).count() / static_cast<double>(laps_);
    // The baselines are measured only here, after the timed loop, so their cost never enters the
    // laps.
    const double memcpyNs = MemcpyNanoseconds(bytes_);
    const double memsetNs = MemsetNanoseconds(bytes_);
    state_.counters["memcpy_ns"] = memcpyNs;
    state_.counters["memset_ns"] = memsetNs;
    // Example: 300 ns per lap against a 100 ns memcpy gives x_memcpy 3.
    state_.counters["x_memcpy"] = perLap / memcpyNs;
    state_.counters["x_memset"] = perLap / memsetNs;
    state_.counters["x_memcpy_cpu"] = cpuTotal_ / static_cast<double>(laps_) / MemcpyCpuNanoseconds(bytes_);
}

} // namespace bench
