// Drawing skin elements as a paint pass does, as ratios to memcpy of the covered pixels.
#include "support/Baseline.h"

#include "skins/PzSkinEngine.h"

namespace {

using graphics::TBitmap32;
using graphics::TRect;

// A skin with a rule-3 "@button" and a five-image "window" of translucent-edged parts.
void FillSkin(skins::TPzCustomGamesSkin& skin)
{
    // Each item gets a generated w by h picture; l, t, r and b fill Left, Top, Right and Bottom,
    // and border fills Border.
    auto add = [&](const char* name, uint8_t rule, int w, int h, int l, int t, int r, int b, int border) {
        skins::TPzThemeBitmapItem& item = skin.Bitmaps().Add();
        TBitmap32 picture(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                picture.SetPixel(x, y, (x == 0 || y == 0 ? 0x80000000u : 0xFF000000u) | uint32_t(x * 4 + y));
        item.SkinName = name;
        item.SplitType = rule;
        item.SetBitmap(picture);
        // The comma operator runs all six assignments as one statement.
        item.Width = w, item.Height = h, item.Left = l, item.Top = t, item.Right = r, item.Bottom = b;
        item.Border = border;
    };
    add("button", 3, 40, 28, 0, 0, 0, 0, 6);
    add("window_top", 0, 64, 30, 12, 0, 12, 0, 0);
    add("window_left", 1, 8, 42, 0, 1, 0, 8, 0);
    add("window_right", 1, 8, 42, 0, 1, 0, 8, 0);
    add("window_bottom", 0, 48, 8, 8, 0, 8, 0, 0);
    add("window_background", 2, 48, 34, 0, 0, 0, 0, 0);
}

void BM_DrawWindowFrame(benchmark::State& state)
{
    skins::TPzGamesSkin skin;
    FillSkin(skin);
    // Height is three quarters of the width: 300 gives 225 and 1280 gives 960.
    const int w = static_cast<int>(state.range(0)), h = w * 3 / 4;
    TBitmap32 target(w, h);
    // The ratio base is the whole target, for example 300 * 225 * 4 = 270 000 bytes.
    bench::RatioTimer timer(state, size_t(w) * h * 4);
    for (auto _ : state) {
        auto lap = timer.Time();
        skin.DrawFrame(target, target.BoundsRect(), "window");
    }
}

void BM_DrawButtons(benchmark::State& state)
{
    skins::TPzGamesSkin skin;
    FillSkin(skin);
    TBitmap32 target(640, 280);
    // 100 buttons of 64 by 28 pixels at 4 bytes each, 716 800 bytes.
    bench::RatioTimer timer(state, size_t(100) * 64 * 28 * 4);
    for (auto _ : state) {
        auto lap = timer.Time();
        for (int i = 0; i < 100; ++i)
            skin.DrawFrame(target, TRect::FromSize((i % 10) * 64, (i / 10) * 28, 64, 28), "@button");
    }
}

} // namespace

BENCHMARK(BM_DrawWindowFrame)->Arg(300)->Arg(1280)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawButtons)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
