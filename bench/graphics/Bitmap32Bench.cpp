// Drawing a full-HD bitmap onto another, stretching and polygon filling, as ratios to memcpy
// of the bytes of the target.
#include "support/Baseline.h"

#include "graphics/Bitmap32.h"
#include "graphics/Polygon32.h"

#include "rtl/Random.h"

#include <cmath>
#include <numbers>

namespace {

using namespace graphics;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr size_t kBytes = size_t(kWidth) * kHeight * 4;

// A picture like a layer of the play area: alpha 0 and 255 in large areas with soft edges
// between them, or every alpha value in turn (the worst case).
TBitmap32 Layer(int w, int h, bool everyAlpha)
{
    TBitmap32 b(w, h);
    rtl::TRandom random(3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t alpha;
            if (everyAlpha) {
                alpha = static_cast<uint32_t>(x + y) & 0xFF;
            } else {
                const int cell = ((x / 97) + (y / 61)) % 3;
                alpha = cell == 0 ? 0 : cell == 1 ? 255 : static_cast<uint32_t>((x % 97) * 255 / 96);
            }
            b.SetPixel(x, y, alpha << 24 | static_cast<uint32_t>(random.Next(0x1000000)));
        }
    return b;
}

// Times 1:1 draws of src over a full-HD bitmap, through src's draw mode and master alpha.
void TimeDraw(benchmark::State& state, const TBitmap32& src)
{
    TBitmap32 dst(kWidth, kHeight);
    dst.Clear(0xFF405060);
    bench::RatioTimer timer(state, kBytes);
    for (auto _ : state) {
        auto lap = timer.Time();
        dst.Draw(0, 0, src);
    }
    benchmark::DoNotOptimize(dst.Bits());
}

void BM_DrawBlend(benchmark::State& state)
{
    TBitmap32 src = Layer(kWidth, kHeight, state.range(0) != 0);
    src.SetDrawMode(TDrawMode::Blend);
    TimeDraw(state, src);
}

void BM_DrawBlendMasterAlpha(benchmark::State& state)
{
    TBitmap32 src = Layer(kWidth, kHeight, false);
    src.SetDrawMode(TDrawMode::Blend);
    src.SetMasterAlpha(128);
    TimeDraw(state, src);
}

void BM_DrawOpaque(benchmark::State& state)
{
    TimeDraw(state, Layer(kWidth, kHeight, false));
}

void BM_StretchLinear(benchmark::State& state)
{
    TBitmap32 src = Layer(1024, 768, false);
    src.SetResampler(TResamplerKind::Linear);
    TBitmap32 dst(kWidth, kHeight);
    bench::RatioTimer timer(state, kBytes);
    for (auto _ : state) {
        auto lap = timer.Time();
        dst.Draw(dst.BoundsRect(), src.BoundsRect(), src);
    }
    benchmark::DoNotOptimize(dst.Bits());
}

void BM_PolygonFill(benchmark::State& state)
{
    // A star of 200 vertices over most of the target.
    TPolygon32 star;
    for (int i = 0; i < 200; ++i) {
        const double angle = i * 2 * std::numbers::pi / 200;
        const double radius = (i % 2 ? 300.0 : 520.0);
        star.Add({static_cast<int32_t>((960 + radius * std::cos(angle)) * 65536),
                  static_cast<int32_t>((540 + radius * std::sin(angle)) * 65536)});
    }
    TBitmap32 dst(kWidth, kHeight);
    bench::RatioTimer timer(state, kBytes);
    for (auto _ : state) {
        auto lap = timer.Time();
        star.Fill(dst, state.range(0) ? 0x80FF8000 : 0xFFFF8000,
                  state.range(0) ? TDrawMode::Blend : TDrawMode::Opaque);
    }
    benchmark::DoNotOptimize(dst.Bits());
}

} // namespace

BENCHMARK(BM_DrawBlend)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBlendMasterAlpha)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawOpaque)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StretchLinear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolygonFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
