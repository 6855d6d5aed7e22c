// jigsaw-tool render: lays out a puzzle on a play area as the game does, optionally solves it,
// and saves the back buffer as a PNG. From a picture it builds the board by hand (wallpaper,
// pieces cut and scattered); from a project or game it runs the real puzzle application.
#include "ToolCommands.h"
#include "ToolSupport.h"

#include "app/PzCustomJigsawApplication.h"
#include "gui/PzGR32GraphicEngine.h"
#include "gui/PzGUIControls.h"
#include "gui/PzGUIImage.h"
#include "gui/PzJigsawBoard.h"
#include "package/JigsawProject2.h"
#include "package/PackagedProject.h"
#include "services/PzFunc.h"
#include "services/PzThreadTimer.h"
#include "rtl/MemoryStream.h"
#include "skins/PzBitmap.h"
#include "skins/PzSkinEngine.h"

#include <QObject>

#include <algorithm>
#include <iostream>
#include <optional>
#include <tuple>

namespace {

// Options for one render; width and height are the play area and the PNG size, band is the
// difficulty class (0 to 5), and picture indexes only the project's puzzle pictures.
struct TRenderArgs {
    std::string input;
    int band = 1;
    std::optional<uint32_t> seed;
    bool rotation = false;
    int width = 1024;
    int height = 768;
    bool solve = false;
    std::string wallpaper;
    int picture = 0;
    std::string out = "render.png";
};

// A picture is named by its extension; anything else is a project file or a game.
bool IsPictureFile(const std::string& path)
{
    return skins::PictureKindOfFile(path) != 255;
}

// Each option is read through OptionValue, the first argument not starting with "--" becomes the
// input, and any further bare argument or unknown option raises UsageError.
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
            // The accepted range is 64 to 8192 pixels, and ParseSize gives both width and height.
            std::tie(a.width, a.height) = ParseSize(OptionValue(args, i), arg, 64, 8192);
        } else if (arg == "--solve") {
            a.solve = true;
        } else if (arg == "--wallpaper") {
            a.wallpaper = OptionValue(args, i);
        } else if (arg == "--picture") {
            a.picture = static_cast<int>(ParseNumber(OptionValue(args, i), arg, 0, 65535));
        } else if (arg == "--out") {
            a.out = OptionValue(args, i);
        } else if (a.input.empty() && arg.rfind("--", 0) != 0) {
            a.input = arg;
        } else {
            throw UsageError{"unexpected argument " + arg};
        }
    }
    if (a.input.empty())
        throw UsageError{"no picture or project"};
    // The combination checks come after the loop, so option order does not matter; for example,
    // "render a.png --picture 2" fails here, as does "render game.prj --rotation".
    const bool picture = IsPictureFile(a.input);
    if (picture && a.picture != 0)
        throw UsageError{"--picture needs a project or game"};
    if (!picture && (a.rotation || !a.wallpaper.empty()))
        throw UsageError{"--rotation and --wallpaper need a picture; a project sets them itself"};
    return a;
}

// The wallpaper stretched over the play area, or the plain grey background the game shows
// without one.
void AddBackground(gui::TPzGUIWorkspace& root, const std::string& wallpaper, int width, int height)
{
    // With no wallpaper a plain shape of the play-area size is the background.
    if (wallpaper.empty()) {
        auto& shape = gui::TPzGUIObject::Create<gui::TPzGUIShapeControl>(root);
        shape.BackgroundColor = 0xFF7F7F7F;
        shape.SetSize(width, height);
        return;
    }
    const graphics::TBitmap32 picture = ReadPicture(wallpaper);
    auto& image = gui::TPzGUIObject::Create<gui::TPzGUIAnimatedImage>(root);
    image.Layout = gui::TPzGUIAnimatedImage::Stretched;
    // One frame at the picture's own size, drawn Stretched, so the element size set below scales
    // it to the whole play area.
    image.Frames().SetSize(picture.Width(), picture.Height());
    image.Frames().Add().SetBitmap(picture);
    image.SetSize(width, height);
}

// Slides every piece home, delivering the animation's ticks one after the other instead of
// every 10 ms.
void Solve(gui::TPzJigsawBoard& board)
{
    // Solving is done when the model holds no moving pieces.
    const auto moving = [&] { return !board.Model().Moving().Empty(); };
    board.SolveAll(0);
    services::TPzThreadTimer& timer = board.AnimationTimer();
    // The animation timer's handler is called directly, once per pass, so the slide runs at full
    // speed; after 100000 ticks without settling an exception is raised instead of looping
    // forever.
    for (int ticks = 0; moving(); ++ticks) {
        if (ticks > 100000)
            throw rtl::Exception("The automatic solve did not finish");
        timer.OnTimer(&timer);
    }
}

// Writes the PNG and prints one summary line; the result is 1 only when --solve was given and the
// board is not won, otherwise 0.
int Report(const TRenderArgs& a, const gui::TPzJigsawBoard& board, graphics::TBitmap32& frame)
{
    WritePNG(frame, a.out);
    std::cout << a.out << ": " << board.Columns() << " x " << board.Rows() << " pieces of " << board.CellWidth
              << " x " << board.CellHeight << " pixels"
              << (a.solve ? (board.Won() ? ", solved" : ", not solved") : "") << "\n";
    return a.solve && !board.Won() ? 1 : 0;
}

int RenderPicture(const TRenderArgs& a, gui::TPzGR32GraphicEngine& engine)
{
    // The cut and the pieces, exactly as a game makes them.
    const std::unique_ptr<TGameCut> cut = CutAsGame({a.input, {}, a.band, a.seed, a.width, a.height, a.rotation});
    const engine::TPzJigsawPieceCollection& collection = cut->collection;
    const int columns = collection.ColumnCount(), rows = collection.RowCount();

    // The background is created before the board under the same root, and the board is also
    // brought to the front, so pieces are drawn over the wallpaper.
    auto root = gui::TPzGUIObject::CreateRoot<gui::TPzGUIWorkspace>();
    root->SetSize(a.width, a.height);
    AddBackground(*root, a.wallpaper, a.width, a.height);

    auto& board = gui::TPzGUIObject::Create<gui::TPzJigsawBoard>(*root);
    board.SetPieces(cut->pieces, columns, rows);
    board.SetSize(a.width, a.height);
    board.SetPosition({0, 0});
    // Integer division: a cut 1000 pixels wide in 7 columns gives cells 142 pixels wide.
    board.CellWidth = collection.CutWidth() / columns;
    board.CellHeight = collection.CutHeight() / rows;
    board.RotationOff = !a.rotation;
    board.DragMode = true;
    board.BringToFront();
    board.Activate();
    // Pieces must be set and the board sized before NewGame lays them out.
    board.NewGame();
    if (a.solve)
        Solve(board);
    root->RepaintAll();
    graphics::TBitmap32 none;
    return Report(a, board, engine.GetSurfaceBitmap(none));
}

// Runs the game's own application on the chosen puzzle picture, so wallpaper, preview and layout
// come from the project rather than from the options.
int RenderProject(const TRenderArgs& a, gui::TPzGR32GraphicEngine& engine)
{
    package::TJigsawProject2 project;
    package::LoadGameFile(a.input, project);
    // Only pictures whose id marks them as puzzles count, and --picture indexes this list; with 3
    // puzzle pictures, --picture 3 is rejected.
    std::vector<const package::TBMPData*> puzzles;
    for (const package::TBMPData& picture : project.Pictures)
        if (package::IsPuzzlePictureID(picture.id))
            puzzles.push_back(&picture);
    if (a.picture >= static_cast<int>(puzzles.size()))
        throw rtl::Exception(a.input + ": the game has " + std::to_string(puzzles.size()) +
                             " puzzle pictures, no picture " + std::to_string(a.picture));
    // Seeding the shared random source before Prepare and Run makes the scatter repeatable for a
    // given seed.
    if (a.seed)
        services::StandardFunc().RandomSource().SetSeed(*a.seed);

    // The drawn windows (the preview) take their frames from the skin, as in the game.
    skins::CurrentSkinScope skinScope;
    skins::LoadDefaultSkin(*skins::CurrentSkin());
    // Theme bitmaps stored in the project replace the default skin's bitmaps; without them the
    // default skin stays.
    if (!project.SkinThemeBitmaps.empty()) {
        rtl::TMemoryStream theme(project.SkinThemeBitmaps);
        skins::CurrentSkin()->Bitmaps().LoadFromStream(theme);
    }
    // The owner the sound table needs; there is no window to play sounds for.
    QObject owner;
    // The application draws into the engine's paint box, so the surface read back in Report shows
    // its workspace.
    app::TPzJigsawApplication application;
    application.SetClientArea(engine.PaintBox());
    application.SetOwnerWindow(&owner);
    application.BindProject(&project);
    application.SetSoundOn(false);
    application.Picture() = package::DecodeProjectPicture(*puzzles[static_cast<size_t>(a.picture)]);
    application.SetPictureName(puzzles[static_cast<size_t>(a.picture)]->name);
    application.SetDifficultyClass(static_cast<uint8_t>(a.band));
    application.Prepare();
    application.Run();
    gui::TPzJigsawBoard& board = *application.Board();
    // Solving moves pieces after Run, so the workspace is repainted before the surface is saved.
    if (a.solve) {
        Solve(board);
        application.Workspace()->RepaintAll();
    }
    graphics::TBitmap32 none;
    const int result = Report(a, board, engine.GetSurfaceBitmap(none));
    // Stop comes after Report because Report still reads the application's board.
    application.Stop();
    return result;
}

// Arguments are parsed before the graphic engine is set up, so usage errors come first; the engine
// surface takes the play-area size and the input's extension picks which path renders.
int RunRender(const std::vector<std::string>& args)
{
    const TRenderArgs a = Parse(args);
    gui::CurrentGraphicEngineScope engineScope;
    gui::TPzGR32GraphicEngine& engine = engineScope.Engine();
    engine.CreateSurface(nullptr);
    engine.SetSize(a.width, a.height);
    return IsPictureFile(a.input) ? RenderPicture(a, engine) : RenderProject(a, engine);
}

// Registers the command under "render" with its usage line, help text and handler.
const RegisterToolCommand reg{
    {"render",
     "render PICTURE|PROJECT.prj|GAME [--picture N] [--band N] [--seed S] [--rotation] [--size WxH] [--solve] "
     "[--wallpaper PICTURE] [--out OUT.png]",
     "Lays out a puzzle as the game does and saves the play area as a PNG: from a picture, pieces cut and "
     "scattered over a wallpaper (--rotation, --wallpaper); from a project or game executable, its puzzle "
     "picture N set up by the game itself (wallpaper, ghost, preview window, pieces). --solve solves it first.",
     RunRender}};

} // namespace
