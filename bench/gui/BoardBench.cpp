// The board on a 1920 x 1080 play area, as ratios to a memcpy of one frame's bytes: a full
// repaint (wallpaper and scattered pieces, at 100% or at "fit" on a table larger than the
// play area), one drag step (move the held piece, repaint) and a hit test of the whole
// stacking order.
#include "support/Baseline.h"
#include "support/GuiMain.h"

#include "BoardPieces.h"

#include "gui/PzCommandSink.h"
#include "gui/PzGR32GraphicEngine.h"
#include "gui/PzGUIControls.h"
#include "gui/PzGUIImage.h"
#include "engine/BoardView.h"
#include "gui/PzJigsawBoard.h"
#include "rtl/Random.h"
#include "skins/PzBitmap.h"


#include <cmath>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr size_t kFrameBytes = size_t(kWidth) * kHeight * 4;

// A picture of about 1024 x 768 pixels (or the size given) cut into about `count` pieces,
// scattered and turned at random over the table above a wallpaper: a plain picture, or the
// game's animated image with a 256 x 256 picture stretched over the area. A picture that needs
// more room than the play area gets a larger table, shown at "fit", as in a game.
class Scene {
public:
    explicit Scene(int count, bool animatedWallpaper = false, int pictureWidth = 1024, int pictureHeight = 768)
    {
        engine_.Engine().CreateSurface(nullptr);
        engine_.Engine().SetSize(kWidth, kHeight);
        root_ = gui::TPzGUIObject::CreateRoot<gui::TPzGUIWorkspace>();
        root_->SetSize(kWidth, kHeight);
        root_->SetEnabled(true);
        if (animatedWallpaper) {
            auto& wallpaper = gui::TPzGUIObject::Create<gui::TPzGUIAnimatedImage>(*root_);
            wallpaper.Layout = gui::TPzGUIAnimatedImage::Stretched;
            wallpaper.Frames().SetSize(256, 256);
            wallpaper.Frames().Add().SetBitmap(Gradient(256, 256));
            wallpaper.SetSize(kWidth, kHeight);
        } else {
            gui::TPzGUIImage& wallpaper = gui::TPzGUIObject::Create<gui::TPzGUIImage>(*root_);
            wallpaper.SetSize(kWidth, kHeight);
            wallpaper.Picture().Draw(0, 0, Gradient(kWidth, kHeight));
        }

        const int cell = static_cast<int>(std::lround(std::sqrt(double(pictureWidth) * pictureHeight / count)));
        boardtest::TGridSpec g;
        g.Columns = std::max(1, pictureWidth / cell);
        g.Rows = std::max(1, (count + g.Columns - 1) / g.Columns);
        g.CellWidth = g.CellHeight = cell;
        g.Knob = cell / 3;
        engine::TPieces pieces = boardtest::MakePieces(g);
        const graphics::TPoint table = engine::TBoardView::TableSizeFor(kWidth, kHeight, pictureWidth, pictureHeight);
        rtl::TRandom random(7);
        for (engine::TPiece& p : pieces) {
            p.Rotation = static_cast<uint8_t>(random.Next(4));
            p.X = random.Next(table.X - p.RotatedWidth(p.Rotation));
            p.Y = random.Next(table.Y - p.RotatedHeight(p.Rotation));
        }
        board_ = &gui::TPzGUIObject::Create<gui::TPzJigsawBoard>(*root_);
        board_->SetPieces(pieces, g.Columns, g.Rows);
        board_->SetSize(kWidth, kHeight);
        board_->CellWidth = board_->CellHeight = cell;
        board_->DragMode = true;
        board_->SetMinTableSize(table.X, table.Y);
        board_->ZoomToFit();
        board_->BringToFront();
        board_->Activate();
        board_->NewGame();
    }

    static graphics::TBitmap32 Gradient(int width, int height)
    {
        graphics::TBitmap32 picture(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture.SetPixel(x, y, 0xFF000000u | uint32_t(x * 255 / width) << 16 | uint32_t(y * 255 / height) << 8 | 0x40u);
        return picture;
    }

    gui::TPzGUIWorkspace& Root() { return *root_; }
    gui::TPzJigsawBoard& Board() { return *board_; }
    int Count() const { return board_->Pieces().Count(); }

private:
    gui::CurrentGraphicEngineScope engine_;
    gui::TPzGUIPtr<gui::TPzGUIWorkspace> root_;
    gui::TPzJigsawBoard* board_ = nullptr;
};

// Presses the left button on the centre of the top piece; the point pressed.
graphics::TPoint PressTopPiece(Scene& scene)
{
    const engine::TZPosEntry top = scene.Board().ZPos().front();
    const engine::TPiece& p = scene.Board().Pieces().At(top.Row, top.Col);
    const graphics::TPoint at{p.X + p.RotatedWidth(p.Rotation) / 2, p.Y + p.RotatedHeight(p.Rotation) / 2};
    scene.Root().ProcessMouse(at, gui::mkDown, 0, gui::mbLeft);
    return at;
}

void BM_Repaint(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    bench::RatioTimer timer(state, kFrameBytes);
    for (auto _ : state) {
        auto lap = timer.Time();
        scene.Root().Invalidate();
    }
    state.counters["pieces"] = scene.Count();
}

// Moves what the pointer holds at `at` one pixel to and fro, one step per iteration.
void DragSteps(benchmark::State& state, Scene& scene, graphics::TPoint at)
{
    int step = 1;
    bench::RatioTimer timer(state, kFrameBytes);
    for (auto _ : state) {
        auto lap = timer.Time();
        at.X += step;
        step = -step;
        scene.Root().ProcessMouse(at, gui::mkMove, 0, gui::mbLeft);
    }
    state.counters["pieces"] = scene.Count();
}

// 5000 pieces of a 3000 x 2000 picture on their own table, all in sight: the first frame
// makes the scaled copies, the loop repaints from them.
void BM_RepaintAtFit(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)), false, 3000, 2000);
    scene.Root().Invalidate();
    bench::RatioTimer timer(state, kFrameBytes);
    for (auto _ : state) {
        auto lap = timer.Time();
        scene.Root().Invalidate();
    }
    state.counters["pieces"] = scene.Count();
    state.counters["zoom"] = scene.Board().View().Zoom();
}

void BM_DragStep(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    // Take the top piece by its centre; every step moves it one pixel and repaints.
    const graphics::TPoint at = PressTopPiece(scene);
    const engine::TZPosEntry top = scene.Board().ZPos().front();
    if (!scene.Board().Model().IsHeld(scene.Board().Pieces().At(top.Row, top.Col)))
        state.SkipWithError("the top piece was not picked up");
    DragSteps(state, scene, at);
}

// Every piece selected (key A), then the selection dragged by one of its pieces.
void BM_SelectionDragStep(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    scene.Root().ProcessKey('A', gui::kkDown, 0);
    DragSteps(state, scene, PressTopPiece(scene));
}

// Every piece selected, picked up, moved a pixel and dropped: snapping, settling and the
// repaint of the drop included.
void BM_SelectionDrop(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    int step = 1;
    bench::RatioTimer timer(state, kFrameBytes);
    for (auto _ : state) {
        state.PauseTiming();
        scene.Root().ProcessKey('A', gui::kkDown, 0);
        graphics::TPoint at = PressTopPiece(scene);
        at.X += step;
        step = -step;
        scene.Root().ProcessMouse(at, gui::mkMove, 0, gui::mbLeft);
        state.ResumeTiming();
        auto lap = timer.Time();
        scene.Root().ProcessMouse(at, gui::mkUp, 0, gui::mbLeft);
    }
    state.counters["pieces"] = scene.Count();
}

void BM_HitTest(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    std::vector<graphics::TPoint> points(1024);
    rtl::TRandom random(11);
    for (graphics::TPoint& point : points)
        point = {random.Next(kWidth), random.Next(kHeight)};
    size_t i = 0, hits = 0;
    bench::RatioTimer timer(state, kFrameBytes);
    for (auto _ : state) {
        auto lap = timer.Time();
        const graphics::TPoint point = points[i++ % points.size()];
        hits += scene.Board().PieceAt(point.X, point.Y) != nullptr;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["pieces"] = scene.Count();
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(std::max<size_t>(i, 1));
}

// Second argument: 1 for the animated wallpaper.
BENCHMARK(BM_Repaint)->Args({100, 0})->Args({300, 0})->Args({1000, 0})->Args({300, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStep)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectionDragStep)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectionDrop)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintAtFit)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTest)->Arg(300)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithGuiApplication(argc, argv);
}
