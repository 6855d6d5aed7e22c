// Run-length coding and shadows of a piece image, as ratios to memcpy of the decoded bytes.
#include "support/Baseline.h"

#include "engine/RLE.h"
#include "engine/Shadow.h"
#include "rtl/Random.h"

#include <vector>

namespace {

// Side length of the square test image in pixels, so the image holds 40 000 pixels.
constexpr int kSide = 200; // a piece of a 120-pixel cell with its knobs

// A piece-like image: transparent around a knobbed shape, opaque picture pixels inside, with a
// one-pixel fringe of semi-transparent black.
std::vector<uint32_t> PieceImage()
{
    // The vector value-initializes every pixel to 0, so any pixel the loop does not set stays
    // fully transparent.
    std::vector<uint32_t> pixels(kSide * kSide);
    rtl::TRandom random(3);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Offsets from the image centre at (100, 100); each region test below works on these.
            const int dx = x - 100, dy = y - 100;
            // The body is the open square from -61 to 61 on both axes, 123 pixels wide.
            const bool body = std::abs(dx) < 62 && std::abs(dy) < 62;
            // Two discs of squared radius 600 added to the body: one centred 80 above the centre,
            // one 80 to its right.
            const bool knob = (dx * dx + (dy + 80) * (dy + 80) < 600) || ((dx - 80) * (dx - 80) + dy * dy < 600);
            // A disc of squared radius 500, centred 48 left of the centre, is cut out of the body.
            const bool socket = (dx + 48) * (dx + 48) + dy * dy < 500;
            uint32_t& p = pixels[static_cast<size_t>(y * kSide + x)];
            // Red holds x and green holds y, both under 256, and blue is drawn from a generator
            // with a fixed seed, so the bytes vary but every run gets the same image.
            if ((body || knob) && !socket)
                p = 0xFF000000u | (uint32_t(x) << 16) | (uint32_t(y) << 8) | uint32_t(random.Next(256));
            else if (std::abs(dx) == 62 || std::abs(dy) == 62)
                p = 0x40000000u;
        }
    return pixels;
}

// 200 * 200 * 4 = 160 000 bytes, the size handed to the coder and the ratio base for every
// benchmark here.
constexpr size_t kBytes = size_t(kSide) * kSide * 4;

void BM_Encode(benchmark::State& state)
{
    const std::vector<uint32_t> pixels = PieceImage();
    // Reused by every iteration; sized with MaxEncodedSize for the input length rather than by the
    // input length itself.
    std::vector<uint8_t> out(engine::MaxEncodedSize(kBytes));
    bench::RatioTimer timer(state, kBytes);
    for (auto _ : state) {
        // lap lives to the end of the loop body, so the call below falls inside the timed span.
        auto lap = timer.Time();
        benchmark::DoNotOptimize(engine::EncodeRuns(reinterpret_cast<const uint8_t*>(pixels.data()), kBytes, out.data()));
    }
    // One more encode after the loop, outside the timer, only to report the encoded size as a
    // counter.
    state.counters["encoded_bytes"] = static_cast<double>(engine::EncodeRuns(reinterpret_cast<const uint8_t*>(pixels.data()), kBytes, out.data()));
}

void BM_Decode(benchmark::State& state)
{
    const std::vector<uint32_t> pixels = PieceImage();
    std::vector<uint8_t> encoded(engine::MaxEncodedSize(kBytes));
    // Shrinks the buffer to the bytes the encoder wrote, so the decoder gets exactly the encoded
    // stream.
    encoded.resize(engine::EncodeRuns(reinterpret_cast<const uint8_t*>(pixels.data()), kBytes, encoded.data()));
    std::vector<uint8_t> out(kBytes);
    bench::RatioTimer timer(state, kBytes);
    for (auto _ : state) {
        auto lap = timer.Time();
        benchmark::DoNotOptimize(engine::DecodeRuns(encoded.data(), encoded.size(), out.data(), out.size()));
        // Keeps the writes to out from being dropped as unused.
        benchmark::ClobberMemory();
    }
}

void BM_ShadowBlur(benchmark::State& state)
{
    const std::vector<uint32_t> pixels = PieceImage();
    std::vector<uint32_t> shadow(pixels.size());
    bench::RatioTimer timer(state, kBytes);
    for (auto _ : state) {
        auto lap = timer.Time();
        engine::MakeShadow(pixels.data(), shadow.data(), kSide, kSide, 30);
        benchmark::ClobberMemory();
    }
}

void BM_ShadowBlurInPlace(benchmark::State& state)
{
    const std::vector<uint32_t> pixels = PieceImage();
    std::vector<uint32_t> work(pixels.size());
    bench::RatioTimer timer(state, kBytes);
    for (auto _ : state) {
        // Restores the source image before the lap starts, so the copy is not timed and each pass
        // works on the original pixels, not on the previous shadow.
        work = pixels;
        auto lap = timer.Time();
        engine::MakeShadowInPlace(work.data(), kSide, kSide, 30);
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_Encode);
BENCHMARK(BM_Decode);
BENCHMARK(BM_ShadowBlur);
BENCHMARK(BM_ShadowBlurInPlace);
