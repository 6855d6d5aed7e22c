// Zoom and pan of the table in the board's control.
#include "engine/BoardView.h"

#include <gtest/gtest.h>

using engine::TBoardView;
using graphics::TPoint;

namespace {

TBoardView MakeView(int viewW, int viewH, int tableW, int tableH)
{
    TBoardView view;
    view.SetViewSize(viewW, viewH);
    view.SetTableSize(tableW, tableH);
    return view;
}

} // namespace

TEST(BoardViewTest, AtActualSizeTablePixelsAreControlPixels)
{
    TBoardView view = MakeView(400, 300, 400, 300);
    EXPECT_TRUE(view.IsIdentityScale());
    for (const TPoint p : {TPoint{0, 0}, TPoint{399, 299}, TPoint{123, 45}})
        EXPECT_EQ(view.ToTable(p.X, p.Y), p);
    EXPECT_EQ(view.ToView({10, 20, 30, 40}), (graphics::TRect{10, 20, 30, 40}));
}

TEST(BoardViewTest, ZoomKeepsThePointUnderThePointerAndStaysWithinFitAndMax)
{
    TBoardView view = MakeView(1000, 500, 2000, 1000);
    EXPECT_DOUBLE_EQ(view.FitZoom(), 0.5);
    view.ZoomAbout(1.0, 0, 0);
    view.PanBy(-300, -200); // origin (300, 200)
    const TPoint before = view.ToTable(600, 300);
    view.ZoomOut(600, 300);
    EXPECT_DOUBLE_EQ(view.Zoom(), 0.8);
    const TPoint after = view.ToTable(600, 300);
    EXPECT_LE(std::abs(after.X - before.X), 1);
    EXPECT_LE(std::abs(after.Y - before.Y), 1);
    for (int i = 0; i < 20; ++i)
        view.ZoomOut(600, 300);
    EXPECT_DOUBLE_EQ(view.Zoom(), 0.5); // the whole table and no less
    EXPECT_EQ(view.VisibleTable(), (graphics::TRect{0, 0, 2000, 1000}));
    for (int i = 0; i < 20; ++i)
        view.ZoomIn(600, 300);
    EXPECT_DOUBLE_EQ(view.Zoom(), TBoardView::kMaxZoom);
    // Back to 100% by steps lands on whole pixels.
    view.ZoomToActualSize(10, 10);
    EXPECT_TRUE(view.IsIdentityScale());
}

TEST(BoardViewTest, PanStopsAtTheTableEdgesAndASmallTableIsCentred)
{
    TBoardView view = MakeView(1000, 500, 2000, 1000);
    view.ZoomAbout(1.0, 0, 0);
    view.PanBy(-5000, -5000);
    EXPECT_EQ(view.VisibleTable(), (graphics::TRect{1000, 500, 2000, 1000}));
    view.PanBy(400, 100);
    EXPECT_EQ(view.VisibleTable(), (graphics::TRect{600, 400, 1600, 900}));
    view.PanBy(5000, 5000);
    EXPECT_EQ(view.ToTable(0, 0), (TPoint{0, 0}));

    // A 2000 x 500 table fits by its width; its height is centred in the control. A control
    // pixel stands for the table pixel under its centre.
    TBoardView wide = MakeView(1000, 500, 2000, 500);
    wide.ZoomToFit();
    EXPECT_DOUBLE_EQ(wide.Zoom(), 0.5);
    EXPECT_EQ(wide.ToTable(0, 125), (TPoint{1, 1}));
    EXPECT_EQ(wide.ToTable(0, 124).Y, -1);
    EXPECT_EQ(wide.ToTable(999, 374), (TPoint{1999, 499}));
}

TEST(BoardViewTest, TableGrowsOnlyForPicturesThatNeedMoreRoomThanTheControl)
{
    // The packaged games' largest cut on a full-HD play area keeps the play area.
    EXPECT_EQ(TBoardView::TableSizeFor(1920, 1000, 1008, 672), (TPoint{1920, 1000}));
    // A large cut gets 1.5 table pixels per picture pixel, in the control's proportions.
    const TPoint table = TBoardView::TableSizeFor(1000, 500, 2000, 1000);
    EXPECT_NEAR(double(table.X) * table.Y, 1.5 * 2000 * 1000, 3000);
    EXPECT_NEAR(double(table.X) / table.Y, 2.0, 0.01);
}
