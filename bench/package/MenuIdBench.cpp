// New menu IDs for a tree of n items, as the ID fix-up after reading and `jigsaw-tool pack`
// draw them: the time per item must not grow with n (40 000 items once took 5.7 s).
#include "package/JigsawProject2.h"

#include <benchmark/benchmark.h>

#include <unordered_set>

namespace {

void BM_NewMenuIDs(benchmark::State& state)
{
    const auto n = static_cast<int>(state.range(0));
    package::TJigsawProject2 project;
    for (auto _ : state) {
        std::unordered_set<uint32_t> taken = project.MenuIDs();
        for (int i = 0; i < n; ++i)
            benchmark::DoNotOptimize(project.NewMenuID(taken));
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
}
BENCHMARK(BM_NewMenuIDs)->RangeMultiplier(4)->Range(10000, 160000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
