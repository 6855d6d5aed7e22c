// The run states, tick and command channel of the application framework, and how it feeds
// client-area input into the drawn tree.
#include "app/PzCustomGamesApplication.h"
#include "gui/PzGR32GraphicEngine.h"
#include "platform/PzMemorySurface.h"
#include "services/PzThreadTimer.h"

#include <gtest/gtest.h>

#include <QObject>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

using platform::TInputEvent;

// A games application with a workspace of its own that records the commands it handles.
class TestApplication : public app::TPzCustomGamesApplication {
public:
    // Calls CreateParts itself, so the workspace exists before it is sized and enabled. Its
    // 400×300 size matches the size the tests give their recording controls, so every event point
    // they fire falls on the control.
    TestApplication()
    {
        CreateParts();
        workspace_->SetSize(400, 300);
        workspace_->SetEnabled(true);
    }
    // Inside this destructor the virtual call reaches this class's FreeParts, so the workspace is
    // released along with the base parts.
    ~TestApplication() override { FreeParts(); }

    void CreateParts() override
    {
        // The base parts are made first and the workspace after, as a root object held by
        // workspace_. FreeParts releases them in that same order.
        TPzCustomGamesApplication::CreateParts();
        workspace_ = gui::TPzGUIObject::CreateRoot<gui::TPzGUIWorkspace>();
    }
    void FreeParts() override
    {
        TPzCustomGamesApplication::FreeParts();
        workspace_.reset();
    }
    // Every command is recorded with its arguments as they came in, before any change. With shiftX
    // set, a pointer move's x is raised by one through the reference, so the base handler and the
    // caller both see the altered value.
    void HandleCommand(uint32_t command, int32_t& p, int32_t& q) override
    {
        commands.emplace_back(command, p, q);
        if (command == gui::kCommandPointerMoved && shiftX)
            p += 1;
        TPzCustomGamesApplication::HandleCommand(command, p, q);
    }

    // Exposes the protected SetTickWanted. The tick timer runs only while the application is
    // running and this is set.
    void WantTick(bool wanted) { SetTickWanted(wanted); }

    // One entry per handled command: the command and its two arguments as received.
    std::vector<std::tuple<uint32_t, int32_t, int32_t>> commands;
    bool shiftX = false;
};

// A drawn control that records the mouse and key input routed to it.
class RecordingControl : public gui::TPzGUIControl {
public:
    // Keeps the point, kind and button of each routed event; the shift state is not recorded.
    void MouseEvent(graphics::TPoint point, uint8_t kind, uint8_t shift, uint8_t button) override
    {
        mouse.emplace_back(point.X, point.Y, kind, button);
    }
    void KeyEvent(uint16_t key, uint8_t kind, uint8_t shift) override { keys.emplace_back(key, kind); }
    std::vector<std::tuple<int, int, uint8_t, uint8_t>> mouse;
    std::vector<std::tuple<uint16_t, uint8_t>> keys;
};

// A surface that publishes the mouse events only.
class MouseOnlySurface : public platform::TPzMemorySurface {
public:
    // rfind at position 0 is a prefix test, so only handler names beginning with OnMouse are
    // published. Any other name yields null, and the application has nothing to hook for it.
    platform::TInputHandler* Handler(const std::string& name) override
    {
        return name.rfind("OnMouse", 0) == 0 ? TPzMemorySurface::Handler(name) : nullptr;
    }
};

TEST(ApplicationFramework, RunStateChangesSendOneCommandEachAndTheTickRunsOnlyWhileRunningAndWanted)
{
    TestApplication app;
    // Collects the first argument of each application command, which carries the new run state, in
    // the order the commands were sent.
    const auto stateCommands = [&] {
        std::vector<int32_t> states;
        for (const auto& [command, p, q] : app.commands)
            if (command == gui::kCommandApplication)
                states.push_back(p);
        return states;
    };
    QObject owner; // any object will do without a window
    app.SetOwnerWindow(&owner);

    // The first Run sends rsRunning but leaves the timer off while nothing wants the tick.
    app.Run();
    EXPECT_FALSE(app.TickTimer().Enabled()) << "nothing wants the tick yet";
    app.WantTick(true);
    EXPECT_TRUE(app.TickTimer().Enabled());
    // A second Run while already running sends no state command; the expected list holds one entry
    // per actual change.
    app.Run();
    app.Pause();
    EXPECT_FALSE(app.TickTimer().Enabled());
    // Pausing while paused adds nothing either. Resume then sends rsRunning and turns the timer
    // back on, because the tick is still wanted.
    app.Pause();
    app.Resume();
    EXPECT_TRUE(app.TickTimer().Enabled());
    app.WantTick(false);
    EXPECT_FALSE(app.TickTimer().Enabled());
    // The tick is wanted again before Stop, so the disabled timer afterwards comes from the
    // stopped state alone.
    app.WantTick(true);
    app.Stop();
    EXPECT_FALSE(app.TickTimer().Enabled());
    // Reset adds no state command: the list ends at rsStopped, and the frame counter is back at
    // zero.
    app.Reset();
    EXPECT_EQ(stateCommands(), (std::vector<int32_t>{app::rsRunning, app::rsPaused, app::rsRunning, app::rsStopped}));
    EXPECT_EQ(app.FrameCounter(), 0);
}

TEST(ApplicationFramework, MouseAndKeysReachTheWorkspaceAndThenTheControlsOwnHandlers)
{
    platform::TPzMemorySurface surface, other; // outlive the application that hooks them
    // Declared after the surfaces, so it is destroyed first while they still exist.
    TestApplication app;
    auto& control = gui::TPzGUIObject::Create<RecordingControl>(*app.Workspace());
    control.SetSize(400, 300);
    int ownDowns = 0;
    *surface.Handler("OnMouseDown") = [&](const TInputEvent&) { ++ownDowns; };
    // Hooking keeps the surface's own handler and calls it as well. That is why ownDowns counts
    // the down that is also routed to the control.
    app.SetClientArea(&surface);

    TInputEvent down;
    down.X = 10;
    down.Y = 20;
    // A right-button press reaches the control as mbOther.
    down.Button = platform::TMouseButton::Right;
    surface.Fire("OnMouseDown", down);
    TInputEvent move;
    move.X = 12;
    move.Y = 22;
    // Held carries the buttons down during the move; the control sees the left one as mbLeft.
    move.Held = platform::hbLeft;
    surface.Fire("OnMouseMove", move);
    TInputEvent key;
    key.Key = 65;
    surface.Fire("OnKeyDown", key);

    EXPECT_EQ(ownDowns, 1);
    // At least the down and the move must arrive. Only the first and last entries are compared, so
    // any other routed event in between does not matter.
    ASSERT_GE(control.mouse.size(), 2u);
    EXPECT_EQ(control.mouse.front(), std::make_tuple(10, 20, uint8_t(gui::mkDown), uint8_t(gui::mbOther)));
    EXPECT_EQ(control.mouse.back(), std::make_tuple(12, 22, uint8_t(gui::mkMove), uint8_t(gui::mbLeft)));
    EXPECT_EQ(control.keys, (std::vector<std::tuple<uint16_t, uint8_t>>{{65, gui::kkDown}}));
    // The move was announced on the command channel first.
    EXPECT_NE(std::find(app.commands.begin(), app.commands.end(), std::make_tuple(gui::kCommandPointerMoved, 12, 22)),
              app.commands.end());

    // Replacing the client area gives the former one its own handlers back.
    const size_t routed = control.mouse.size();
    // After the switch, a down on the former surface raises ownDowns to 2 but adds nothing to the
    // control's list.
    app.SetClientArea(&other);
    surface.Fire("OnMouseDown", down);
    EXPECT_EQ(ownDowns, 2);
    EXPECT_EQ(control.mouse.size(), routed);
}

TEST(ApplicationFramework, OnlyThePublishedEventsOfAClientAreaAreHooked)
{
    MouseOnlySurface surface;
    TestApplication app;
    auto& control = gui::TPzGUIObject::Create<RecordingControl>(*app.Workspace());
    control.SetSize(400, 300);
    // This surface publishes only its OnMouse handlers. The key down and key press fired below
    // therefore have nothing hooked and never reach the control, while the mouse down arrives
    // exactly once.
    app.SetClientArea(&surface);

    TInputEvent key;
    key.Key = 65;
    key.Char = U'a';
    surface.Fire("OnKeyDown", key);
    surface.Fire("OnKeyPress", key);
    TInputEvent down;
    down.X = 5;
    down.Y = 5;
    surface.Fire("OnMouseDown", down);

    EXPECT_TRUE(control.keys.empty());
    EXPECT_EQ(control.mouse.size(), 1u);
}

TEST(ApplicationFramework, AMoveWhoseXTheCommandHandlerChangedIsNotPassedOn)
{
    platform::TPzMemorySurface surface;
    TestApplication app;
    auto& control = gui::TPzGUIObject::Create<RecordingControl>(*app.Workspace());
    control.SetSize(400, 300);
    app.SetClientArea(&surface);
    // With shiftX, HandleCommand announces the move with x 31 instead of 30. The empty mouse list
    // shows that such a move is dropped rather than routed.
    app.shiftX = true;

    TInputEvent move;
    move.X = 30;
    move.Y = 40;
    surface.Fire("OnMouseMove", move);
    EXPECT_TRUE(control.mouse.empty());
}

TEST(ApplicationFramework, TheMessageBoxKeepsItsFirstTextAndRunsItsAction)
{
    gui::CurrentGraphicEngineScope engine;
    engine.Engine().CreateSurface(nullptr);
    engine.Engine().SetSize(400, 300);
    TestApplication app;
    app.SetClientArea(engine.Engine().PaintBox());
    int okCalls = 0;
    app.ShowMessageBox("Question", "First text", [&](int) { ++okCalls; });
    gui::TPzGUIForm* box = app.MessageBox();
    ASSERT_NE(box, nullptr);
    // The expected place centres a 250×125 box in the 400×300 area: left (400 - 250) / 2 = 75, top
    // (300 - 125) / 2 = 87.
    EXPECT_EQ(box->Left(), (400 - 250) / 2);
    EXPECT_EQ(box->Top(), (300 - 125) / 2);
    // Cancel hides the box without calling its action.
    app.MessageCancel();
    EXPECT_FALSE(box->Visible());

    // A box already made is shown again as it was: the same form, with its first caption and first
    // text.
    app.ShowMessageBox("Other", "Second text", [&](int) { okCalls += 100; });
    EXPECT_EQ(app.MessageBox(), box);
    EXPECT_TRUE(box->Visible());
    EXPECT_EQ(box->Caption(), "Question");
    bool firstTextShown = false;
    // Each label found overwrites the flag, so the last label in child order decides it.
    for (int i = 0; i < box->ChildCount(); ++i)
        if (auto* label = dynamic_cast<gui::TPzGUILabel*>(box->GetChild(i)))
            firstTextShown = label->Caption() == "First text";
    EXPECT_TRUE(firstTextShown);
    // okCalls ends at 1, not 101: only the first action runs, once, and the box hides.
    app.MessageOK(0);
    EXPECT_EQ(okCalls, 1);
    EXPECT_FALSE(box->Visible());
}

TEST(ApplicationFramework, TheMessageBoxWidensForALongTextAndKeepsItsButtonsCentred)
{
    gui::CurrentGraphicEngineScope engine;
    engine.Engine().CreateSurface(nullptr);
    engine.Engine().SetSize(800, 300);
    const std::string shortText = "Quit ?";
    const std::string longText = "Quit Vellacort Jigsaw - Nature and leave the picture you are working on ?";
    // Guards the premise: without it the long text could fit the default width, and both passes
    // would check the same case.
    ASSERT_GT(engine.Engine().TextWidth(longText) + 40, 250);
    for (const std::string& text : {shortText, longText}) {
        SCOPED_TRACE(text);
        // A new application each pass, so the long text never lands in a box the short one already
        // made.
        TestApplication app;
        app.SetClientArea(engine.Engine().PaintBox());
        app.ShowMessageBox("Confirm", text, nullptr);
        gui::TPzGUIForm* box = app.MessageBox();
        ASSERT_NE(box, nullptr);
        // The box is as wide as the text plus 40, but never under 250, and is centred in the
        // 800-wide area; a width of 410 gives left (800 - 410) / 2 = 195.
        const int width = std::max(250, engine.Engine().TextWidth(text) + 40);
        EXPECT_EQ(box->Width(), width);
        EXPECT_EQ(box->Left(), (800 - width) / 2);
        std::vector<int> buttonLefts;
        for (int i = 0; i < box->ChildCount(); ++i) {
            gui::TPzGUIObject* child = box->GetChild(i);
            if (auto* label = dynamic_cast<gui::TPzGUILabel*>(child)) {
                // Each label must lie within the box's width.
                EXPECT_GE(label->Left(), 0);
                EXPECT_LE(label->Left() + label->Width(), width);
            } else if (auto* button = dynamic_cast<gui::TPzGUIButton*>(child); button && !button->Caption().empty()) {
                buttonLefts.push_back(button->Left());
            }
        }
        // Only captioned buttons are counted, so any button without a caption is left out and
        // exactly two remain.
        ASSERT_EQ(buttonLefts.size(), 2u);
        // The pair spans 50..200 of a 250-wide box, centred in the wider one alike.
        const int shift = (width - 250) / 2;
        // For a 410-wide box the shift is (410 - 250) / 2 = 80, which puts the buttons at 130 and
        // 210.
        EXPECT_EQ(std::min(buttonLefts[0], buttonLefts[1]), 50 + shift);
        EXPECT_EQ(std::max(buttonLefts[0], buttonLefts[1]), 130 + shift);
    }
}

// The box comes on screen when it is shown and goes when it closes, whatever else repaints.
TEST(ApplicationFramework, TheMessageBoxIsDrawnWhenShownAndWipedWhenClosed)
{
    gui::CurrentGraphicEngineScope engine;
    engine.Engine().CreateSurface(nullptr);
    engine.Engine().SetSize(400, 300);
    TestApplication app;
    app.SetClientArea(engine.Engine().PaintBox());
    auto& table = gui::TPzGUIObject::Create<gui::TPzGUIShapeControl>(*app.Workspace());
    table.BackgroundColor = 0xFF20A040;
    table.SetSize(400, 300);
    // The table is painted before sampling, so the centre pixel holds its colour and the strip
    // starts with no ink.
    app.Workspace()->RepaintAll();
    const graphics::TBitmap32& buffer = engine.Engine().PaintBox()->Buffer();
    const graphics::TColor32 green = buffer.Pixel(200, 150);
    // How many pixels of the text's line differ from the table.
    const auto inked = [&] {
        int count = 0;
        // The strip covers 16 rows starting 40 below the box top (y 127 to 142) and x 100 to 299,
        // inside the box's span of 75 to 325.
        for (int y = (300 - 125) / 2 + 40; y < (300 - 125) / 2 + 56; ++y)
            for (int x = 100; x < 300; ++x)
                count += buffer.Pixel(x, y) != green;
        return count;
    };
    ASSERT_EQ(inked(), 0);
    app.ShowMessageBox("Confirm", "MMMMMMMM", nullptr);
    EXPECT_GT(inked(), 0);
    // After cancel the strip matches the table again, so the area under the box was repainted.
    app.MessageCancel();
    EXPECT_EQ(inked(), 0);
    // Showing the reused box a second time draws it again.
    app.ShowMessageBox("Confirm", "MMMMMMMM", nullptr);
    EXPECT_GT(inked(), 0);
}

} // namespace

namespace {

// Escape and the box's close button answer the question as Cancel: the box goes, the game hears
// it closed, its OK action stays uncalled and the main window is not asked to close.
TEST(ApplicationFramework, EscapeAndTheCloseButtonCancelTheMessageBox)
{
    // Both ways of closing run on a fresh engine and a fresh application each.
    for (const bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "Escape" : "close button");
        gui::CurrentGraphicEngineScope engine;
        engine.Engine().CreateSurface(nullptr);
        engine.Engine().SetSize(400, 300);
        TestApplication app;
        app.SetClientArea(engine.Engine().PaintBox());
        std::vector<bool> shown;
        // Receives true when the box appears and false when it goes.
        app.OnMessageBoxShown = [&](bool now) { shown.push_back(now); };
        bool confirmed = false;
        app.ShowMessageBox("Confirm", "Quit?", [&](int) { confirmed = true; });
        gui::TPzGUIForm* box = app.MessageBox();
        ASSERT_NE(box, nullptr);
        // Cleared after showing, so only the commands sent by the closing are checked.
        app.commands.clear();
        // Key 27 is the Escape path; the other path presses inside the close button at (2, 2).
        if (byEscape)
            box->KeyEvent(27, gui::kkDown, 0);
        else
            box->CloseButton()->MouseEvent({2, 2}, gui::mkDown, 0, 0);
        EXPECT_FALSE(box->Visible());
        EXPECT_FALSE(confirmed);
        EXPECT_EQ(shown, (std::vector<bool>{true, false}));
        // No command may ask the main window to close.
        for (const auto& [command, p, q] : app.commands)
            EXPECT_FALSE(command == gui::kCommandApplication && p == gui::kCloseMainWindow);
    }
}

} // namespace
