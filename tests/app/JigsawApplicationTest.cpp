// One puzzle's set-up, clock and lifecycle, driven the way the main window drives it.
#include "AppFixture.h"

#include "app/GhostPicture.h"
#include "engine/JigsawFile.h"
#include "gui/PzGUIImage.h"
#include "rtl/MemoryStream.h"
#include "services/PzThreadTimer.h"
#include "skins/PzBitmap.h"
#include "sound/PzSoundEngine.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using apptest::JigsawFixture;
using apptest::GradientPicture;

// Returns what() of a std::exception the action throws, or an empty string when none is thrown. A
// comparison with a text therefore fails both when the action succeeds and when the text differs.
std::string MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

// A one-second WAV of silence: enough for the sound table to take and prepare it.
package::TBytes SilentWav()
{
    // One byte per sample on one channel: the byte rate equals the sample rate, and 800 samples
    // make 800 data bytes.
    const uint32_t rate = 8000, samples = 800;
    package::TBytes wav;
    // Writes least significant byte first, the order in which RIFF stores its numbers.
    const auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            wav.push_back(uint8_t(v >> (8 * i)));
    };
    const auto put16 = [&](uint16_t v) {
        wav.push_back(uint8_t(v));
        wav.push_back(uint8_t(v >> 8));
    };
    const auto tag = [&](const char* t) { wav.insert(wav.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size counts everything after it: 4 for WAVE, 24 for the fmt chunk and 8 for the
    // data header, plus the samples, giving 36 + 800.
    put32(36 + samples);
    tag("WAVE");
    tag("fmt ");
    // A 16-byte fmt chunk: format 1 is PCM, followed by one channel.
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate);
    // Block align 1 and 8 bits per sample.
    put16(1);
    put16(8);
    tag("data");
    put32(samples);
    // Unsigned 8-bit PCM is silent at its midpoint, 0x80.
    wav.insert(wav.end(), samples, 0x80);
    return wav;
}

TEST(JigsawApplication, TheAssertionsKeepTheirTexts)
{
    package::TJigsawProject2 project;
    project.CuttingTemplates = apptest::TemplateLibrary();
    {
        // An application with no client area, on which binding a project and preparing both throw.
        // The braces free it before the fixture is made.
        app::TPzJigsawApplication app;
        EXPECT_EQ(MessageOf([&] { app.BindProject(&project); }), "Setting project need client area");
        EXPECT_EQ(MessageOf([&] { app.Prepare(); }), "Client Area not defined");
    }
    JigsawFixture f;
    // The fixture binds the project itself, so the empty picture is the first check Start fails.
    EXPECT_EQ(MessageOf([&] { f.Start(graphics::TBitmap32(), 0); }), "Bitmap not spesified");
}

TEST(JigsawApplication, RotationDecidesTheTurnsAndImagesAndPiecesStartInsideThePlayArea)
{
    for (const bool rotationOff : {true, false}) {
        SCOPED_TRACE(rotationOff ? "rotation off" : "rotation on");
        // The fixture seeds the random source with 7, so each pass cuts and scatters the same way.
        JigsawFixture f;
        f.project.RotationOff = rotationOff;
        f.Start(GradientPicture(640, 480), 2);
        const engine::TPieces& pieces = f.app.Board()->Pieces();
        ASSERT_GT(pieces.Count(), 25);
        std::set<int> rotations;
        for (const engine::TPiece& p : pieces) {
            rotations.insert(p.Rotation);
            // With rotation off only image 0 is made; with it on, every turn has an image.
            for (int k = 1; k < 4; ++k)
                EXPECT_EQ(p.Images[k].empty(), rotationOff);
            EXPECT_FALSE(p.Images[0].empty());
            EXPECT_GE(p.StartX, 0);
            // The start x stays below the width minus half the piece, so at least half of each
            // piece starts inside the 800×600 area; the same holds for y.
            EXPECT_LT(p.StartX, apptest::kAreaWidth - p.Width / 2);
            EXPECT_GE(p.StartY, 0);
            EXPECT_LT(p.StartY, apptest::kAreaHeight - p.Height / 2);
        }
        // With rotation on, the scatter uses all four turns across more than 25 pieces; with it
        // off, every piece keeps one turn.
        EXPECT_EQ(rotations.size(), rotationOff ? 1u : 4u);
        EXPECT_EQ(f.app.Board()->Columns() * f.app.Board()->Rows(), pieces.Count());
    }
}

TEST(JigsawApplication, ACountDownShowsEachSecondThenLosesOnceAndStopsAtZero)
{
    JigsawFixture f;
    f.project.CountDown = 1;
    f.project.TimeLimit = 3;
    std::vector<int> shown;
    int timeOuts = 0;
    f.app.OnClock = [&](app::TPzCustomJigsawApplication* a) { shown.push_back(a->GameTime()); };
    f.app.OnTimeOut = [&](app::TPzCustomJigsawApplication*) { ++timeOuts; };
    f.Start(GradientPicture(320, 240), 0);
    ASSERT_TRUE(f.app.ClockTimer().Enabled());
    // ClockTick is called directly rather than through the timer, so nothing has to wait.
    for (int i = 0; i < 3; ++i)
        f.app.ClockTick();
    // Each tick reports the new time, 3 → 2 → 1 → 0. Reaching 0 fires OnTimeOut once, freezes the
    // game, stops the clock timer and stops the board.
    EXPECT_EQ(shown, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(timeOuts, 1);
    EXPECT_EQ(f.app.GameTime(), 0);
    EXPECT_TRUE(f.app.Frozen());
    EXPECT_FALSE(f.app.ClockTimer().Enabled());
    EXPECT_EQ(f.app.Board()->GameState(), gui::gsStopped);
}

TEST(JigsawApplication, CountingUpNeverTimesOut)
{
    JigsawFixture f;
    int timeOuts = 0;
    f.app.OnTimeOut = [&](app::TPzCustomJigsawApplication*) { ++timeOuts; };
    // Without CountDown the clock starts at 0 and each tick adds one, so five ticks give 5.
    f.Start(GradientPicture(320, 240), 0);
    for (int i = 0; i < 5; ++i)
        f.app.ClockTick();
    EXPECT_EQ(f.app.GameTime(), 5);
    EXPECT_EQ(timeOuts, 0);
}

TEST(JigsawApplication, EdgesOnlyHidesTheLooseInnerPiecesAndShowsThemAgain)
{
    JigsawFixture f;
    f.Start(GradientPicture(640, 480), 1);
    gui::TPzJigsawBoard& board = *f.app.Board();
    const int rows = board.Rows(), columns = board.Columns();
    ASSERT_GE(rows, 3);
    ASSERT_GE(columns, 3);
    // Counts the hidden pieces and fails on any hidden piece that lies on the border.
    const auto hidden = [&] {
        int count = 0;
        for (const engine::TPiece& p : board.Pieces()) {
            const bool inner = p.Row > 0 && p.Row < rows - 1 && p.Col > 0 && p.Col < columns - 1;
            if (!p.Visible) {
                EXPECT_TRUE(inner);
                ++count;
            }
        }
        return count;
    };
    f.app.SetEdgesOnly(true);
    // Every inner piece is hidden; for a 4×5 grid that is (4 - 2) × (5 - 2) = 6.
    EXPECT_EQ(hidden(), (rows - 2) * (columns - 2));
    f.app.SetEdgesOnly(false);
    EXPECT_EQ(hidden(), 0);
    // Paused, the setting does not change.
    f.app.Pause();
    // While paused the setting is ignored, and nothing is hidden.
    f.app.SetEdgesOnly(true);
    EXPECT_EQ(hidden(), 0);
}

TEST(JigsawApplication, ASavedGameRestoresPlacesTurnsJoinsAndTheClock)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("game.jsw")).toStdString();
    JigsawFixture f;
    // Rotation is on, so comparing the restored turns is a real check.
    f.project.RotationOff = 0;
    f.Start(GradientPicture(480, 360), 1);
    for (int i = 0; i < 7; ++i)
        f.app.ClockTick();
    engine::TPieces& board = f.app.Board()->Pieces();
    board.At(0, 0).X = 123;
    board.At(0, 0).Y = 45;
    board.At(0, 0).Joined = true;
    // Copied after the edits, to compare against the restored board.
    const engine::TPieces expected = board;
    {
        engine::TJigsawFile file;
        file.SetPieces(&board);
        file.Columns = board.Columns();
        file.Rows = board.Rows();
        file.GameTime = f.app.GameTime();
        file.Difficulty = f.app.DifficultyClass();
        // Saved, and the file object freed, within this scope before the file is loaded.
        file.Save(path);
    }
    // Copied first, because Reset clears the picture.
    const graphics::TBitmap32 picture = f.app.Picture();
    f.app.Reset();
    engine::TJigsawFile saved;
    saved.Load(path);
    f.app.PassSavedGame(&saved);
    // Start is given difficulty 0, yet the saved 1 wins: a passed saved game overrides the
    // requested difficulty.
    f.Start(picture, 0);
    ASSERT_TRUE(f.app.Restoring());
    EXPECT_EQ(f.app.DifficultyClass(), 1);
    EXPECT_EQ(f.app.GameTime(), 7);
    const engine::TPieces& restored = f.app.Board()->Pieces();
    ASSERT_EQ(restored.Count(), expected.Count());
    for (int i = 0; i < restored.Count(); ++i) {
        const engine::TPiece& a = *(restored.begin() + i);
        const engine::TPiece& b = *(expected.begin() + i);
        EXPECT_EQ(std::make_tuple(a.X, a.Y, a.Rotation, a.Joined), std::make_tuple(b.X, b.Y, b.Rotation, b.Joined));
    }
    // The clock resumes from the saved time, 7 + 1 = 8.
    f.app.ClockTick();
    EXPECT_EQ(f.app.GameTime(), 8);
}

TEST(JigsawApplication, TheFinishedSoundPlaysOnceAndNotAtAllOnceTheGameWasHelped)
{
    JigsawFixture f;
    f.Start(GradientPicture(320, 240), 0);
    rtl::TMemoryStream wav;
    const package::TBytes bytes = SilentWav();
    wav.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    f.app.AddSound(107, wav, package::TPzSoundFormat::pzsfWAV);
    // PrepareAll makes sound 107 ready to play before anything requests it.
    f.app.SoundEvents().PrepareAll();
    const sound::TPzSoundEventItem* finished = f.app.SoundEvents().FindEvent(107);
    ASSERT_NE(finished, nullptr);
    ASSERT_TRUE(finished->Prepared());

    // Once cheats are counted, a request to play 107 is not carried out.
    f.app.AddCheats(2);
    f.app.SendCommand(gui::kCommandApplication, gui::kPlaySoundLooped, 107);
    EXPECT_FALSE(finished->Player()->PlayRequested());
    // Reset clears the cheats. The sound is added and prepared again, and the item is looked up
    // anew instead of reusing the earlier pointer.
    f.app.Reset();
    f.app.AddSound(107, wav, package::TPzSoundFormat::pzsfWAV);
    f.app.SoundEvents().PrepareAll();
    finished = f.app.SoundEvents().FindEvent(107);
    f.app.SendCommand(gui::kCommandApplication, gui::kPlaySoundLooped, 107);
    // Although the request asks for a looped sound, it plays once: not looping and not continuing.
    EXPECT_TRUE(finished->Player()->PlayRequested());
    EXPECT_FALSE(finished->Looping());
    EXPECT_FALSE(finished->Player()->Continue());
}

TEST(JigsawApplication, TheFullGhostEqualsTheCutPictureInsideThePieces)
{
    JigsawFixture f;
    f.project.GhostStyle = app::gsFullPicture;
    // kGhostAtStart shows the ghost as soon as the game runs.
    f.project.OptionFlags = package::TPzCustomJigsawProject::kGhostAtStart;
    f.Start(GradientPicture(480, 360), 1);
    gui::TPzGUIAnimatedImage* ghost = f.app.GhostImage();
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(ghost->Visible());
    const engine::TPzJigsawPieceCollection& collection = f.app.PieceCollection();
    // Built from the same collection the game cut, so it lines up pixel for pixel with CutPicture.
    const graphics::TBitmap32 picture = app::MakeGhostPicture(collection, app::gsFullPicture, 0);
    const graphics::TBitmap32& cut = collection.CutPicture();
    ASSERT_EQ(picture.Width(), cut.Width());
    // The cell size is the cut divided by the grid, and each check samples the middle of a cell.
    const int cellWidth = cut.Width() / collection.ColumnCount(), cellHeight = cut.Height() / collection.RowCount();
    // The middle of every cell lies inside its piece, away from the shaded outline.
    for (int row = 0; row < collection.RowCount(); ++row)
        for (int col = 0; col < collection.ColumnCount(); ++col) {
            const int x = col * cellWidth + cellWidth / 2, y = row * cellHeight + cellHeight / 2;
            EXPECT_EQ(picture.Pixel(x, y), cut.Pixel(x, y)) << x << "," << y;
        }
    // The grey ghost keeps the brightness of the picture.
    const graphics::TBitmap32 grey = app::MakeGhostPicture(collection, app::gsGreyPicture, 0);
    const graphics::TColor32 c = cut.Pixel(cellWidth / 2, cellHeight / 2);
    // The grey level is the plain mean of red, green and blue; for example 30, 20 and 64 give 114
    // / 3 = 38, so the expected pixel is 0xFF262626.
    const uint32_t level = (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3;
    EXPECT_EQ(grey.Pixel(cellWidth / 2, cellHeight / 2), 0xFF000000u | level << 16 | level << 8 | level);
}

TEST(JigsawApplication, AGhostNotShownAtStartIsDrawnWhenFirstShown)
{
    JigsawFixture f;
    f.project.GhostStyle = app::gsGreyPicture;
    f.project.OptionFlags = 0;
    f.Start(GradientPicture(480, 360), 1);
    gui::TPzGUIAnimatedImage* ghost = f.app.GhostImage();
    ASSERT_NE(ghost, nullptr);
    // While hidden at start, the ghost has no frame rendered.
    EXPECT_FALSE(ghost->Visible());
    EXPECT_EQ(ghost->Frames().Count(), 0) << "nothing rendered for a hidden ghost";

    // The first toggle shows the ghost (returning true), renders its single frame and centres it
    // in the client area.
    EXPECT_TRUE(f.app.ToggleGhost());
    ASSERT_EQ(ghost->Frames().Count(), 1);
    const graphics::TBitmap32 expected = app::MakeGhostPicture(f.app.PieceCollection(), app::gsGreyPicture, 0);
    EXPECT_TRUE(ghost->Frames().Items(0).Bitmap() == expected);
    EXPECT_EQ(ghost->Left(), (f.app.ClientArea()->ClientWidth() - ghost->Width()) / 2);
    EXPECT_EQ(ghost->Top(), (f.app.ClientArea()->ClientHeight() - ghost->Height()) / 2);
    // Hiding and showing again reuse that frame, so the count stays at 1.
    EXPECT_FALSE(f.app.ToggleGhost());
    EXPECT_TRUE(f.app.ToggleGhost());
    EXPECT_EQ(ghost->Frames().Count(), 1) << "drawn once";
}

TEST(JigsawApplication, RunShowsThePreviewWhenAskedAndPauseHidesItUntilResume)
{
    JigsawFixture f;
    f.project.OptionFlags = package::TPzCustomJigsawProject::kPreviewAtStart;
    f.project.PreviewScale = 3;
    f.Start(GradientPicture(320, 240), 0);
    gui::TPzGUIForm* preview = f.app.PreviewWindow();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->Visible());
    EXPECT_EQ(preview->Caption(), "Preview");
    EXPECT_EQ(preview->Width(), 96 + 8);
    EXPECT_EQ(preview->Height(), 72 + 36);
    // Pausing hides the preview and pauses the board; Resume brings both back.
    f.app.Pause();
    EXPECT_FALSE(preview->Visible());
    EXPECT_EQ(f.app.Board()->GameState(), gui::gsPaused);
    f.app.Resume();
    EXPECT_TRUE(preview->Visible());
    EXPECT_EQ(f.app.Board()->GameState(), gui::gsRunning);
}

TEST(JigsawApplication, ResetFreesEverythingOfOneGame)
{
    JigsawFixture f;
    f.Start(GradientPicture(320, 240), 0);
    f.app.AddCheats(3);
    ASSERT_GT(f.app.Workspace()->ChildCount(), 2);
    // Reset empties the workspace, drops the board and ghost, clears the cheats and picture, and
    // returns to rsStopped.
    f.app.Reset();
    EXPECT_EQ(f.app.Workspace()->ChildCount(), 0);
    EXPECT_EQ(f.app.Board(), nullptr);
    EXPECT_EQ(f.app.GhostImage(), nullptr);
    EXPECT_EQ(f.app.CheatCount(), 0);
    EXPECT_EQ(f.app.Picture().Width(), 0);
    EXPECT_EQ(f.app.RunState(), app::rsStopped);
    // and a new game starts again on the same application
    f.Start(GradientPicture(320, 240), 0);
    // The same application starts a new game after Reset.
    EXPECT_NE(f.app.Board(), nullptr);
}

TEST(JigsawApplication, TheCurtainCountdownsFollowThePointerAndTheTickRunsOnlyWhileOneCounts)
{
    JigsawFixture f;
    int shows = 0, hides = 0;
    f.app.Curtain().OnShow = [&] { ++shows; };
    f.app.Curtain().OnHide = [&] { ++hides; };
    f.Start(GradientPicture(320, 240), 0);
    // A game in which nothing animates leaves the tick off.
    EXPECT_FALSE(f.app.TickTimer().Enabled()) << "a game nothing animates does not tick";
    // A pointer move at y 10 starts a countdown, and the tick with it.
    f.app.SendCommand(gui::kCommandPointerMoved, 100, 10);
    EXPECT_TRUE(f.app.TickTimer().Enabled());
    for (int i = 0; i < 49; ++i)
        f.app.Tick();
    EXPECT_EQ(shows, 0);
    // The 50th tick shows the toolbar once; with no countdown left, the tick stops.
    f.app.Tick();
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(f.app.Curtain().ToolbarShown());
    EXPECT_FALSE(f.app.TickTimer().Enabled());
    // A move at y 200 starts the countdown that hides the toolbar.
    f.app.SendCommand(gui::kCommandPointerMoved, 100, 200);
    EXPECT_TRUE(f.app.TickTimer().Enabled());
    // Pause stops the tick mid-count, and Resume restarts it.
    f.app.Pause();
    EXPECT_FALSE(f.app.TickTimer().Enabled());
    f.app.Resume();
    EXPECT_TRUE(f.app.TickTimer().Enabled());
    // Fifty more ticks hide the toolbar once and stop the tick again.
    for (int i = 0; i < 50; ++i)
        f.app.Tick();
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(f.app.Curtain().ToolbarShown());
    EXPECT_FALSE(f.app.TickTimer().Enabled());
}

} // namespace

TEST(JigsawApplication, TheTableFollowsTheClientAreaAndALargeCutStartsAtFit)
{
    JigsawFixture f;
    f.Start(GradientPicture(640, 480), 2);
    gui::TPzJigsawBoard& board = *f.app.Board();
    // A 640×480 cut at difficulty 2 fits the 800×600 area, so the view starts at scale 1.
    EXPECT_TRUE(board.View().IsIdentityScale());
    // allOn checks that each piece's box, at its current turn, lies within the given size.
    const auto allOn = [&](int width, int height) {
        for (const engine::TPiece& p : board.Pieces())
            if (p.X < 0 || p.Y < 0 || p.X + p.RotatedWidth(p.Rotation) > width || p.Y + p.RotatedHeight(p.Rotation) > height)
                return false;
        return true;
    };
    // The paint box reports its new size; the back buffer, the board and its table follow and
    // no piece is left outside.
    for (const graphics::TPoint size : {graphics::TPoint{400, 300}, graphics::TPoint{1000, 700}}) {
        // Both a smaller and a larger area are tried, 400×300 and then 1000×700.
        SCOPED_TRACE(size.X);
        f.app.ClientArea()->Fire("OnResize", {size.X, size.Y});
        EXPECT_EQ(f.app.ClientArea()->Buffer().Width(), size.X);
        EXPECT_EQ(board.Width(), size.X);
        EXPECT_EQ(board.View().VisibleTable(), (graphics::TRect{0, 0, size.X, size.Y}));
        EXPECT_TRUE(allOn(size.X, size.Y));
    }
    // The wheel zooms about the pointer and the middle button pans, through the client area.
    platform::TInputEvent wheel;
    wheel.X = 700;
    wheel.Y = 500;
    wheel.Wheel = 1;
    f.app.ClientArea()->Fire("OnMouseWheel", wheel);
    // One wheel step zooms from 1 to 1.25 about the pointer at (700, 500).
    EXPECT_DOUBLE_EQ(board.View().Zoom(), 1.25);
    const graphics::TRect seen = board.View().VisibleTable();
    platform::TInputEvent press;
    press.X = 700;
    press.Y = 500;
    press.Button = platform::TMouseButton::Middle;
    f.app.ClientArea()->Fire("OnMouseDown", press);
    platform::TInputEvent move = press;
    move.X = 750;
    move.Held = platform::hbMiddle;
    f.app.ClientArea()->Fire("OnMouseMove", move);
    f.app.ClientArea()->Fire("OnMouseUp", move);
    // The drag moves 50 pixels right; at zoom 1.25 that is 50 / 1.25 = 40 table units, and the
    // visible table moves 40 the other way.
    EXPECT_EQ(board.View().VisibleTable(), seen.Offset(-40, 0));

    // A cut that needs more room than the play area: a table of its own, all of it in sight.
    JigsawFixture large;
    large.Start(GradientPicture(1024, 768), 5);
    const gui::TPzJigsawBoard& big = *large.app.Board();
    const graphics::TRect table = big.View().VisibleTable();
    // The view zooms below 1 so that a table larger than the 800×600 area is fully shown.
    EXPECT_LT(big.View().Zoom(), 1.0);
    EXPECT_GT(table.Width(), apptest::kAreaWidth);
    EXPECT_GT(table.Height(), apptest::kAreaHeight);
    bool beyondArea = false;
    for (const engine::TPiece& p : big.Pieces()) {
        EXPECT_LT(p.X, table.Right);
        EXPECT_LT(p.Y, table.Bottom);
        // Piece places are in table coordinates, so a place past 800 or 600 lies beyond what the
        // area shows at scale 1.
        beyondArea |= p.X > apptest::kAreaWidth || p.Y > apptest::kAreaHeight;
    }
    EXPECT_TRUE(beyondArea); // scattered over the whole table
}
