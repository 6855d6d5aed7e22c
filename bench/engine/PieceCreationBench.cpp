// Piece creation as a game does it for a 1024 x 768 picture at each band: the cut (size class
// and scale, templates, rendering), four rotations, run-length coding and the start shadows.
// The ratio is to a memcpy of eight times the cut picture's bytes.
#include "support/Baseline.h"

#include "engine/PieceMaker.h"
#include "engine/PixelOps.h"
#include "engine/PzJigsawCreator.h"
#include "engine/RLE.h"
#include "engine/TemplateGenerator.h"
#include "services/PzFunc.h"

#include <cmath>

namespace {

const engine::TTemplateSet& Library()
{
    static const engine::TTemplateSet set = engine::TTemplateGenerator(1).MakeLibrary();
    return set;
}

graphics::TBitmap32 Picture()
{
    graphics::TBitmap32 picture(1024, 768);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            picture.SetPixel(x, y, graphics::Color32(static_cast<uint8_t>(128 + 127 * std::sin(x * 0.01 + y * 0.003)),
                                                     static_cast<uint8_t>(x / 4), static_cast<uint8_t>((x ^ y) & 0xFF)));
    return picture;
}

void BM_PieceCreation(benchmark::State& state)
{
    const int band = static_cast<int>(state.range(0));
    engine::TPzJigsawPieceCollection collection;
    collection.SetTemplates(Library());
    const graphics::TBitmap32 picture = Picture();
    engine::TRLE coder;
    engine::TPieceMakerOptions options;
    options.AreaWidth = 1280;
    options.AreaHeight = 960;
    options.RotationOff = false;

    const auto create = [&] {
        collection.SourcePicture() = picture;
        collection.SetDifficulty(band);
        collection.PrepareCut();
        engine::TPieceMaker maker(collection, coder);
        return maker.MakeNew(options);
    };
    services::StandardFunc().RandomSource().SetSeed(1);
    const engine::TPieces first = create();
    const size_t cutBytes = collection.CutPicture().ByteCount();
    state.counters["pieces"] = first.Count();
    bench::RatioTimer timer(state, 8 * cutBytes);
    for (auto _ : state) {
        auto lap = timer.Time();
        benchmark::DoNotOptimize(create());
    }
}

} // namespace

BENCHMARK(BM_PieceCreation)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

namespace {

// The scaling of the cut alone: 1024 x 768 to 1008 x 784 (56-pixel cells).
void BM_CutScaling(benchmark::State& state)
{
    const graphics::TBitmap32 picture = Picture();
    graphics::TBitmap32 cut(1008, 784);
    bench::RatioTimer timer(state, cut.ByteCount());
    for (auto _ : state) {
        auto lap = timer.Time();
        engine::StretchBilinear(picture, cut);
    }
}

} // namespace

BENCHMARK(BM_CutScaling)->Unit(benchmark::kMillisecond);
