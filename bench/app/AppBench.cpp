// One game's set-up by the puzzle application (cutting, pieces with four rotations and
// shadows, ghost picture, wallpaper, board) for a 1024 x 768 picture, as a ratio to a memcpy of
// eight times the cut picture's bytes; and the peak resident memory of the process once a
// game of about 200 pieces is prepared.
#include "support/Baseline.h"
#include "support/GuiMain.h"

#include "app/PzCustomJigsawApplication.h"
#include "gui/PzGR32GraphicEngine.h"
#include "package/JigsawProject2.h"
#include "rtl/FileStream.h"
#include "services/PzFunc.h"

#include <QFile>
#include <QObject>

namespace {

constexpr int kAreaWidth = 1280, kAreaHeight = 960;

graphics::TBitmap32 Picture()
{
    graphics::TBitmap32 picture(1024, 768);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            picture.SetPixel(x, y, 0xFF000000u | uint32_t((x ^ y) & 0xFF) << 16 | uint32_t(y * 255 / 768) << 8 | 0x40u);
    return picture;
}

// A memory figure of the process from /proc/self/status in KiB ("VmHWM:" the peak resident
// set, "VmRSS:" the resident set now); 0 where the system does not tell.
double StatusKiB(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').front().toDouble();
    return 0;
}

class Game {
public:
    Game()
    {
        engine_.Engine().CreateSurface(nullptr);
        engine_.Engine().SetSize(kAreaWidth, kAreaHeight);
        rtl::TFileStream templates(JIGSAW_TEMPLATES, rtl::TFileStream::Mode::Read);
        project_.CuttingTemplates.resize(static_cast<size_t>(templates.Size()));
        templates.ReadBuffer(project_.CuttingTemplates.data(), templates.Size());
        project_.RotationOff = 0;
        project_.OptionFlags = package::TPzCustomJigsawProject::kGhostAtStart;
        app_.SetClientArea(engine_.Engine().PaintBox());
        app_.SetOwnerWindow(&owner_);
        app_.BindProject(&project_);
        services::StandardFunc().RandomSource().SetSeed(3);
    }

    void Prepare(const graphics::TBitmap32& picture, uint8_t band)
    {
        app_.Reset();
        app_.Picture() = picture;
        app_.SetDifficultyClass(band);
        app_.Prepare();
    }

    app::TPzJigsawApplication& App() { return app_; }

private:
    gui::CurrentGraphicEngineScope engine_;
    package::TJigsawProject2 project_;
    QObject owner_;
    app::TPzJigsawApplication app_;
};

void BM_Prepare(benchmark::State& state)
{
    Game game;
    const graphics::TBitmap32 picture = Picture();
    const auto band = static_cast<uint8_t>(state.range(0));
    game.Prepare(picture, band); // the cut's size for the baseline
    const engine::TPzJigsawPieceCollection& cut = game.App().PieceCollection();
    const size_t bytes = 8 * size_t(cut.CutWidth()) * size_t(cut.CutHeight()) * 4;
    bench::RatioTimer timer(state, bytes);
    for (auto _ : state) {
        auto lap = timer.Time();
        game.Prepare(picture, band);
    }
    state.counters["pieces"] = game.App().Board()->Pieces().Count();
}

// Run alone (--benchmark_filter=BM_PeakMemory) for the figures of one prepared game.
void BM_PeakMemory(benchmark::State& state)
{
    Game game;
    const graphics::TBitmap32 picture = Picture();
    for (auto _ : state)
        game.Prepare(picture, 4);
    state.counters["pieces"] = game.App().Board()->Pieces().Count();
    state.counters["peak_rss_mib"] = StatusKiB("VmHWM:") / 1024.0;
    state.counters["rss_mib"] = StatusKiB("VmRSS:") / 1024.0; // while the game plays
}

// Run alone as well: resident memory while the second of two games plays, which is what
// keeping one game's memory for the next costs a player.
void BM_SecondGameMemory(benchmark::State& state)
{
    Game game;
    const graphics::TBitmap32 picture = Picture();
    game.Prepare(picture, 5);
    for (auto _ : state)
        game.Prepare(picture, 4);
    state.counters["peak_rss_mib"] = StatusKiB("VmHWM:") / 1024.0;
    state.counters["rss_mib"] = StatusKiB("VmRSS:") / 1024.0;
}

BENCHMARK(BM_Prepare)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SecondGameMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithGuiApplication(argc, argv);
}
