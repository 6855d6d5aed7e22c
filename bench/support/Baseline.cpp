#include "support/Baseline.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace bench {

namespace {

template <typename Operation>
double BestOf(size_t bytes, Operation operation)
{
    // Enough repetitions for about 50 MB of traffic, and at least five, so small sizes are
    // not lost in the clock's resolution.
    const size_t repeats = std::max<size_t>(5, (size_t(50) << 20) / std::max<size_t>(bytes, 1));
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (size_t i = 0; i < repeats; ++i)
            operation();
        const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count() / static_cast<double>(repeats));
    }
    return best;
}

} // namespace

double MemcpyNanoseconds(size_t bytes)
{
    static std::map<size_t, double> cache;
    if (auto it = cache.find(bytes); it != cache.end())
        return it->second;
    std::vector<char> from(bytes, 1), to(bytes);
    const double ns = BestOf(bytes, [&] {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    });
    return cache[bytes] = ns;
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
    });
    return cache[bytes] = ns;
}

RatioTimer::RatioTimer(benchmark::State& state, size_t bytes) : state_(state), bytes_(bytes) {}

RatioTimer::~RatioTimer()
{
    if (laps_ == 0)
        return;
    const double perLap =
        std::chrono::duration<double, std::nano>(total_).count() / static_cast<double>(laps_);
    const double memcpyNs = MemcpyNanoseconds(bytes_);
    const double memsetNs = MemsetNanoseconds(bytes_);
    state_.counters["memcpy_ns"] = memcpyNs;
    state_.counters["memset_ns"] = memsetNs;
    state_.counters["x_memcpy"] = perLap / memcpyNs;
    state_.counters["x_memset"] = perLap / memsetNs;
}

} // namespace bench
