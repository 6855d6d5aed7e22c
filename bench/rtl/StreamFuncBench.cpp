// Compression and Base64 of a 4 MiB buffer, as ratios to memcpy of the same bytes.
#include "support/Baseline.h"

#include "rtl/PzStreamFunc.h"
#include "rtl/Random.h"

namespace {

// 4 << 20 = 4 194 304 bytes, both the buffer size and the ratio base.
constexpr size_t kBytes = 4 << 20;

// Picture-like data: smooth runs with some noise, which is what packages mostly compress.
rtl::TMemoryStream SampleData()
{
    std::vector<uint8_t> bytes(kBytes);
    rtl::TRandom random(1);
    for (size_t i = 0; i < kBytes; ++i)
        bytes[i] = static_cast<uint8_t>((i / 64) + random.Next(8));
    // Moving the vector hands its storage to the stream without another 4 MiB copy.
    return rtl::TMemoryStream(std::move(bytes));
}

void BM_Compress(benchmark::State& state)
{
    const rtl::TMemoryStream source = SampleData();
    rtl::TMemoryStream target;
    bench::RatioTimer timer(state, kBytes);
    for (auto _ : state) {
        auto lap = timer.Time();
        rtl::StreamFunc().CompressStream(source, target);
    }
    // Reports throughput over the uncompressed size, for example 4 MiB per iteration times the
    // iteration count.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}

void BM_Decompress(benchmark::State& state)
{
    const rtl::TMemoryStream source = SampleData();
    rtl::TMemoryStream packed, target;
    // Compressed once before timing; each iteration decompresses the same packed stream.
    rtl::StreamFunc().CompressStream(source, packed);
    bench::RatioTimer timer(state, kBytes);
    for (auto _ : state) {
        auto lap = timer.Time();
        rtl::StreamFunc().DecompressStream(packed, target);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}

void BM_EncodeBase64(benchmark::State& state)
{
    rtl::TMemoryStream source = SampleData();
    bench::RatioTimer timer(state, kBytes);
    for (auto _ : state) {
        auto lap = timer.Time();
        // Keeps the returned text alive so the encode is not optimized away.
        benchmark::DoNotOptimize(rtl::StreamFunc().EncodeBase64(source));
    }
}

void BM_DecodeBase64(benchmark::State& state)
{
    rtl::TMemoryStream source = SampleData();
    // Encoded once outside the timer; the loop times only decoding of that text.
    const std::string text = rtl::StreamFunc().EncodeBase64(source);
    rtl::TMemoryStream target;
    bench::RatioTimer timer(state, kBytes);
    for (auto _ : state) {
        auto lap = timer.Time();
        rtl::StreamFunc().DecodeBase64(text, target);
    }
}

} // namespace

BENCHMARK(BM_Compress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeBase64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBase64)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
