// The table's rules on small boards of bare pieces (geometry only, no pixels, no Qt).
#include "BoardFixtures.h"

#include "engine/BoardModel.h"
#include "rtl/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

using boardtest::MakeModel;
using engine::TBoardModel;
using engine::TPiece;
using graphics::TPoint;

namespace {

// Moves the whole board by (dx, dy) and turns every piece to rotation k as a solved picture
// turned k quarter turns lies.
void TurnSolved(TBoardModel& model, int k, int dx, int dy)
{
    for (TPiece& p : model.Pieces()) {
        p.Rotation = static_cast<uint8_t>(k);
        const TPoint at = model.PieceOffset(p.Col, p.Row, k);
        p.X = at.X + dx;
        p.Y = at.Y + dy;
    }
}

std::set<std::pair<int, int>> GroupCells(TBoardModel& model, int col, int row)
{
    std::set<std::pair<int, int>> cells;
    for (const TPiece* p : model.GroupOf(model.At(col, row)))
        cells.emplace(p->Col, p->Row);
    return cells;
}

} // namespace

TEST(BoardModelTest, StackingOrderIsColumnByColumnAndRaisingRotatesTheTop)
{
    TBoardModel model = MakeModel(3, 2);
    const engine::TZPos expected{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
    EXPECT_EQ(model.ZPos(), expected);
    model.BringToFront(model.At(2, 1));
    EXPECT_EQ(model.ZPos(), (engine::TZPos{{2, 1}, {0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}));
    model.BringToFront(model.At(2, 1));
    EXPECT_EQ(model.ZPos().front(), (engine::TZPosEntry{2, 1}));
}

TEST(BoardModelTest, SnapsWithinMagnetOnlyAtTheSameRotation)
{
    struct Case {
        int dx, dy, rotation;
        bool snaps;
    };
    const Case cases[] = {{6, 0, 0, true},  {0, 6, 0, true},  {-6, 6, 0, true}, {7, 0, 0, false},
                          {0, -7, 0, false}, {0, 0, 1, false}, {3, -2, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " rotation " << c.rotation);
        TBoardModel model = MakeModel(2, 1);
        TPiece& right = model.At(1, 0);
        const TPoint home{right.X, right.Y};
        right.X += c.dx;
        right.Y += c.dy;
        right.Rotation = static_cast<uint8_t>(c.rotation);
        const auto place = model.FindSnap(right);
        EXPECT_EQ(place.has_value(), c.snaps);
        EXPECT_EQ(right.Joined, c.snaps);
        EXPECT_EQ(model.At(0, 0).Joined, c.snaps);
        if (place)
            EXPECT_EQ(*place, home);
    }
}

TEST(BoardModelTest, HeldAndMovingNeighboursAreNoSnapTargets)
{
    TBoardModel model = MakeModel(2, 1);
    model.Held().Insert(0);
    EXPECT_FALSE(model.FindSnap(model.At(1, 0)));
    model.Held().Clear();
    model.Moving().Insert(0);
    EXPECT_FALSE(model.FindSnap(model.At(1, 0)));
    model.Moving().Clear();
    EXPECT_TRUE(model.FindSnap(model.At(1, 0)));
}

TEST(BoardModelTest, GroupsFollowJoinedAlignedNeighboursOnly)
{
    // A 3 x 3 board, all joined and in place, then (1, 1) moved off by 7 and (2, 2) not joined.
    TBoardModel model = MakeModel(3, 3, true);
    EXPECT_EQ(GroupCells(model, 0, 0).size(), 9u);
    model.At(1, 1).X += 7;
    model.At(2, 2).Joined = false;
    const std::set<std::pair<int, int>> expected{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}};
    EXPECT_EQ(GroupCells(model, 0, 0), expected);
    EXPECT_EQ(GroupCells(model, 1, 1), (std::set<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(GroupCells(model, 2, 2), (std::set<std::pair<int, int>>{{2, 2}}));

    // The walk is depth first in the order up, down, left, right, leaving a piece after its
    // neighbours.
    TBoardModel line = MakeModel(3, 2, true);
    std::vector<std::pair<int, int>> entered, left;
    line.Walk(
        line.At(1, 0), [&](const TPiece& q, const TPiece& n) { return line.IsConnected(q, n); },
        [&](TPiece& q) { entered.emplace_back(q.Col, q.Row); }, [&](TPiece& q) { left.emplace_back(q.Col, q.Row); });
    EXPECT_EQ(entered, (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {0, 1}, {0, 0}, {2, 1}, {2, 0}}));
    EXPECT_EQ(left, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {2, 0}, {2, 1}, {1, 1}, {1, 0}}));
}

TEST(BoardModelTest, SolvedWhereverAndHoweverTheWholePictureLies)
{
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        TBoardModel model = MakeModel(3, 2, true);
        TurnSolved(model, k, 50, 20);
        EXPECT_TRUE(model.IsSolved());
        model.At(2, 1).X += 7;
        EXPECT_FALSE(model.IsSolved());
    }
    TBoardModel loose = MakeModel(2, 2);
    EXPECT_FALSE(loose.IsSolved()); // in place but never joined
}

TEST(BoardModelTest, SettleKeepsLoosePiecesHalfOnTheTable)
{
    struct Case {
        int x, y, wantX, wantY;
    };
    // The piece (0, 0) of a 2 x 1 board is 45 x 30.
    const Case cases[] = {{-30, 10, -22, 10}, {401, 10, 378, 10}, {10, -20, 10, -15}, {10, 301, 10, 285},
                          {400, 300, 400, 300}, {-22, -15, -22, -15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        TBoardModel model = MakeModel(2, 1);
        model.At(1, 0).X = 200; // out of snapping reach
        TPiece& p = model.At(0, 0);
        p.X = c.x;
        p.Y = c.y;
        model.Settle();
        EXPECT_EQ((TPoint{p.X, p.Y}), (TPoint{c.wantX, c.wantY}));
    }
}

TEST(BoardModelTest, GroupWhollyOffTheTableComesBackOnePieceInside)
{
    TBoardModel model = MakeModel(2, 2, true);
    for (TPiece& p : model.Pieces())
        p.X += 600;
    model.Settle();
    int minX = 1 << 20;
    for (const TPiece& p : model.Pieces())
        minX = std::min(minX, p.X);
    EXPECT_EQ(minX, 400 - model.AtZ(0).Width);
    EXPECT_EQ(GroupCells(model, 0, 0).size(), 4u);

    // Held pieces stay held through a settle.
    model.Held().Insert(0);
    model.Settle();
    EXPECT_TRUE(model.IsHeld(model.At(0, 0)));
    EXPECT_EQ(model.Held().Size(), 1u);
}

TEST(BoardModelTest, HintPrefersTheLastPickedThenDrawsThenTheLastLoosePiece)
{
    int draws = 0;
    const auto never = [&](int) {
        ++draws;
        return 0;
    };
    TBoardModel model = MakeModel(3, 2);
    // The last picked piece when loose; its partner is the lower neighbour.
    auto hint = model.ChooseHint(1, 0, never);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->Piece, &model.At(1, 0));
    EXPECT_EQ(hint->Partner, &model.At(1, 1));
    EXPECT_EQ(draws, 0);
    // In the last row the right neighbour, in the last column of the last row the left one.
    EXPECT_EQ(model.ChooseHint(1, 1, never)->Partner, &model.At(2, 1));
    EXPECT_EQ(model.ChooseHint(2, 1, never)->Partner, &model.At(1, 1));

    // Joined last pick: drawn at random, column then row.
    model.At(1, 0).Joined = true;
    std::vector<int> sequence{1, 0, 2, 1}; // (1, 0) is joined, (2, 1) is not
    size_t next = 0;
    hint = model.ChooseHint(1, 0, [&](int n) {
        EXPECT_LT(sequence[next], n);
        return sequence[next++];
    });
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->Piece, &model.At(2, 1));

    // Draws that never find a loose piece give up after 500 and take the last loose one.
    for (TPiece& p : model.Pieces())
        p.Joined = true;
    model.At(0, 1).Joined = false;
    draws = 0;
    hint = model.ChooseHint(-1, -1, never); // always (0, 0), which is joined
    ASSERT_TRUE(hint);
    EXPECT_EQ(draws, 1000);
    EXPECT_EQ(hint->Piece, &model.At(0, 1));
    model.At(0, 1).Joined = true;
    EXPECT_FALSE(model.ChooseHint(-1, -1, never));
}

// The look-up by position answers what a walk of the whole stacking order answers, after moves,
// turns, raising, hiding and pieces partly off the table; here the piece's left half is opaque.
TEST(BoardModelTest, TopmostAtAgreesWithAWalkOfTheStackingOrder)
{
    TBoardModel model = MakeModel(12, 10);
    const auto leftHalf = [](const TPiece& p, int x, int) { return x < p.RotatedWidth(p.Rotation) / 2; };
    const auto walk = [&](int x, int y) {
        for (size_t z = 0; z < model.ZPos().size(); ++z) {
            const TPiece& p = model.AtZ(z);
            if (p.Visible && x >= p.X && x < p.X + p.RotatedWidth(p.Rotation) && y >= p.Y &&
                y < p.Y + p.RotatedHeight(p.Rotation) && leftHalf(p, x - p.X, y - p.Y))
                return static_cast<int>(z);
        }
        return -1;
    };
    rtl::TRandom random(5);
    int hits = 0;
    for (int round = 0; round < 40; ++round) {
        for (int change = 0; change < 30; ++change) {
            TPiece& p = model.At(random.Next(12), random.Next(10));
            switch (random.Next(3)) {
            case 0:
                // Anywhere on the table and up to a piece beyond its edges.
                p.X = random.Next(520) - 60;
                p.Y = random.Next(420) - 60;
                p.Rotation = static_cast<uint8_t>(random.Next(4));
                model.Moved(p);
                break;
            case 1: model.BringToFront(p); break;
            default:
                p.Visible = !p.Visible;
                model.Moved(p);
                break;
            }
        }
        for (int probe = 0; probe < 200; ++probe) {
            const int x = random.Next(560) - 80, y = random.Next(460) - 80;
            const int expected = walk(x, y);
            ASSERT_EQ(model.TopmostAt(x, y, leftHalf), expected) << "round " << round << " at " << x << ", " << y;
            hits += expected >= 0;
        }
    }
    EXPECT_GT(hits, 1000); // the probes mostly found pieces, often overlapping ones

    // Changes made behind the model's back count once they are told as a whole; the table's
    // size may change too.
    for (TPiece& p : model.Pieces())
        p.X += 1000;
    model.TableWidth = 1600;
    model.PiecesChanged();
    for (int probe = 0; probe < 200; ++probe) {
        const int x = random.Next(1600), y = random.Next(300);
        ASSERT_EQ(model.TopmostAt(x, y, leftHalf), walk(x, y)) << "at " << x << ", " << y;
    }
}

// Insertions, removals (the last member moving into the gap), toggles and clearing keep the
// membership and the member list in step with a plain set.
TEST(PieceSetTest, MembershipAndMembersAgreeWithAPlainSet)
{
    engine::TPieceSet set;
    std::set<uint32_t> expected;
    rtl::TRandom random(7);
    for (int op = 0; op < 4000; ++op) {
        const uint32_t i = random.Next(60);
        switch (random.Next(op % 500 == 499 ? 4 : 3)) {
        case 0:
            set.Insert(i);
            expected.insert(i);
            break;
        case 1:
            set.Erase(i);
            expected.erase(i);
            break;
        case 2:
            set.Toggle(i);
            if (!expected.erase(i))
                expected.insert(i);
            break;
        default:
            set.Clear();
            expected.clear();
            break;
        }
        std::vector<uint32_t> members = set.Members();
        std::sort(members.begin(), members.end());
        ASSERT_EQ(members, std::vector<uint32_t>(expected.begin(), expected.end())) << "after operation " << op;
        for (uint32_t k = 0; k < 64; ++k)
            ASSERT_EQ(set.Contains(k), expected.count(k) == 1) << k << " after operation " << op;
    }
    EXPECT_FALSE(set.Contains(1u << 20)); // beyond every member: not contained, nothing read
}
