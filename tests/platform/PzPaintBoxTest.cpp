/*
 * Tests the paint box surface from CreatePaintBox inside a real Qt widget tree. Fixture puts a 200
 * by 100 box with a filled buffer in a shown 300 by 200 parent. PaintSpy collects the regions of
 * the paint events the box receives. The tests check that only a changed area is repainted, and
 * that mouse, key, resize and wheel input reach the handlers by name. They also check that client
 * alignment follows the parent and that the surface outlives its widget.
 */
#include "platform/PzPaintBox.h"

#include <QApplication>
#include <QPaintEvent>
#include <QWheelEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Records the region of every paint event a widget gets.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        // Returning false lets the widget still handle each paint, so the spy only watches.
        return false;
    }
};

struct Fixture {
    QWidget parent;
    std::unique_ptr<TPzSurface> surface;
    QWidget* box = nullptr;

    Fixture()
    {
        parent.resize(300, 200);
        surface = CreatePaintBox(&parent);
        box = qobject_cast<QWidget*>(surface->Control());
        surface->SetControlSize(200, 100);
        surface->Buffer().SetSize(200, 100);
        surface->Buffer().Clear(0xFF204060);
        parent.show();
        // A short wait lets the first show and paint be handled before a test begins.
        QTest::qWait(20);
    }
};

} // namespace

TEST(PaintBox, ShowsTheBufferAndRepaintsOnlyTheChangedArea)
{
    Fixture f;
    ASSERT_NE(f.box, nullptr);
    EXPECT_EQ(f.box->parentWidget(), &f.parent);
    // Everything once; then only what the next drawing changed. Waiting for each paint rather
    // than for a fixed time keeps a busy machine from mixing the two up.
    PaintSpy spy(f.box);
    f.surface->Invalidate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !spy.painted.isEmpty(); }, 5000));
    do { // until no more paints of the first round come
        spy.painted = QRegion();
        QTest::qWait(100);
    } while (!spy.painted.isEmpty());
    f.surface->Buffer().FillRect({20, 30, 60, 50}, 0xFFFF8000);
    f.surface->Invalidate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !spy.painted.isEmpty(); }, 5000));
    // The rectangle is given as left, top, right, bottom, so {20, 30, 60, 50} repaints 40 by 20
    // pixels at (20, 30).
    EXPECT_EQ(spy.painted.boundingRect(), QRect(20, 30, 40, 20));
    const QImage shown = f.box->grab().toImage();
    // Alpha is forced to 0xFF before comparing, so only the colour counts; (25, 35) lies in the
    // filled area and (100, 80) outside it.
    EXPECT_EQ(shown.pixel(25, 35) | 0xFF000000, 0xFFFF8000u);
    EXPECT_EQ(shown.pixel(100, 80) | 0xFF000000, 0xFF204060u);
}

TEST(PaintBox, HandsInputToTheHandlersByName)
{
    Fixture f;
    std::vector<std::string> seen;
    TInputEvent last;
    for (const std::string& name : TPzSurface::HandlerNames())
        *f.surface->Handler(name) = [&, name](const TInputEvent& e) {
            seen.push_back(name);
            last = e;
        };
    // OnPaint is not among the handler names, so there is no slot for it.
    EXPECT_EQ(f.surface->Handler("OnPaint"), nullptr);

    QTest::mousePress(f.box, Qt::RightButton, Qt::ShiftModifier, QPoint(5, 6));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "OnMouseDown");
    EXPECT_EQ(last.X, 5);
    EXPECT_EQ(last.Y, 6);
    EXPECT_EQ(last.Button, TMouseButton::Right);
    EXPECT_EQ(last.Shift, ssShift);
    QTest::mouseRelease(f.box, Qt::RightButton, Qt::NoModifier, QPoint(5, 6));
    EXPECT_EQ(seen.back(), "OnMouseUp");
    QTest::mouseMove(f.box, QPoint(40, 41));
    EXPECT_EQ(seen.back(), "OnMouseMove");
    EXPECT_EQ(last.X, 40);

    seen.clear();
    QTest::keyClick(f.box, Qt::Key_Escape);
    // Escape brings no OnKeyPress, while the letter A below adds one between down and up; 27 is
    // the key value the handler sees for Escape.
    EXPECT_EQ(seen, (std::vector<std::string>{"OnKeyDown", "OnKeyUp"}));
    EXPECT_EQ(last.Key, 27);
    seen.clear();
    QTest::keyClick(f.box, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(seen, (std::vector<std::string>{"OnKeyDown", "OnKeyPress", "OnKeyUp"}));
    EXPECT_EQ(last.Key, 'A');
}

TEST(PaintBox, FollowsItsParentWhenAlignedToTheClientAreaAndHoldsChildren)
{
    Fixture f;
    f.surface->SetAlign(TAlign::Client);
    EXPECT_EQ(f.surface->Width(), 300);
    f.parent.resize(320, 240);
    QApplication::processEvents();
    // With client alignment the box follows each parent resize once the events are processed.
    EXPECT_EQ(f.surface->Width(), 320);
    EXPECT_EQ(f.surface->Height(), 240);
    f.surface->SetAlign(TAlign::None);
    f.parent.resize(100, 100);
    QApplication::processEvents();
    // Once alignment is None the box keeps its last size when the parent shrinks.
    EXPECT_EQ(f.surface->Width(), 320);

    auto* dock = new QWidget(f.box); // owned by the paint box
    dock->setGeometry(0, 0, 50, 20);
    dock->show();
    EXPECT_EQ(dock->parentWidget(), f.box);
}

TEST(PaintBox, OutlivesOrFollowsItsWidget)
{
    auto parent = std::make_unique<QWidget>();
    std::unique_ptr<TPzSurface> surface = CreatePaintBox(parent.get());
    surface->SetPosition(3, 4);
    EXPECT_EQ(surface->Left(), 3);
    // Destroying the parent destroys the box widget while the surface lives on.
    parent.reset(); // the parent frees the widget first
    EXPECT_EQ(surface->Control(), nullptr);
    EXPECT_EQ(surface->Width(), 0);
    surface->Invalidate(); // harmless
    // VirtualKeyOf needs no widget and is checked on its own.
    EXPECT_EQ(VirtualKeyOf(Qt::Key_F5), 116);
    EXPECT_EQ(VirtualKeyOf(Qt::Key_Down), 40);
}

TEST(PaintBox, ReportsItsNewSizeAndWholeWheelNotches)
{
    Fixture f;
    std::vector<std::pair<int, int>> sizes;
    std::vector<int> notches;
    TInputEvent lastWheel;
    *f.surface->Handler("OnResize") = [&](const TInputEvent& e) { sizes.emplace_back(e.X, e.Y); };
    *f.surface->Handler("OnMouseWheel") = [&](const TInputEvent& e) {
        notches.push_back(e.Wheel);
        lastWheel = e;
    };
    f.surface->SetAlign(TAlign::Client);
    f.parent.resize(320, 240);
    QApplication::processEvents();
    ASSERT_FALSE(sizes.empty());
    // The resize handler gets the new width and height in X and Y.
    EXPECT_EQ(sizes.back(), std::make_pair(320, 240));

    // Half notches add up; a fast turn reports several at once.
    const auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(30, 40), f.box->mapToGlobal(QPointF(30, 40)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.box, &event);
    };
    // Qt counts 120 delta units per notch: 60 alone reports nothing, the next 60 completes one
    // notch, and -240 reports -2 in a single event.
    wheel(60);
    EXPECT_TRUE(notches.empty());
    wheel(60);
    wheel(-240);
    EXPECT_EQ(notches, (std::vector<int>{1, -2}));
    // The wheel event carries the widget-local position and the Control modifier as ssCtrl.
    EXPECT_EQ(lastWheel.X, 30);
    EXPECT_EQ(lastWheel.Y, 40);
    EXPECT_EQ(lastWheel.Shift, ssCtrl);
}
