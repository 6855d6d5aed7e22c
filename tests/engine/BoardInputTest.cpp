// The player's input on small boards of bare pieces, without Qt: presses, moves and releases
// in table pixels, and what the input reports, in order.
#include "BoardFixtures.h"

#include "engine/BoardInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using boardtest::MakeModel;
using engine::TBoardButton;
using engine::TBoardInput;
using engine::TBoardModel;
using engine::TPiece;
using graphics::TPoint;
using Events = std::vector<std::string>;

namespace {

class Recorder : public engine::TBoardListener {
public:
    Events events;
    bool answer = false;

    void PickedUp() override { events.push_back("picked up"); }
    void Turned() override { events.push_back("turned"); }
    void Dropped() override { events.push_back("dropped"); }
    void Snapped() override { events.push_back("snapped"); }
    void PuzzleWon() override { events.push_back("won"); }
    void Changed() override { events.push_back("changed"); }
    void PopupMenu(int x, int y) override { events.push_back("menu " + std::to_string(x) + "," + std::to_string(y)); }
    void StartTicks(uint32_t interval) override { events.push_back("ticks " + std::to_string(interval)); }
    void StopTicks() override { events.push_back("no ticks"); }
    bool Confirm(const std::string& question) override
    {
        events.push_back(question);
        return answer;
    }
    // The events since the last call.
    Events Take() { return std::exchange(events, {}); }
};

// A board whose pieces are opaque over their whole rectangle.
struct Board {
    explicit Board(TBoardModel m, bool dragMode = true) : model(std::move(m))
    {
        input.DragMode = dragMode;
    }
    TPiece& At(int col, int row) { return model.At(col, row); }
    TPoint Centre(int col, int row)
    {
        const TPiece& p = At(col, row);
        return {p.X + p.RotatedWidth(p.Rotation) / 2, p.Y + p.RotatedHeight(p.Rotation) / 2};
    }
    void Place(int col, int row, int x, int y)
    {
        At(col, row).X = x;
        At(col, row).Y = y;
        model.PiecesChanged();
    }

    TBoardModel model;
    Recorder listener;
    TBoardInput input{model, listener, [](const TPiece&, int, int) { return true; }};
};

} // namespace

TEST(BoardInputTest, DragReportsPickUpDropSnapAndWinInOrder)
{
    struct Case {
        int dx, dy;
        Events onRelease;
    };
    const Case cases[] = {
        {6, -6, {"dropped", "snapped", "won", "changed"}},
        {7, 0, {"dropped", "changed"}},
        {0, 0, {"dropped", "snapped", "won", "changed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "off by " << c.dx << ", " << c.dy);
        Board b(MakeModel(2, 1));
        const TPoint home{b.At(1, 0).X, b.At(1, 0).Y};
        b.Place(1, 0, 200, 150);
        const TPoint from = b.Centre(1, 0);
        b.input.Press(TBoardButton::Left, false, from.X, from.Y);
        EXPECT_EQ(b.listener.Take(), (Events{"picked up", "changed"}));
        EXPECT_TRUE(b.input.Dragging());
        EXPECT_FALSE(b.input.Move(from.X, from.Y)); // not moved
        ASSERT_TRUE(b.input.Move(from.X - 200 + home.X + c.dx, from.Y - 150 + home.Y + c.dy));
        EXPECT_EQ(b.At(1, 0).X, home.X + c.dx);
        EXPECT_EQ(b.At(1, 0).Y, home.Y + c.dy);
        EXPECT_TRUE(b.listener.Take().empty()); // the owner repaints what moved
        b.input.Release(TBoardButton::Left);
        EXPECT_EQ(b.listener.Take(), c.onRelease);
        EXPECT_TRUE(b.model.Held().Empty());
        EXPECT_EQ(b.input.Won(), c.onRelease.size() > 2);
    }
}

TEST(BoardInputTest, ClickToPickHoldsBetweenClicksAndTheSecondClickOnEmptyTableSelects)
{
    Board b(MakeModel(3, 1), false);
    b.Place(2, 0, 300, 200);
    // A click picks (0, 0) up; the release keeps it held, a move carries it, the next click drops.
    b.input.Press(TBoardButton::Left, false, 10, 10);
    b.input.Release(TBoardButton::Left);
    EXPECT_EQ(b.listener.Take(), (Events{"picked up", "changed"}));
    EXPECT_EQ(b.input.ClickCount(), 1);
    ASSERT_TRUE(b.input.Move(110, 160));
    EXPECT_EQ((TPoint{b.At(0, 0).X, b.At(0, 0).Y}), (TPoint{100, 150}));
    b.input.Press(TBoardButton::Left, false, 110, 160);
    EXPECT_EQ(b.listener.Take(), (Events{"dropped", "changed"}));
    EXPECT_EQ(b.input.ClickCount(), 0);
    EXPECT_FALSE(b.input.Move(50, 50)); // dropped: nothing follows

    // On empty table the first click starts a rectangle and the second selects the groups whose
    // centre it holds, raising them.
    b.input.Press(TBoardButton::Left, false, 390, 290);
    EXPECT_EQ(b.input.SelectionRect(), (graphics::TRect{390, 290, 390, 290}));
    ASSERT_TRUE(b.input.Move(90, 140));
    EXPECT_EQ(b.input.SelectionRect(), (graphics::TRect{390, 290, 90, 140}));
    b.input.Press(TBoardButton::Left, false, 90, 140);
    EXPECT_EQ(b.listener.Take(), (Events{"changed", "changed"}));
    EXPECT_EQ(b.input.SelectionRect(), (graphics::TRect{-1, -1, -1, -1}));
    EXPECT_TRUE(b.model.IsSelected(b.At(0, 0)));
    EXPECT_FALSE(b.model.IsSelected(b.At(1, 0)));
    EXPECT_TRUE(b.model.IsSelected(b.At(2, 0)));
    EXPECT_EQ(b.model.ZPos().front(), (engine::TZPosEntry{0, 0}));

    // Picking a selected piece carries the whole selection.
    b.input.Press(TBoardButton::Left, false, 310, 210);
    EXPECT_EQ(b.model.Held().Size(), 2u);
}

TEST(BoardInputTest, APieceTurnsInStepsAGroupAtOnceAndInputWaitsForTheTurn)
{
    Board b(MakeModel(2, 1));
    b.Place(0, 0, 100, 100);
    b.input.Press(TBoardButton::Right, false, 120, 115);
    EXPECT_EQ(b.listener.Take(), (Events{"ticks 20", "turned", "changed"}));
    ASSERT_TRUE(b.input.Turn());
    EXPECT_EQ(b.input.Turn()->Angle(), -10); // the first step comes with the press
    EXPECT_EQ(b.At(0, 0).Rotation, 1);
    b.input.Press(TBoardButton::Left, false, 120, 115);
    b.input.Press(TBoardButton::Right, false, 120, 115);
    b.input.SelectAll();
    b.input.SelectNone();
    EXPECT_TRUE(b.listener.Take().empty());
    for (int i = 0; i < 8; ++i)
        b.input.Tick();
    const Events ticks = b.listener.Take();
    EXPECT_EQ(std::count(ticks.begin(), ticks.end(), "changed"), 8);
    EXPECT_EQ(Events(ticks.end() - 2, ticks.end()), (Events{"no ticks", "changed"}));
    EXPECT_FALSE(b.input.Turn());
    // Turned about (120, 115): the new top-left corner is (x + y - Y - h, y - x + X).
    EXPECT_EQ((TPoint{b.At(0, 0).X, b.At(0, 0).Y}), (TPoint{120 + 115 - 100 - 30, 115 - 120 + 100}));
    b.input.Tick(); // a tick after the end does nothing
    EXPECT_TRUE(b.listener.Take().empty());

    // A joined group turns about the press at once, and stays one group.
    Board g(MakeModel(2, 1, true));
    g.input.Press(TBoardButton::Right, false, 20, 15);
    EXPECT_EQ(g.listener.Take(), (Events{"turned", "no ticks", "changed"}));
    EXPECT_FALSE(g.input.Turn());
    EXPECT_EQ(g.At(0, 0).Rotation, 1);
    EXPECT_EQ(g.At(1, 0).Rotation, 1);
    EXPECT_EQ(g.model.GroupOf(g.At(0, 0)).size(), 2u);

    // Without rotation a right press on a piece does nothing; on empty table it asks for the menu.
    g.input.RotationOff = true;
    g.input.Press(TBoardButton::Right, false, 20, 15);
    g.input.Press(TBoardButton::Right, false, 300, 250);
    EXPECT_EQ(g.listener.Take(), (Events{"menu 300,250"}));
}

TEST(BoardInputTest, SolveAllAsksMovesEveryPieceHomeAndWinsOnce)
{
    Board b(MakeModel(3, 2));
    for (TPiece& p : b.model.Pieces()) {
        p.X = 300 - 60 * p.Col;
        p.Y = 200 - 70 * p.Row;
        p.Rotation = static_cast<uint8_t>(p.Col % 4);
    }
    b.model.PiecesChanged();
    b.input.SolveAll(1);
    b.input.SolveAll(2);
    EXPECT_EQ(b.listener.Take(), (Events{"Solve all pieces?"}));
    EXPECT_TRUE(b.model.Moving().Empty());

    b.input.SolveAll(0);
    EXPECT_EQ(b.listener.Take(), (Events{"ticks 10"}));
    EXPECT_EQ(b.model.Moving().Size(), 6u);
    // Presses and selecting wait for the move; the right button still asks for the menu.
    b.input.Press(TBoardButton::Left, false, 10, 10);
    b.input.Press(TBoardButton::Right, false, 10, 10);
    b.input.SelectAll();
    b.input.SelectNone();
    EXPECT_EQ(b.listener.Take(), (Events{"menu 10,10"}));
    EXPECT_EQ(b.model.Moving().Size(), 6u);
    int ticks = 0;
    while (!b.model.Moving().Empty() && ticks < 100) {
        b.input.Tick();
        ++ticks;
    }
    const Events events = b.listener.Take();
    EXPECT_EQ(std::count(events.begin(), events.end(), "won"), 1);
    EXPECT_EQ(Events(events.end() - 2, events.end()), (Events{"no ticks", "won"}));
    EXPECT_TRUE(b.input.Won());
    for (const TPiece& p : b.model.Pieces()) {
        EXPECT_EQ((TPoint{p.X, p.Y}), (TPoint{p.HomeX, p.HomeY}));
        EXPECT_EQ(p.Rotation, 0);
    }
    // A late tick does nothing; a finished puzzle refuses the hint and the solve.
    b.input.Tick();
    b.input.SolveAll(0);
    b.input.Hint([](int) { return 0; });
    EXPECT_TRUE(b.listener.Take().empty());
    b.input.Stop();
    EXPECT_FALSE(b.input.Won());
}
