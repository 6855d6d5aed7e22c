// jigsaw-tool render: lays out a puzzle on a play area as the game does (wallpaper, board with
// the pieces cut and scattered), optionally solves it, and saves the back buffer as a PNG.
#include "ToolCommands.h"
#include "ToolSupport.h"

#include "gui/PzGR32GraphicEngine.h"
#include "gui/PzGUIControls.h"
#include "gui/PzGUIImage.h"
#include "gui/PzJigsawBoard.h"
#include "services/PzThreadTimer.h"
#include "skins/PzBitmap.h"


#include <algorithm>
#include <tuple>
#include <iostream>
#include <optional>

namespace {

struct TRenderArgs {
    std::string picture;
    int band = 1;
    std::optional<uint32_t> seed;
    bool rotation = false;
    int width = 1024;
    int height = 768;
    bool solve = false;
    std::string wallpaper;
    std::string out = "render.png";
};

TRenderArgs Parse(const std::vector<std::string>& args)
{
    TRenderArgs a;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--band") {
            a.band = static_cast<int>(ParseNumber(OptionValue(args, i), arg, 0, 5));
        } else if (arg == "--seed") {
            a.seed = ParseSeed(OptionValue(args, i), arg);
        } else if (arg == "--rotation") {
            a.rotation = true;
        } else if (arg == "--size") {
            std::tie(a.width, a.height) = ParseSize(OptionValue(args, i), arg, 64, 8192);
        } else if (arg == "--solve") {
            a.solve = true;
        } else if (arg == "--wallpaper") {
            a.wallpaper = OptionValue(args, i);
        } else if (arg == "--out") {
            a.out = OptionValue(args, i);
        } else if (a.picture.empty() && arg.rfind("--", 0) != 0) {
            a.picture = arg;
        } else {
            throw UsageError{"unexpected argument " + arg};
        }
    }
    if (a.picture.empty())
        throw UsageError{"no picture"};
    return a;
}

// The wallpaper stretched over the play area, or the plain grey background the game shows
// without one.
void AddBackground(gui::TPzGUIWorkspace& root, const std::string& wallpaper, int width, int height)
{
    if (wallpaper.empty()) {
        auto& shape = gui::TPzGUIObject::Create<gui::TPzGUIShapeControl>(root);
        shape.BackgroundColor = 0xFF7F7F7F;
        shape.SetSize(width, height);
        return;
    }
    const graphics::TBitmap32 picture = ReadPicture(wallpaper);
    auto& image = gui::TPzGUIObject::Create<gui::TPzGUIAnimatedImage>(root);
    image.Layout = gui::TPzGUIAnimatedImage::Stretched;
    image.Frames().SetSize(picture.Width(), picture.Height());
    image.Frames().Add().SetBitmap(picture);
    image.SetSize(width, height);
}

bool AnyAutoMoving(const gui::TPzJigsawBoard& board)
{
    const engine::TPieces& pieces = board.Pieces();
    return std::any_of(pieces.begin(), pieces.end(), [](const engine::TPiece& p) { return p.AutoMoving; });
}

int RunRender(const std::vector<std::string>& args)
{
    const TRenderArgs a = Parse(args);
    // The cut and the pieces, exactly as a game makes them.
    const std::unique_ptr<TGameCut> cut = CutAsGame({a.picture, {}, a.band, a.seed, a.width, a.height, a.rotation});
    const engine::TPzJigsawPieceCollection& collection = cut->collection;
    const engine::TPieces& pieces = cut->pieces;
    const int columns = collection.ColumnCount(), rows = collection.RowCount();

    gui::CurrentGraphicEngineScope engineScope;
    gui::TPzGR32GraphicEngine& engine = engineScope.Engine();
    engine.CreateSurface(nullptr);
    engine.SetSize(a.width, a.height);
    auto root = gui::TPzGUIObject::CreateRoot<gui::TPzGUIWorkspace>();
    root->SetSize(a.width, a.height);
    AddBackground(*root, a.wallpaper, a.width, a.height);

    auto& board = gui::TPzGUIObject::Create<gui::TPzJigsawBoard>(*root);
    board.SetPieces(pieces, columns, rows);
    board.SetSize(a.width, a.height);
    board.SetPosition({0, 0});
    board.CellWidth = collection.CutWidth() / columns;
    board.CellHeight = collection.CutHeight() / rows;
    board.RotationOff = !a.rotation;
    board.DragMode = true;
    board.BringToFront();
    board.Activate();
    board.NewGame();

    if (a.solve) {
        board.SolveAll(0);
        // The animation's ticks, delivered here one after the other instead of every 10 ms.
        services::TPzThreadTimer& timer = board.AnimationTimer();
        for (int ticks = 0; AnyAutoMoving(board); ++ticks) {
            if (ticks > 100000)
                throw rtl::Exception("The automatic solve did not finish");
            timer.OnTimer(&timer);
        }
    }
    root->RepaintAll();
    graphics::TBitmap32 none;
    WritePNG(engine.GetSurfaceBitmap(none), a.out);
    std::cout << a.out << ": " << columns << " x " << rows << " pieces of " << board.CellWidth << " x "
              << board.CellHeight << " pixels" << (a.solve ? (board.Won() ? ", solved" : ", not solved") : "")
              << "\n";
    return a.solve && !board.Won() ? 1 : 0;
}

const RegisterToolCommand reg{
    {"render",
     "render PICTURE [--band N] [--seed S] [--rotation] [--size WxH] [--solve] [--wallpaper PICTURE] "
     "[--out OUT.png]",
     "Lays out a puzzle as the game does (pieces cut and scattered on the board over a wallpaper), "
     "optionally solves it, and saves the play area as a PNG.",
     RunRender}};

} // namespace
