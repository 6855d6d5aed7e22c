// The puzzle board driven as the player drives it: mouse and key events into the workspace root.
#include "BoardPieces.h"

#include "engine/Shadow.h"
#include "graphics/Blend.h"
#include "gui/PzCommandSink.h"
#include "gui/PzGR32GraphicEngine.h"
#include "gui/PzGUIControls.h"
#include "gui/PzGUIImage.h"
#include "gui/PzJigsawBoard.h"
#include "rtl/Random.h"
#include "services/PzFunc.h"
#include "services/PzThreadTimer.h"

#include <gtest/gtest.h>

#include <QObject>

#include <tuple>

using namespace gui;
using boardtest::TGridSpec;
using engine::TPiece;
using engine::TPieces;
using graphics::TColor32;
using graphics::TPoint;

namespace {

constexpr TColor32 kBackground = 0xFF808080;
constexpr int kBoardWidth = 400, kBoardHeight = 300;

class RecordingSink : public TPzCommandSink {
public:
    std::vector<std::tuple<uint32_t, int32_t, int32_t>> commands;
    void SendCommand(uint32_t code, int32_t p, int32_t q) override { commands.emplace_back(code, p, q); }
    int Count(int32_t p, int32_t q) const
    {
        return static_cast<int>(std::count(commands.begin(), commands.end(), std::make_tuple(kCommandApplication, p, q)));
    }
};

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine_.Engine().CreateSurface(nullptr);
        engine_.Engine().SetSize(kBoardWidth, kBoardHeight);
        root_ = TPzGUIObject::CreateRoot<TPzGUIWorkspace>();
        root_->SetSize(kBoardWidth, kBoardHeight);
        root_->SetEnabled(true);
        // An opaque wallpaper repaints the whole area under the board every time.
        wallpaper_ = &TPzGUIObject::Create<TPzGUIImage>(*root_);
        wallpaper_->SetSize(kBoardWidth, kBoardHeight);
        wallpaper_->Picture().Clear(kBackground);
    }
    void TearDown() override { root_.reset(); }

    TPzJigsawBoard& MakeBoard(const TPieces& pieces, const TGridSpec& g, bool dragMode = true)
    {
        board_ = &TPzGUIObject::Create<TPzJigsawBoard>(*root_);
        board_->Application = &sink_;
        board_->SetPieces(pieces, g.Columns, g.Rows);
        board_->SetSize(kBoardWidth, kBoardHeight);
        board_->CellWidth = g.CellWidth;
        board_->CellHeight = g.CellHeight;
        board_->RotationOff = !g.AllRotations;
        board_->DragMode = dragMode;
        board_->OnWin = [this](TPzCustomJigsawBoard* sender) {
            EXPECT_EQ(sender, board_);
            ++wins_;
        };
        board_->BringToFront();
        board_->Activate();
        board_->NewGame();
        sink_.commands.clear();
        return *board_;
    }

    void Mouse(int x, int y, uint8_t kind, uint8_t shift = 0, uint8_t button = mbLeft)
    {
        root_->ProcessMouse({x, y}, kind, shift, button);
    }
    void Click(int x, int y, uint8_t shift = 0, uint8_t button = mbLeft)
    {
        Mouse(x, y, mkDown, shift, button);
        Mouse(x, y, mkUp, shift, button);
    }
    void Drag(TPoint from, TPoint to)
    {
        Mouse(from.X, from.Y, mkDown);
        Mouse((from.X + to.X) / 2, (from.Y + to.Y) / 2, mkMove);
        Mouse(to.X, to.Y, mkMove);
        Mouse(to.X, to.Y, mkUp);
    }
    void Key(uint16_t key, uint8_t shift = 0) { root_->ProcessKey(key, kkDown, shift); }
    // One tick of the board's animation timer, delivered as the timer delivers it.
    void Tick()
    {
        services::TPzThreadTimer& timer = board_->AnimationTimer();
        ASSERT_TRUE(timer.Enabled());
        ASSERT_TRUE(timer.OnTimer);
        timer.OnTimer(&timer);
    }
    // Ticks while an automatic move runs; the number of ticks it took.
    int TickWhileMoving(int limit = 1000)
    {
        int ticks = 0;
        const auto moving = [&] { return !board_->Model().Moving().Empty(); };
        while (moving() && ticks < limit) {
            Tick();
            ++ticks;
        }
        return ticks;
    }

    const TPiece& Piece(int col, int row) const { return board_->Pieces().At(row, col); }
    bool Selected(int col, int row) const { return board_->Model().IsSelected(Piece(col, row)); }
    bool Moving(int col, int row) const { return board_->Model().IsMoving(Piece(col, row)); }
    bool Turning(int col, int row) const
    {
        const engine::TQuarterTurn* turn = board_->Input().Turn();
        return turn && turn->Contains(Piece(col, row));
    }
    TPoint Centre(int col, int row) const
    {
        const TPiece& p = Piece(col, row);
        return {p.X + p.RotatedWidth(p.Rotation) / 2, p.Y + p.RotatedHeight(p.Rotation) / 2};
    }
    TPoint Pos(int col, int row) const { return {Piece(col, row).X, Piece(col, row).Y}; }
    TColor32 SurfacePixel(int x, int y)
    {
        graphics::TBitmap32 none;
        return engine_.Engine().GetSurfaceBitmap(none).Pixel(x, y);
    }
    void Repaint() { root_->Invalidate(); }
    graphics::TBitmap32& Surface()
    {
        graphics::TBitmap32 none;
        return engine_.Engine().GetSurfaceBitmap(none);
    }

    CurrentGraphicEngineScope engine_;
    TPzGUIPtr<TPzGUIWorkspace> root_;
    TPzGUIImage* wallpaper_ = nullptr;
    TPzJigsawBoard* board_ = nullptr;
    RecordingSink sink_;
    int wins_ = 0;
};

void Place(TPiece& p, int x, int y, bool joined = false)
{
    p.X = x;
    p.Y = y;
    p.Joined = joined;
}

} // namespace

TEST_F(BoardTest, StackingOrderAndPixelExactPicking)
{
    const TGridSpec g{.Columns = 3, .Rows = 2, .CellWidth = 40, .CellHeight = 30, .Knob = 10};
    TPieces pieces = boardtest::MakePieces(g);
    MakeBoard(pieces, g);
    const engine::TZPos fresh{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
    EXPECT_EQ(board_->ZPos(), fresh);

    // (42, 5) lies in the bounding box of the top piece (0, 0) but beside its tab, on a
    // transparent pixel: the pointer falls through to (1, 0) below it.
    EXPECT_EQ(board_->PieceAt(42, 5), &Piece(1, 0));
    EXPECT_EQ(board_->PieceAt(20, 15), &Piece(0, 0));
    EXPECT_EQ(board_->PieceAt(42, 15), &Piece(0, 0)); // the tab of (0, 0)
    Drag({42, 5}, {142, 105});
    EXPECT_EQ(Pos(1, 0), (TPoint{135, 100}));
    EXPECT_EQ(Pos(0, 0), (TPoint{0, 0}));
    EXPECT_EQ(sink_.Count(kPlaySoundOnce, 100), 1);
    const engine::TZPos raised{{1, 0}, {0, 0}, {0, 1}, {1, 1}, {2, 0}, {2, 1}};
    EXPECT_EQ(board_->ZPos(), raised);

    // Raising the top piece again changes nothing.
    Drag({150, 110}, {160, 110});
    EXPECT_EQ(board_->ZPos(), raised);
    EXPECT_EQ(Pos(1, 0), (TPoint{145, 100}));
}

TEST_F(BoardTest, DropSnapsWithinMagnetAndNotBeyond)
{
    const TGridSpec g{.Columns = 3, .Rows = 1, .CellWidth = 40, .CellHeight = 30, .Knob = 10};
    struct Case {
        int dx, dy;
        bool snaps;
    };
    for (const Case c : {Case{6, 0, true}, Case{0, 6, true}, Case{-6, -6, true}, Case{7, 0, false}, Case{0, -7, false},
                         Case{6, 7, false}}) {
        SCOPED_TRACE(testing::Message() << "off by " << c.dx << ", " << c.dy);
        TPieces pieces = boardtest::MakePieces(g);
        Place(pieces.At(0, 2), 300, 200); // out of the way
        TPiece& moved = pieces.At(0, 1);
        const TPoint home{moved.HomeX, moved.HomeY};
        Place(moved, home.X + c.dx, home.Y + c.dy);
        if (board_)
            board_->Free();
        MakeBoard(pieces, g);

        const TPoint centre = Centre(1, 0);
        Click(centre.X, centre.Y); // picked up and dropped where it lies
        EXPECT_EQ(Pos(1, 0) == home, c.snaps);
        EXPECT_EQ(Piece(1, 0).Joined, c.snaps);
        EXPECT_EQ(Piece(0, 0).Joined, c.snaps);
        EXPECT_FALSE(Piece(2, 0).Joined);
        EXPECT_EQ(sink_.Count(kPlaySoundOnce, 102), c.snaps ? 1 : 0);
        EXPECT_EQ(wins_, 0);
    }
}

TEST_F(BoardTest, DifferentRotationsNeverJoin)
{
    const TGridSpec g{.Columns = 2, .Rows = 1, .CellWidth = 40, .CellHeight = 30, .Knob = 10};
    TPieces pieces = boardtest::MakePieces(g);
    pieces.At(0, 1).Rotation = 1; // exactly where its unturned image belongs
    MakeBoard(pieces, g);
    const TPoint centre = Centre(1, 0);
    Click(centre.X, centre.Y);
    EXPECT_FALSE(Piece(1, 0).Joined);
    EXPECT_EQ(sink_.Count(kPlaySoundOnce, 102), 0);

    // Marked joined and lying exactly in place, they still are no group.
    pieces.At(0, 0).Joined = pieces.At(0, 1).Joined = true;
    board_->Free();
    MakeBoard(pieces, g);
    Drag(Centre(0, 0), {Centre(0, 0).X, Centre(0, 0).Y + 100});
    EXPECT_EQ(Pos(0, 0), (TPoint{0, 100}));
    EXPECT_EQ(Pos(1, 0), (TPoint{35, 0}));
    EXPECT_EQ(wins_, 0);
}

TEST_F(BoardTest, HeldGroupSnapsAsAWholeWithOneSound)
{
    const TGridSpec g{.Columns = 3, .Rows = 1, .CellWidth = 40, .CellHeight = 30, .Knob = 10};
    // First the joined pair (1, 0)-(2, 0) is carried to (0, 0); then the loose middle piece is
    // carried between its two neighbours and joins both in the same drop.
    for (const bool pair : {true, false}) {
        SCOPED_TRACE(pair ? "pair onto one piece" : "one piece between two");
        TPieces pieces = boardtest::MakePieces(g);
        if (pair) {
            Place(pieces.At(0, 1), pieces.At(0, 1).HomeX + 150, 100, true);
            Place(pieces.At(0, 2), pieces.At(0, 2).HomeX + 150, 100, true);
        } else {
            Place(pieces.At(0, 1), pieces.At(0, 1).HomeX + 100, 80);
        }
        if (board_)
            board_->Free();
        wins_ = 0;
        MakeBoard(pieces, g);

        const int grab = pair ? 2 : 1;
        const TPoint from = Centre(grab, 0);
        const TPoint away{Piece(grab, 0).X - Piece(grab, 0).HomeX, Piece(grab, 0).Y - Piece(grab, 0).HomeY};
        Drag(from, {from.X - away.X + 4, from.Y - away.Y - 3});

        for (const TPiece& p : board_->Pieces()) {
            EXPECT_EQ((TPoint{p.X, p.Y}), (TPoint{p.HomeX, p.HomeY})) << "piece " << p.Col;
            EXPECT_TRUE(p.Joined);
        }
        EXPECT_EQ(sink_.Count(kPlaySoundOnce, 102), 1);
        // All three form one group: the win, after the sounds were stopped.
        ASSERT_GE(sink_.commands.size(), 2u);
        EXPECT_EQ(sink_.commands[sink_.commands.size() - 2], std::make_tuple(kCommandApplication, kStopAllSounds, 0));
        EXPECT_EQ(sink_.commands.back(), std::make_tuple(kCommandApplication, kPlaySoundLooped, 107));
        EXPECT_TRUE(board_->Won());
        EXPECT_EQ(wins_, 1);
    }
}

TEST_F(BoardTest, QuarterTurnAnimatesAndEndsOnTheTurnedRectangle)
{
    const TGridSpec g{.Columns = 1, .Rows = 1, .CellWidth = 60, .CellHeight = 80};
    for (const TPoint click : {TPoint{130, 140}, TPoint{100, 100}, TPoint{159, 179}}) {
        SCOPED_TRACE(testing::Message() << "turned about " << click.X << ", " << click.Y);
        TPieces pieces = boardtest::MakePieces(g);
        Place(pieces.At(0, 0), 100, 100);
        if (board_)
            board_->Free();
        MakeBoard(pieces, g);

        Mouse(click.X, click.Y, mkDown, 0, mbOther);
        Mouse(click.X, click.Y, mkUp, 0, mbOther);
        EXPECT_EQ(sink_.Count(kPlaySoundOnce, 101), 1);
        ASSERT_TRUE(board_->AnimationTimer().Enabled());
        EXPECT_EQ(board_->AnimationTimer().Interval(), 20u);
        EXPECT_TRUE(Turning(0, 0));
        EXPECT_EQ(Piece(0, 0).Rotation, 1);
        EXPECT_EQ(board_->Input().Turn()->Angle(), -10); // the first step comes with the click
        // The turning piece is drawn turned about the click, which stays where it was.
        if (click == TPoint{130, 140}) {
            EXPECT_EQ(SurfacePixel(click.X, click.Y), boardtest::CellColor(0, 0));
        }

        // Another press while it turns is refused.
        Mouse(click.X, click.Y, mkDown, 0, mbOther);
        EXPECT_EQ(sink_.Count(kPlaySoundOnce, 101), 1);
        for (int i = 0; i < 7; ++i)
            Tick();
        EXPECT_TRUE(Turning(0, 0));
        Tick();
        EXPECT_FALSE(Turning(0, 0));
        EXPECT_FALSE(board_->Input().Turn());
        EXPECT_FALSE(board_->AnimationTimer().Enabled());
        EXPECT_EQ(Pos(0, 0), (TPoint{click.X + click.Y - 180, click.Y - click.X + 100}));
        EXPECT_EQ(Piece(0, 0).RotatedWidth(Piece(0, 0).Rotation), 80);
        EXPECT_EQ(Piece(0, 0).RotatedHeight(Piece(0, 0).Rotation), 60);
    }
}

TEST_F(BoardTest, JoinedGroupTurnsAtOnceAndStaysTogether)
{
    const TGridSpec g{.Columns = 2, .Rows = 1, .CellWidth = 40, .CellHeight = 30, .Knob = 10};
    TPieces pieces = boardtest::MakePieces(g);
    Place(pieces.At(0, 0), 100, 100, true);
    Place(pieces.At(0, 1), 135, 100, true);
    MakeBoard(pieces, g);
    const TPoint c = Centre(0, 0);
    Mouse(c.X, c.Y, mkDown, 0, mbOther);
    Mouse(c.X, c.Y, mkUp, 0, mbOther);
    EXPECT_EQ(sink_.Count(kPlaySoundOnce, 101), 1);
    EXPECT_FALSE(board_->AnimationTimer().Enabled());
    // Each piece turned 90° clockwise about the click point.
    for (const auto& [col, oldX] : {std::pair{0, 100}, std::pair{1, 135}}) {
        EXPECT_EQ(Piece(col, 0).Rotation, 1);
        EXPECT_FALSE(Turning(col, 0));
        EXPECT_EQ(Pos(col, 0), (TPoint{c.X + c.Y - 100 - 30, c.Y - c.X + oldX}));
    }
    // Still one group: picking one piece carries the other.
    const TPoint from = Centre(1, 0);
    Drag(from, {from.X + 20, from.Y});
    EXPECT_EQ(Pos(0, 0), (TPoint{c.X + c.Y - 130 + 20, c.Y - c.X + 100}));
    EXPECT_EQ(Pos(1, 0), (TPoint{c.X + c.Y - 130 + 20, c.Y - c.X + 135}));

    // Without rotation a right click turns nothing.
    pieces = boardtest::MakePieces({.Columns = 2, .Rows = 1, .Knob = 10, .AllRotations = false});
    board_->Free();
    MakeBoard(pieces, {.Columns = 2, .Rows = 1, .Knob = 10, .AllRotations = false});
    sink_.commands.clear();
    Mouse(20, 15, mkDown, 0, mbOther);
    EXPECT_EQ(Piece(0, 0).Rotation, 0);
    EXPECT_EQ(sink_.Count(kPlaySoundOnce, 101), 0);
}

TEST_F(BoardTest, CtrlClickRectangleAndKeysSelect)
{
    const TGridSpec g{.Columns = 3, .Rows = 1, .CellWidth = 40, .CellHeight = 30};
    TPieces pieces = boardtest::MakePieces(g);
    Place(pieces.At(0, 0), 20, 20);
    Place(pieces.At(0, 1), 120, 20);
    Place(pieces.At(0, 2), 220, 20);
    MakeBoard(pieces, g);
    const auto selected = [&] {
        return std::vector<bool>{Selected(0, 0), Selected(1, 0), Selected(2, 0)};
    };

    Click(40, 35, ssCtrl);
    Click(240, 35, ssCtrl);
    Click(240, 35, ssCtrl); // toggles back
    Click(240, 35, ssCtrl);
    EXPECT_EQ(selected(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(board_->ZPos().front(), (engine::TZPosEntry{2, 0}));

    // Picking a selected piece carries the whole selection.
    Drag({40, 35}, {40, 135});
    EXPECT_EQ(Pos(0, 0), (TPoint{20, 120}));
    EXPECT_EQ(Pos(1, 0), (TPoint{120, 20}));
    EXPECT_EQ(Pos(2, 0), (TPoint{220, 120}));

    // A rectangle dragged out on empty board selects the pieces whose centre it holds.
    Mouse(100, 5, mkDown);
    Mouse(170, 60, mkMove);
    EXPECT_EQ(board_->SelectionRect(), (graphics::TRect{100, 5, 170, 60}));
    EXPECT_EQ(SurfacePixel(100, 30), 0xFFFF0000u); // its frame
    Mouse(170, 60, mkUp);
    EXPECT_EQ(selected(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(board_->SelectionRect(), (graphics::TRect{-1, -1, -1, -1}));
    // Dragged up and to the left it selects the same way.
    Mouse(260, 160, mkDown);
    Mouse(200, 100, mkMove);
    Mouse(200, 100, mkUp);
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, true}));

    Key('A');
    EXPECT_EQ(selected(), (std::vector<bool>{true, true, true}));
    Key('D');
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, false}));
    Key('a');
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, false}));
    Key('a', ssCtrl);
    EXPECT_EQ(selected(), (std::vector<bool>{true, true, true}));
    Key('d', ssCtrl);
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, false}));
}

TEST_F(BoardTest, ClickToPickModeHoldsBetweenClicks)
{
    const TGridSpec g{.Columns = 3, .Rows = 1, .CellWidth = 40, .CellHeight = 30, .Knob = 10};
    TPieces pieces = boardtest::MakePieces(g);
    const TPoint home{pieces.At(0, 1).HomeX, pieces.At(0, 1).HomeY};
    Place(pieces.At(0, 1), home.X + 60, home.Y + 40);
    Place(pieces.At(0, 2), 300, 200);
    MakeBoard(pieces, g, false);

    const TPoint c = Centre(1, 0);
    Click(c.X, c.Y);
    EXPECT_EQ(sink_.Count(kPlaySoundOnce, 100), 1);
    EXPECT_EQ(Pos(1, 0), (TPoint{home.X + 60, home.Y + 40})); // still held after the release
    Mouse(c.X - 57, c.Y - 38, mkMove, 0, mbNone);
    EXPECT_EQ(Pos(1, 0), (TPoint{home.X + 3, home.Y + 2})); // follows without a button held
    Click(c.X - 57, c.Y - 38);
    EXPECT_EQ(Pos(1, 0), home);
    EXPECT_EQ(sink_.Count(kPlaySoundOnce, 102), 1);
    Mouse(c.X + 50, c.Y, mkMove, 0, mbNone);
    EXPECT_EQ(Pos(1, 0), home); // dropped

    // The first click on empty board starts a rectangle, the second one selects.
    Click(250, 150);
    Mouse(390, 290, mkMove, 0, mbNone);
    EXPECT_EQ(board_->SelectionRect(), (graphics::TRect{250, 150, 390, 290}));
    Click(390, 290);
    EXPECT_TRUE(Selected(2, 0));
    EXPECT_FALSE(Selected(0, 0));
    EXPECT_FALSE(Selected(1, 0));
    EXPECT_EQ(board_->SelectionRect(), (graphics::TRect{-1, -1, -1, -1}));
}

TEST_F(BoardTest, GroupOutsideTheBoardComesBack)
{
    const TGridSpec g{.Columns = 2, .Rows = 2, .CellWidth = 40, .CellHeight = 30, .Knob = 10};
    TPieces pieces = boardtest::MakePieces(g);
    Place(pieces.At(0, 0), 250, 20, true);
    Place(pieces.At(0, 1), 285, 20, true);
    Place(pieces.At(1, 0), 330, 150);
    Place(pieces.At(1, 1), 50, 200);
    MakeBoard(pieces, g);
    // The play area shrinks; the pair and the loose piece now lie wholly right of it.
    board_->SetSize(200, kBoardHeight);
    const TPoint c = Centre(1, 1);
    Click(c.X, c.Y);
    // The group comes back with one piece width of it inside, still in one piece.
    EXPECT_EQ(Pos(0, 0), (TPoint{200 - Piece(0, 0).Width, 20}));
    EXPECT_EQ(Pos(1, 0), (TPoint{200 - Piece(0, 0).Width + 35, 20}));
    // A loose piece comes back with half of it inside.
    EXPECT_EQ(Pos(0, 1), (TPoint{200 - Piece(0, 1).Width / 2, 150}));
}

TEST_F(BoardTest, HintMovesTheLastPickedPieceNextToItsLowerNeighbour)
{
    const TGridSpec g{.Columns = 2, .Rows = 2, .CellWidth = 40, .CellHeight = 30, .Knob = 10};
    TPieces pieces = boardtest::MakePieces(g);
    Place(pieces.At(0, 0), 300, 200);
    Place(pieces.At(1, 0), 100, 150);
    pieces.At(1, 0).Rotation = 2;
    Place(pieces.At(0, 1), 200, 30);
    Place(pieces.At(1, 1), 20, 220);
    MakeBoard(pieces, g);
    const TPoint c = Centre(0, 0);
    Drag(c, {c.X - 10, c.Y - 10});

    board_->SolveOnePiece();
    EXPECT_TRUE(Moving(0, 0));
    EXPECT_EQ(Piece(0, 1).Rotation, 0);
    EXPECT_EQ(Piece(0, 0).Rotation, 0);
    EXPECT_EQ(board_->ZPos()[0], (engine::TZPosEntry{0, 1}));
    EXPECT_EQ(board_->ZPos()[1], (engine::TZPosEntry{0, 0}));
    EXPECT_EQ(board_->AnimationTimer().Interval(), 10u);
    // Refused while a piece moves.
    board_->SolveAll(0);
    EXPECT_FALSE(Moving(1, 1));

    EXPECT_GT(TickWhileMoving(), 1);
    EXPECT_EQ(Pos(0, 0), (TPoint{100, 150 - Piece(0, 1).HomeY}));
    EXPECT_TRUE(Piece(0, 0).Joined);
    EXPECT_TRUE(Piece(0, 1).Joined);
    EXPECT_EQ(sink_.Count(kPlaySoundOnce, 102), 1);
    EXPECT_FALSE(board_->Won());

    // A joined piece is not chosen again: the hint falls back to a random loose piece.
    services::StandardFunc().RandomSource().SetSeed(1234);
    rtl::TRandom replay(1234);
    int col = 0, row = 0;
    do {
        col = replay.Next(2);
        row = replay.Next(2);
    } while (Piece(col, row).Joined);
    board_->SolveOnePiece();
    EXPECT_TRUE(Moving(col, row));
}

TEST_F(BoardTest, SolveAllAsksThenAssemblesTheWholePicture)
{
    const TGridSpec g{.Columns = 3, .Rows = 3, .CellWidth = 40, .CellHeight = 30, .Knob = 10};
    TPieces pieces = boardtest::MakePieces(g);
    for (TPiece& p : pieces) {
        Place(p, 320 - 60 * p.Col + 7 * p.Row, 200 - 50 * p.Row + 3 * p.Col);
        p.Rotation = static_cast<uint8_t>((p.Col + p.Row) % 4);
    }
    MakeBoard(pieces, g);
    std::string asked;
    board_->OnConfirm = [&](const std::string& question) {
        asked = question;
        return false;
    };
    board_->SolveAll(1);
    EXPECT_EQ(asked, "Solve all pieces?");
    board_->SolveAll(2);
    for (const TPiece& p : board_->Pieces()) {
        EXPECT_FALSE(Moving(p.Col, p.Row));
        EXPECT_EQ(p.X, 320 - 60 * p.Col + 7 * p.Row);
    }

    board_->SolveAll(0);
    EXPECT_EQ(board_->AnimationTimer().Interval(), 10u);
    // Input is refused while pieces move.
    Click(Centre(0, 0).X, Centre(0, 0).Y);
    EXPECT_EQ(sink_.Count(kPlaySoundOnce, 100), 0);
    EXPECT_LT(TickWhileMoving(), 1000);
    for (const TPiece& p : board_->Pieces()) {
        EXPECT_EQ((TPoint{p.X, p.Y}), (TPoint{p.HomeX, p.HomeY}));
        EXPECT_EQ(p.Rotation, 0);
    }
    EXPECT_TRUE(board_->Won());
    EXPECT_EQ(wins_, 1);
    EXPECT_EQ(sink_.Count(kPlaySoundLooped, 107), 1);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(SurfacePixel(c * 40 + 20, r * 30 + 15), boardtest::CellColor(c, r));

    // A finished puzzle refuses the hint and the solve.
    board_->SolveAll(0);
    board_->SolveOnePiece();
    for (const TPiece& p : board_->Pieces())
        EXPECT_FALSE(Moving(p.Col, p.Row));
    // Stopping the game clears the won flag.
    board_->StopGame();
    EXPECT_FALSE(board_->Won());
}

TEST_F(BoardTest, PuzzleTurnedHalfWayRoundCountsAsFinished)
{
    const TGridSpec g{.Columns = 2, .Rows = 2, .CellWidth = 40, .CellHeight = 30, .Knob = 10};
    TPieces pieces = boardtest::MakePieces(g);
    const int pictureWidth = 80, pictureHeight = 60;
    for (TPiece& p : pieces) {
        // The picture turned 180°, lying at (150, 100).
        Place(p, 150 + pictureWidth - (p.HomeX + p.Width), 100 + pictureHeight - (p.HomeY + p.Height), true);
        p.Rotation = 2;
    }
    TPiece& last = pieces.At(1, 1);
    Place(last, last.X + 3, last.Y - 2);
    MakeBoard(pieces, g);
    const TPoint c = Centre(1, 1);
    Click(c.X, c.Y);
    EXPECT_EQ(sink_.Count(kPlaySoundOnce, 102), 1);
    EXPECT_TRUE(board_->Won());
    EXPECT_EQ(wins_, 1);
}

TEST_F(BoardTest, PausedOrStoppedBoardDrawsNothingAndRefusesInput)
{
    const TGridSpec g{.Columns = 1, .Rows = 1, .CellWidth = 40, .CellHeight = 30};
    TPieces pieces = boardtest::MakePieces(g);
    Place(pieces.At(0, 0), 100, 100);
    MakeBoard(pieces, g);
    QObject menu;
    engine_.Engine().SetPopupMenu(&menu);
    std::vector<TPoint> popups;
    board_->OnPopupMenu = [&](TPzCustomJigsawBoard*, QObject* shown, TPoint at) {
        EXPECT_EQ(shown, &menu);
        popups.push_back(at);
    };
    Repaint();
    EXPECT_EQ(SurfacePixel(120, 115), boardtest::CellColor(0, 0));
    Key(27);
    EXPECT_EQ(sink_.Count(kCloseMainWindow, 27), 1);

    for (const bool paused : {true, false}) {
        SCOPED_TRACE(paused ? "paused" : "stopped");
        sink_.commands.clear();
        popups.clear();
        if (paused)
            board_->PauseGame();
        else
            board_->StopGame();
        Repaint();
        EXPECT_EQ(SurfacePixel(120, 115), kBackground);
        Drag({120, 115}, {170, 165});
        Mouse(120, 115, mkDown, ssCtrl);
        EXPECT_EQ(Pos(0, 0), (TPoint{100, 100}));
        EXPECT_FALSE(Selected(0, 0));
        EXPECT_EQ(sink_.Count(kPlaySoundOnce, 100), 0);
        Mouse(120, 115, mkDown, 0, mbOther);
        EXPECT_EQ(popups, (std::vector<TPoint>{{120, 115}}));
        EXPECT_EQ(Piece(0, 0).Rotation, 0);
        Key(27);
        EXPECT_EQ(sink_.Count(kCloseMainWindow, 27), 1);
        if (paused)
            board_->ResumeGame();
        else
            board_->NewGame();
        Repaint(); // a new game is shown by the application's next paint
        EXPECT_EQ(SurfacePixel(120, 115), boardtest::CellColor(0, 0));
    }
}

TEST_F(BoardTest, HeldPieceCastsItsShadowAndSelectedPiecesShowHalfTransparent)
{
    const TGridSpec g{.Columns = 1, .Rows = 1, .CellWidth = 40, .CellHeight = 30};
    TPieces pieces = boardtest::MakePieces(g);
    Place(pieces.At(0, 0), 100, 100);
    MakeBoard(pieces, g);
    board_->SetPosition({10, 20}); // board (x, y) is (x + 10, y + 20) on the surface
    Repaint();
    const TColor32 color = boardtest::CellColor(0, 0);
    EXPECT_EQ(SurfacePixel(130, 135), color);
    EXPECT_EQ(SurfacePixel(109, 135), kBackground);

    Click(130, 135, ssCtrl);
    EXPECT_EQ(SurfacePixel(130, 135), graphics::BlendPixel(color, kBackground, 128));

    // Held (here also selected): opaque, with its shadow 4 pixels right and down.
    Mouse(130, 135, mkDown);
    EXPECT_EQ(SurfacePixel(130, 135), color);
    const auto darker = [](TColor32 c) {
        return graphics::RedOf(c) < 0x80 && graphics::GreenOf(c) < 0x80 && graphics::BlueOf(c) < 0x80;
    };
    EXPECT_TRUE(darker(SurfacePixel(152, 140))); // right of the piece
    EXPECT_TRUE(darker(SurfacePixel(130, 152))); // below it
    EXPECT_EQ(SurfacePixel(109, 140), kBackground);
    EXPECT_EQ(SurfacePixel(130, 119), kBackground);
    EXPECT_EQ(board_->Pieces().At(0, 0).Shadows[0].size(), 40u * 30u); // made once and kept
    Mouse(130, 135, mkUp);
    EXPECT_EQ(SurfacePixel(152, 140), kBackground);
}

TEST_F(BoardTest, AShadowOwedCleanIsBlurredFromACopyAndAnyOtherInPlace)
{
    const TGridSpec g{.Columns = 1, .Rows = 1, .CellWidth = 40, .CellHeight = 30};
    for (const bool clean : {false, true}) {
        TPieces pieces = boardtest::MakePieces(g);
        Place(pieces.At(0, 0), 100, 100);
        pieces.At(0, 0).CleanShadows = clean ? 1 : 0;
        const graphics::TBitmap32 image = boardtest::PieceImage(pieces.At(0, 0), g);
        std::vector<TColor32> expected(image.Bits(), image.Bits() + 40 * 30);
        if (clean)
            engine::MakeShadow(image.Bits(), expected.data(), 40, 30, 40);
        else
            engine::MakeShadowInPlace(expected.data(), 40, 30, 40);
        MakeBoard(pieces, g).ShadowLevel = 2;
        Repaint();
        Mouse(120, 115, mkDown);
        EXPECT_EQ(board_->Pieces().At(0, 0).Shadows[0], expected) << "clean " << clean;
        Mouse(120, 115, mkUp);
        board_->Free();
    }
}

TEST_F(BoardTest, AtHalfZoomPiecesAreHitDrawnDraggedAndSnappedInTablePixels)
{
    const TGridSpec g{.Columns = 2, .Rows = 1, .CellWidth = 40, .CellHeight = 30, .Knob = 10};
    TPieces pieces = boardtest::MakePieces(g);
    Place(pieces.At(0, 0), 200, 200);
    Place(pieces.At(0, 1), 501, 402);
    MakeBoard(pieces, g);
    // A table twice the control's size, all of it in sight.
    board_->SetMinTableSize(2 * kBoardWidth, 2 * kBoardHeight);
    board_->ZoomToFit();
    EXPECT_DOUBLE_EQ(board_->View().Zoom(), 0.5);
    Repaint();
    // The middle of (1, 0) shows its colour at half its table position.
    EXPECT_EQ(SurfacePixel(261, 208), boardtest::CellColor(1, 0));
    EXPECT_EQ(SurfacePixel(60, 60), kBackground);

    // Dragged by control pixels, it moves twice as far on the table and snaps beside (0, 0)
    // from 4 and 2 table pixels away.
    Drag({261, 208}, {261 - 131, 208 - 100});
    EXPECT_EQ(Pos(1, 0), (TPoint{235, 200}));
    EXPECT_TRUE(Piece(1, 0).Joined);
    EXPECT_EQ(sink_.Count(kPlaySoundOnce, 102), 1);
}

TEST_F(BoardTest, WheelKeysAndDragsZoomAndPanTheTable)
{
    const TGridSpec g{.Columns = 2, .Rows = 1, .CellWidth = 40, .CellHeight = 30, .Knob = 10};
    TPieces pieces = boardtest::MakePieces(g);
    Place(pieces.At(0, 0), 100, 100);
    Place(pieces.At(0, 1), 600, 500);
    MakeBoard(pieces, g);
    board_->SetMinTableSize(2 * kBoardWidth, 2 * kBoardHeight);
    board_->ZoomToFit();
    board_->SetFocus(); // keys go to the focused control

    // The wheel zooms about the pointer: the piece under it stays under it.
    const TPoint at{60, 60}; // (0, 0) at half size
    EXPECT_EQ(board_->PieceAt(board_->View().ToTable(at.X, at.Y).X, board_->View().ToTable(at.X, at.Y).Y), &Piece(0, 0));
    Mouse(at.X, at.Y, mkWheelUp);
    Mouse(at.X, at.Y, mkWheelUp);
    EXPECT_GT(board_->View().Zoom(), 0.75);
    const TPoint under = board_->View().ToTable(at.X, at.Y);
    EXPECT_EQ(board_->PieceAt(under.X, under.Y), &Piece(0, 0));

    // Key 1 shows 100% about the middle of the control; the middle button pans.
    root_->ProcessKey('1', kkChar, 0);
    EXPECT_TRUE(board_->View().IsIdentityScale());
    const graphics::TRect seen = board_->View().VisibleTable();
    Mouse(200, 150, mkDown, 0, mbMiddle);
    Mouse(150, 120, mkMove, 0, mbMiddle);
    Mouse(150, 120, mkUp, 0, mbMiddle);
    EXPECT_EQ(board_->View().VisibleTable(), seen.Offset(50, 30));
    // Space held turns a left drag into a pan, and only while it is held.
    Key(32);
    Mouse(150, 120, mkDown);
    Mouse(170, 130, mkMove);
    Mouse(170, 130, mkUp);
    EXPECT_EQ(board_->View().VisibleTable(), seen.Offset(30, 20));
    root_->ProcessKey(32, kkUp, 0);
    Drag({150, 120}, {170, 130});
    EXPECT_EQ(board_->View().VisibleTable(), seen.Offset(30, 20));
    // An arrow pans by a tenth of the control; key 0 fits the whole table again.
    Key(39);
    EXPECT_EQ(board_->View().VisibleTable(), seen.Offset(70, 20));
    root_->ProcessKey('0', kkChar, 0);
    EXPECT_DOUBLE_EQ(board_->View().Zoom(), 0.5);
    EXPECT_EQ(Pos(0, 0), (TPoint{100, 100})); // the view moved, the pieces did not
}

TEST_F(BoardTest, ShrinkingAndGrowingTheControlKeepsEveryPieceOnTheTable)
{
    const TGridSpec g{.Columns = 3, .Rows = 3, .CellWidth = 40, .CellHeight = 30, .Knob = 10};
    TPieces pieces = boardtest::MakePieces(g);
    rtl::TRandom random(5);
    for (TPiece& p : pieces)
        Place(p, random.Next(kBoardWidth - p.Width), random.Next(kBoardHeight - p.Height));
    Place(pieces.At(2, 1), 300, 250, true); // a joined pair in the corner: (1, 2) and (2, 2)
    Place(pieces.At(2, 2), 340, 250, true);
    MakeBoard(pieces, g);
    const auto allInside = [&](int width, int height) {
        for (const TPiece& p : board_->Pieces())
            if (p.X < 0 || p.Y < 0 || p.X + p.RotatedWidth(p.Rotation) > width ||
                p.Y + p.RotatedHeight(p.Rotation) > height)
                return false;
        return true;
    };
    for (const TPoint size : {TPoint{200, 150}, TPoint{120, 100}, TPoint{640, 480}}) {
        SCOPED_TRACE(testing::Message() << size.X << " x " << size.Y);
        board_->SetSize(size.X, size.Y);
        board_->BringPiecesInside();
        EXPECT_TRUE(allInside(size.X, size.Y));
        EXPECT_EQ(board_->View().VisibleTable(), (graphics::TRect{0, 0, size.X, size.Y}));
    }
    // The pair moved as one.
    EXPECT_EQ(Pos(2, 2).X - Pos(1, 2).X, 40);
    EXPECT_EQ(Pos(2, 2).Y, Pos(1, 2).Y);
}

TEST_F(BoardTest, AQuarterTurnAtHalfZoomTurnsAboutTheTablePointUnderThePointer)
{
    const TGridSpec g{.Columns = 1, .Rows = 1, .CellWidth = 60, .CellHeight = 80};
    TPieces pieces = boardtest::MakePieces(g);
    Place(pieces.At(0, 0), 100, 100);
    MakeBoard(pieces, g);
    board_->SetMinTableSize(2 * kBoardWidth, 2 * kBoardHeight);
    board_->ZoomToFit();
    const TPoint click{65, 70}, pivot = board_->View().ToTable(click.X, click.Y);
    EXPECT_EQ(pivot, (TPoint{131, 141}));
    Mouse(click.X, click.Y, mkDown, 0, mbOther);
    Mouse(click.X, click.Y, mkUp, 0, mbOther);
    ASSERT_TRUE(Turning(0, 0));
    // Drawn turned and halved, the point under the pointer stays under it.
    EXPECT_EQ(SurfacePixel(click.X, click.Y), boardtest::CellColor(0, 0));
    for (int i = 0; i < 8; ++i) {
        Tick();
        Repaint();
    }
    EXPECT_FALSE(Turning(0, 0));
    EXPECT_EQ(Pos(0, 0), (TPoint{pivot.X + pivot.Y - 180, pivot.Y - pivot.X + 100}));
}

// A drag step repaints only where the held pieces were and are, from the layer of what does not
// move, and shows there exactly what a whole repaint shows: with pieces under and over the held
// ones, a half-transparent control above the board, after drops and turns, at 100% and zoomed.
TEST_F(BoardTest, RepaintOfWhatMovedShowsWhatAWholeRepaintShows)
{
    const TGridSpec g{.Columns = 4, .Rows = 3, .CellWidth = 40, .CellHeight = 30, .Knob = 10};
    for (const double zoom : {1.0, 0.8}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        SetUp();
        for (int y = 0; y < kBoardHeight; ++y)
            for (int x = 0; x < kBoardWidth; ++x)
                wallpaper_->Picture().SetPixel(x, y, 0xFF000030u | uint32_t(x * 255 / kBoardWidth) << 16 | uint32_t(y) << 8);
        TPieces pieces = boardtest::MakePieces(g);
        rtl::TRandom random(3);
        for (TPiece& p : pieces) {
            Place(p, 100 + random.Next(100), 70 + random.Next(80)); // a heap in the middle
            p.Rotation = static_cast<uint8_t>(random.Next(4));
        }
        MakeBoard(pieces, g);
        board_->SetMinTableSize(kBoardWidth * 5 / 4, kBoardHeight * 5 / 4);
        board_->ZoomAbout(zoom, 0, 0);
        TPzGUIShapeControl& veil = TPzGUIObject::Create<TPzGUIShapeControl>(*root_);
        veil.BackgroundColor = 0x8040C0FFu;
        veil.SetPosition({130, 90});
        veil.SetSize(50, 40);
        veil.InputOptions = 0; // the pointer reaches the board below it
        veil.BringToFront();
        Repaint();

        const engine::TBoardView& view = board_->View();
        const auto heldCount = [&] {
            const TPieces& all = board_->Pieces();
            return std::count_if(all.begin(), all.end(), [&](const TPiece& p) { return board_->Model().IsHeld(p); });
        };
        const auto onScreen = [&](int col, int row) {
            const TPoint c = Centre(col, row);
            return TPoint{static_cast<int>(view.ToViewX(c.X)), static_cast<int>(view.ToViewY(c.Y))};
        };
        // Moves the pointer with the button held; true when only part of the surface was
        // repainted (a mark in a corner no piece comes near survived).
        const auto step = [&](TPoint at) {
            constexpr TColor32 kMark = 0xFF010203u;
            TColor32& corner = Surface().Bits()[kBoardWidth * kBoardHeight - 1];
            const TColor32 shown = corner;
            corner = kMark;
            Mouse(at.X, at.Y, mkMove);
            const bool kept = corner == kMark;
            corner = shown;
            return kept;
        };
        const auto differencesFromWhole = [&] {
            const graphics::TBitmap32 shown = Surface();
            Repaint();
            int differences = 0;
            for (int y = 0; y < kBoardHeight; ++y)
                for (int x = 0; x < kBoardWidth; ++x)
                    differences += shown.Pixel(x, y) != Surface().Pixel(x, y);
            return differences;
        };
        const auto dragInSteps = [&](TPoint from, std::initializer_list<TPoint> moves) {
            for (const TPoint d : moves) {
                from = {from.X + d.X, from.Y + d.Y};
                EXPECT_TRUE(step(from));
            }
            EXPECT_EQ(differencesFromWhole(), 0);
            return from;
        };

        // One piece out of the middle of the heap, several steps from one layer, then more
        // steps after a whole repaint, and the drop.
        TPoint at = onScreen(1, 1);
        Mouse(at.X, at.Y, mkDown);
        ASSERT_GE(heldCount(), 1);
        at = dragInSteps(at, {{3, 1}, {7, -2}, {-1, 9}});
        at = dragInSteps(at, {{25, 0}, {0, 20}});
        Mouse(at.X, at.Y, mkUp);
        EXPECT_EQ(differencesFromWhole(), 0);

        // Turned a quarter, then dragged: its image and bounds are those of the new rotation.
        const TPoint turnAt = onScreen(2, 0);
        const graphics::TPoint turnTable = view.ToTable(turnAt.X, turnAt.Y);
        const TPiece* turned = board_->PieceAt(turnTable.X, turnTable.Y);
        ASSERT_TRUE(turned);
        Mouse(turnAt.X, turnAt.Y, mkDown, 0, mbOther);
        Mouse(turnAt.X, turnAt.Y, mkUp, 0, mbOther);
        while (Turning(turned->Col, turned->Row))
            Tick();
        at = onScreen(turned->Col, turned->Row);
        Mouse(at.X, at.Y, mkDown);
        EXPECT_TRUE(board_->Model().IsHeld(*turned));
        at = dragInSteps(at, {{-4, -3}, {-30, 2}});
        Mouse(at.X, at.Y, mkUp);

        // A selection dragged by one of its pieces, under a piece that was raised above it
        // (selected and unselected again).
        for (const TPoint cell : {TPoint{0, 0}, TPoint{3, 2}, TPoint{1, 2}})
            Click(onScreen(cell.X, cell.Y).X, onScreen(cell.X, cell.Y).Y, ssCtrl);
        Click(onScreen(2, 1).X, onScreen(2, 1).Y, ssCtrl);
        Click(onScreen(2, 1).X, onScreen(2, 1).Y, ssCtrl);
        const TPiece* grip = nullptr;
        for (const TPiece& p : board_->Pieces()) {
            const TPoint c = Centre(p.Col, p.Row);
            if (board_->Model().IsSelected(p) && board_->PieceAt(c.X, c.Y) == &p)
                grip = &p;
        }
        ASSERT_TRUE(grip);
        at = onScreen(grip->Col, grip->Row);
        Mouse(at.X, at.Y, mkDown);
        EXPECT_GE(heldCount(), 2);
        at = dragInSteps(at, {{2, 2}, {-11, 6}, {40, -12}});
        Mouse(at.X, at.Y, mkUp);
        EXPECT_EQ(differencesFromWhole(), 0);
        TearDown();
    }
}
