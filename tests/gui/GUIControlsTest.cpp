/*
 * Tests the GUI control tree against a real off-screen engine. The fixture installs a current
 * engine, gives it a 200 x 150 surface, and places a workspace root of the same size on top. Each
 * test hangs controls under the root and drives them through the root's ProcessMouse, ProcessKey
 * and RepaintAll. It then checks focus indices, child order, the events a Probe logged, the
 * commands a RecordingSink received, or pixels read back from the engine's surface.
 */
#include "gui/PzAppControlLayer.h"
#include "gui/PzCommandSink.h"
#include "gui/PzGR32GraphicEngine.h"
#include "gui/PzGUIControls.h"
#include "gui/PzGUIImage.h"
#include "skins/PzBitmap.h"

#include <gtest/gtest.h>

using namespace gui;
using graphics::TPoint;

namespace {

// An off-screen engine of 200 x 150 pixels for the controls to paint into.
class GUITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The engine_ member is constructed before SetUp runs, so a current engine already exists
        // here. The surface must be created before SetSize, because SetSize raises
        // EGraphicEngineError on an engine with no surface.
        CurrentGraphicEngine()->CreateSurface(nullptr);
        CurrentGraphicEngine()->SetSize(200, 150);
        root_ = TPzGUIObject::CreateRoot<TPzGUIWorkspace>();
        root_->SetSize(200, 150);
        root_->SetEnabled(true);
    }
    // Releasing the tree here frees every control while engine_ is still alive.
    void TearDown() override { root_.reset(); }

    graphics::TBitmap32& Surface()
    {
        // The fallback bitmap is returned only when the engine has no surface; after SetUp the
        // engine's own buffer comes back.
        graphics::TBitmap32 none;
        return static_cast<TPzGR32GraphicEngine*>(CurrentGraphicEngine())->GetSurfaceBitmap(none);
    }

    // Declared before root_, so the engine is built first and torn down last.
    CurrentGraphicEngineScope engine_;
    TPzGUIPtr<TPzGUIWorkspace> root_;
};

// A control that records what reaches it.
class Probe : public TPzGUIControl {
public:
    std::vector<std::string> events;
    int removed = 0;
    std::string ClassName() const override { return "Probe"; }
    // Logs "kind@x,y" with the point in the probe's own coordinates. The expectations below show
    // mkDown as 0 and mkMove as 2.
    void MouseEvent(TPoint p, uint8_t kind, uint8_t, uint8_t button) override
    {
        events.push_back(std::to_string(kind) + "@" + std::to_string(p.X) + "," + std::to_string(p.Y));
    }
    void ChildRemoved(int index, TPzGUIObject* child) override
    {
        ++removed;
        TPzGUIControl::ChildRemoved(index, child);
    }
};

// Creates the probe as a child of parent. The position is relative to the parent, and the parent's
// tree keeps the control.
Probe& AddProbe(TPzGUIControl& parent, int left, int top, int width, int height)
{
    Probe& probe = TPzGUIObject::Create<Probe>(parent);
    probe.SetPosition({left, top});
    probe.SetSize(width, height);
    return probe;
}

class RecordingSink : public TPzCommandSink {
public:
    std::vector<std::tuple<uint32_t, int32_t, int32_t>> commands;
    // Keeps every command in order of arrival, for exact comparison as a tuple.
    void SendCommand(uint32_t code, int32_t p, int32_t q) override { commands.emplace_back(code, p, q); }
};

} // namespace

TEST_F(GUITest, FocusAndStackingOfChildren)
{
    Probe& a = AddProbe(*root_, 0, 0, 10, 10);
    Probe& b = AddProbe(*root_, 0, 0, 10, 10);
    Probe& c = AddProbe(*root_, 0, 0, 10, 10);
    EXPECT_EQ(root_->FocusIndex(), 0); // the first child takes the focus, later ones do not
    EXPECT_EQ(a.Caption(), "Probe");  // a new control shows its class name

    // Focus is on c at index 2; moving c to the front carries the focus with it, to index 0.
    root_->SetFocusIndex(2);
    root_->MoveChildToFront(2);
    EXPECT_EQ(root_->FocusIndex(), 0);
    EXPECT_EQ(root_->GetChild(0), &c);
    EXPECT_EQ(root_->GetChild(1), &a);
    root_->SetFocusIndex(1); // a, now at 1
    root_->MoveChildToFront(2); // b moves; the focus index is not adjusted for a
    EXPECT_EQ(root_->GetChild(0), &b);
    EXPECT_EQ(root_->FocusIndex(), 1);
    EXPECT_EQ(root_->GetChild(1), &c);
    // An index past the last child yields nullptr, not a failure.
    EXPECT_EQ(root_->GetChild(99), nullptr);
}

TEST_F(GUITest, FreeingAParentFreesItsChildrenWithoutThemDetachingOneByOne)
{
    Probe& parent = AddProbe(*root_, 0, 0, 50, 50);
    AddProbe(parent, 0, 0, 5, 5);
    AddProbe(parent, 0, 0, 5, 5);
    parent.FreeChildren();
    // FreeChildren emptied the list without a ChildRemoved call for either child.
    EXPECT_EQ(parent.removed, 0);
    EXPECT_EQ(parent.ChildCount(), 0);

    Probe& child = AddProbe(parent, 0, 0, 5, 5);
    child.Free(); // freed on its own, it does detach
    EXPECT_EQ(parent.removed, 1);
}

TEST_F(GUITest, MouseRouting)
{
    Probe& left = AddProbe(*root_, 10, 10, 20, 20);
    Probe& right = AddProbe(*root_, 100, 10, 20, 20);
    // No child is focused, so the first press is routed by position instead of being captured.
    root_->SetFocusIndex(-1);

    // The left probe spans 10..30, and 30,30 still hits it, arriving as 20,20 in its own
    // coordinates. The press also gives it the focus.
    root_->ProcessMouse({30, 30}, mkDown, 0, mbLeft); // the right and bottom edges hit
    EXPECT_EQ(left.events, std::vector<std::string>{"0@20,20"});
    EXPECT_EQ(root_->FocusIndex(), 0);

    // The focused child captures every move, wherever the pointer is.
    root_->ProcessMouse({110, 15}, mkMove, 0, mbLeft);
    // The move at 110,15 lies over the right probe, yet the focused left probe receives it, at
    // 110-10, 15-10.
    EXPECT_EQ(left.events.back(), "2@100,5");
    EXPECT_TRUE(right.events.empty());

    // A click on empty space drops the focus and reaches the parent itself.
    Probe& parent = AddProbe(*root_, 0, 60, 100, 80);
    Probe& inner = AddProbe(parent, 5, 5, 10, 10);
    // Focuses the new parent at index 2 but leaves none of its own children focused.
    root_->SetFocusIndex(2);
    parent.SetFocusIndex(-1);
    // 50,100 is 50,40 inside the parent at 0,60. The inner probe covers only 5..15, so the parent
    // handles the press itself.
    root_->ProcessMouse({50, 100}, mkDown, 0, mbLeft);
    EXPECT_EQ(parent.FocusIndex(), -1);
    EXPECT_EQ(parent.events, std::vector<std::string>{"0@50,40"});
    EXPECT_TRUE(inner.events.empty());

    // Hidden and disabled children are passed over; a disabled parent cuts its subtree off.
    root_->SetFocusIndex(-1);
    right.SetVisible(false);
    root_->ProcessMouse({105, 15}, mkDown, 0, mbLeft);
    EXPECT_TRUE(right.events.empty());
    // With the root disabled, nothing below it is reached. The left probe keeps just its earlier
    // press and move.
    root_->SetEnabled(false);
    root_->ProcessMouse({15, 15}, mkDown, 0, mbLeft);
    EXPECT_EQ(left.events.size(), 2u);
}

TEST_F(GUITest, ButtonsClickOnPress)
{
    // A new button shows its class name and starts 64 wide; the press at 5,5 lands on it.
    TPzGUIButton& button = TPzGUIObject::Create<TPzGUIButton>(*root_);
    EXPECT_EQ(button.Caption(), "TPzGUIButton");
    EXPECT_EQ(button.Width(), 64);
    int clicks = 0;
    button.OnClick = [&](TPzGUIControl*) { ++clicks; };
    root_->ProcessMouse({5, 5}, mkDown, 0, mbLeft);
    EXPECT_EQ(clicks, 1);
    // A second press counts again, and the release adds nothing, for a total of 2.
    root_->ProcessMouse({5, 5}, mkDown, 0, mbLeft);
    root_->ProcessMouse({5, 5}, mkUp, 0, mbLeft);
    EXPECT_EQ(clicks, 2);
}

TEST_F(GUITest, WindowsDragWithTheLeftButtonAndCloseOnEscape)
{
    RecordingSink sink;
    TPzGUIForm& form = TPzGUIObject::Create<TPzGUIForm>(*root_);
    form.Application = &sink;
    // The default form is 300 wide, with its close button 27 pixels in from the right edge.
    EXPECT_EQ(form.Width(), 300);
    EXPECT_EQ(form.CloseButton()->Left(), 300 - 27);
    form.SetSize(120, 80);
    form.MoveTo(20, 20);

    // 60,60 falls inside the form at 20..140, 20..100 and away from the close button, so the left
    // press starts a drag.
    root_->ProcessMouse({60, 60}, mkDown, 0, mbLeft);
    EXPECT_TRUE(form.Dragging());
    // The pointer moves 10 to the right, so the form's Left goes from 20 to 30.
    root_->ProcessMouse({70, 60}, mkMove, 0, mbLeft);
    EXPECT_EQ(form.Left(), 30);
    root_->ProcessMouse({80, 60}, mkMove, 0, mbOther); // the other button does not drag
    EXPECT_EQ(form.Left(), 30);
    root_->ProcessMouse({80, 60}, mkUp, 0, mbLeft);
    EXPECT_FALSE(form.Dragging());

    // Key 27 on key-down reaches the form, which sends one application command to close the main
    // window through its Application sink.
    root_->ProcessKey(27, kkDown, 0);
    ASSERT_EQ(sink.commands.size(), 1u);
    EXPECT_EQ(sink.commands[0], std::make_tuple(kCommandApplication, kCloseMainWindow, 0));

    // The close button hides the window.
    root_->ProcessMouse({30 + form.CloseButton()->Left() + 2, 20 + 6}, mkDown, 0, mbLeft);
    EXPECT_FALSE(form.Visible());
}

TEST_F(GUITest, PaintingDrawsVisibleControlsAtTheirScreenPositions)
{
    TPzGUIShapeControl& box = TPzGUIObject::Create<TPzGUIShapeControl>(*root_);
    box.BackgroundColor = 0xFF0000FF; // opaque blue
    box.SetPosition({40, 30});
    box.SetSize(20, 10);
    TPzGUIShapeControl& hidden = TPzGUIObject::Create<TPzGUIShapeControl>(box);
    hidden.BackgroundColor = 0xFFFF0000;
    hidden.SetSize(5, 5);
    hidden.SetVisible(false);

    // Paints the whole tree: the box covers 40..60, 30..40, and its hidden child would cover
    // 40..45, 30..35.
    root_->RepaintAll();
    EXPECT_EQ(Surface().Pixel(45, 35), 0xFF0000FFu);
    EXPECT_EQ(Surface().Pixel(41, 31), 0xFF0000FFu); // the hidden child is not painted
    EXPECT_NE(Surface().Pixel(39, 29), 0xFF0000FFu);
    // Repainting leaves no update open on the engine.
    EXPECT_EQ(CurrentGraphicEngine()->UpdateDepth(), 0);

    // An image shows its picture cut at the control's size, or scaled into it.
    TPzGUIImage& image = TPzGUIObject::Create<TPzGUIImage>(*root_);
    image.SetPosition({100, 100});
    image.SetSize(4, 4);
    // The 8 x 8 picture is green, with a magenta quarter at 4..8, 4..8.
    image.Picture().SetSize(8, 8);
    image.Picture().Clear(0xFF00FF00);
    image.Picture().FillRect({4, 4, 8, 8}, 0xFFFF00FF);
    root_->RepaintAll();
    // Cut at 4 x 4, screen pixel 103,103 shows picture pixel 3,3, which is green.
    EXPECT_EQ(Surface().Pixel(103, 103), 0xFF00FF00u);
    image.SetFitPicture(true);
    // With fitting, the 8 x 8 picture is halved into 4 x 4, so 3,3 maps into the magenta quarter.
    // No RepaintAll call comes between.
    EXPECT_EQ(Surface().Pixel(103, 103), 0xFFFF00FFu);
}

TEST_F(GUITest, AnimatedImageAdvancesByFrameDelays)
{
    TPzGUIAnimatedImage& image = TPzGUIObject::Create<TPzGUIAnimatedImage>(*root_);
    skins::TPzBitmapCollection& frames = image.Frames();
    frames.SetSize(2, 2);
    for (int delay : {3, 2}) {
        skins::TPzCustomBitmapItem& frame = frames.Add();
        graphics::TBitmap32 picture(2, 2);
        // Each frame's colour carries its delay in the low byte, so pixels reveal which frame is
        // shown.
        picture.Clear(0xFF000000u | static_cast<uint32_t>(delay));
        frame.SetBitmap(picture);
        frame.Delay = delay;
    }
    std::vector<int> shown;
    for (int advance = 1; advance <= 7; ++advance) {
        image.AdvanceFrame();
        // Delays 3 and 2 yield three advances on frame 0, two on frame 1, then one with FrameTick
        // 0 (-1) before frame 0 returns. The cycle lasts six advances.
        shown.push_back(image.FrameTick() == 0 ? -1 : (image.CurrentFrame() == &frames.Items(0) ? 0 : 1));
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 1, 1, -1, 0}));
    // After the seventh advance, the composition holds frame 0, the delay-3 colour.
    EXPECT_EQ(image.Composition().Pixel(0, 0), 0xFF000003u);

    // The picture shows the composition in the corner on grey, and follows a new frame.
    image.SetSize(4, 4);
    // The 2 x 2 composition fills the top-left corner of the 4 x 4 picture; the rest is 7F grey.
    image.ComposePicture();
    EXPECT_EQ(image.Picture().Pixel(1, 1), 0xFF000003u);
    EXPECT_EQ(image.Picture().Pixel(3, 3), 0xFF7F7F7Fu);
    // Advances 8, 9 and 10 run through the cycle to frame 1, the delay-2 colour.
    for (int advance = 0; advance < 3; ++advance)
        image.AdvanceFrame();
    image.ComposePicture();
    EXPECT_EQ(image.Picture().Pixel(1, 1), 0xFF000002u);
}

namespace {

class FailingLayer : public TPzAppControlLayerItem {
public:
    // Setup raises, and the Ready check below shows the layer reports not ready while Create still
    // returns it.
    void Setup() override { throw std::runtime_error("no"); }
};

} // namespace

TEST_F(GUITest, LayerItemLifeCycle)
{
    TPzAppControlLayerItem& layer = TPzGUIObject::Create<TPzAppControlLayerItem>(*root_);
    // A plain layer is ready right after creation, with no input options set.
    EXPECT_TRUE(layer.Ready());
    EXPECT_EQ(layer.InputOptions, 0);
    rtl::TPzPersistent first, second;
    layer.RegisterObject(&first, "Board");
    layer.RegisterObject(&second, "BOARD");
    // Lookup ignores case, and of two names differing only in case, the first registration is
    // kept.
    EXPECT_EQ(layer.NamedObject("board"), &first);

    layer.NewGame();
    layer.PauseGame();
    // New, pause, then new again leaves the game running.
    layer.NewGame();
    EXPECT_EQ(layer.GameState(), gsRunning);
    layer.SetSize(30, 20);
    // Resizing the layer resizes its picture to match.
    EXPECT_EQ(layer.Picture().Width(), 30);

    EXPECT_FALSE(TPzGUIObject::Create<FailingLayer>(*root_).Ready());
}
