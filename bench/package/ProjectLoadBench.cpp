// Reading a project of n tiny puzzle pictures (the most a project can hold is 65 535): the
// time per picture must not grow with n, and 65 535 must read in well under 2 s. Two forms of
// the same project: as this program writes it (with its piece-code cache) and without the cache,
// as a hostile or older package may come.
#include "graphics/Bitmap32.h"
#include "graphics/JpegCodec.h"
#include "package/JigsawProject2.h"
#include "package/ProjectStreamWriter.h"
#include "rtl/MemoryStream.h"

#include <benchmark/benchmark.h>

#include <map>
#include <utility>

namespace {

using package::TJigsawProject2;

std::vector<uint8_t> TinyJpeg()
{
    graphics::TBitmap32 picture(8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            picture.SetPixel(x, y, 0xFF000000u | uint32_t(x * 32) << 16 | uint32_t(y * 40) << 8);
    return graphics::EncodeJPEG(picture);
}

// The stream of a project of n copies of a tiny picture, written by the project writer; made
// once per (n, cache) and kept for every run of the benchmark.
const package::TBytes& ProjectStream(int n, bool withCache)
{
    static std::map<std::pair<int, bool>, package::TBytes> made;
    auto& bytes = made[{n, withCache}];
    if (!bytes.empty())
        return bytes;
    TJigsawProject2 project;
    project.TemplateLibraryPath = JIGSAW_TEMPLATES;
    project.Pictures.clear();
    const std::vector<uint8_t> jpeg = TinyJpeg();
    for (int id = 1; id <= n; ++id)
        project.AddPicture(TJigsawProject2::TPictureKind::Puzzle, static_cast<uint32_t>(id)).data = jpeg;
    rtl::TMemoryStream stream;
    project.SaveToStream(stream); // the template subset, the cache and the preview
    if (!withCache) {
        project.PieceCodeCache.clear();
        stream = rtl::TMemoryStream();
        package::TProjectStreamWriter(project).Write(stream);
    }
    bytes = stream.TakeBytes();
    return bytes;
}

void BM_LoadTinyPictures(benchmark::State& state)
{
    const auto n = static_cast<int>(state.range(0));
    const bool withCache = state.range(1) != 0;
    const package::TBytes& bytes = ProjectStream(n, withCache);
    for (auto _ : state) {
        TJigsawProject2 project;
        project.Pictures.clear();
        rtl::TMemoryStream stream(bytes);
        project.LoadFromStream(stream);
        if (project.PuzzlePictureCount() != n)
            state.SkipWithError("the project did not read whole");
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
    state.counters["stream_mib"] = static_cast<double>(bytes.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadTinyPictures)
    ->ArgsProduct({{4096, 16384, 65535}, {1, 0}})
    ->ArgNames({"pictures", "cache"})
    ->Unit(benchmark::kMillisecond);

} // namespace
