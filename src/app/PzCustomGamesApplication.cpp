/*
 * Takes over a platform surface's input handlers and routes each input event into the drawn
 * workspace tree, then on to the handler the surface had before. Commands from the drawn controls
 * arrive through HandleCommand, where the application command picks, by p, among sound, cursor and
 * window actions. The run-state overrides call the base first, and the sound table follows: Stop
 * stops every sound, Resume resumes them, and Reset clears the table and turns sound back on.
 * CreateParts must run before anything that reaches soundEvents_, because SetOwnerWindow, the
 * sound calls and Prepare use it without a check. One drawn message box is made on first use and
 * reused until Reset.
 */
#include "app/PzCustomGamesApplication.h"

#include "gui/PzAppControlLayer.h"
#include "gui/PzGraphicEngine.h"
#include "sound/PzSoundEngine.h"

#include <QVariant>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace app {

namespace {

// Base size of the drawn message box. ShowMessageBox widens it for a long text; the height stays
// fixed.
constexpr int kMessageWidth = 250;
constexpr int kMessageHeight = 125;
constexpr int kMessageMargin = 20; // between a long text and the box's sides

// The right button and any other button map to mbOther, which is also what ForwardMouseMove passes
// for a held right button.
uint8_t ButtonOf(platform::TMouseButton button)
{
    switch (button) {
    case platform::TMouseButton::Left: return gui::mbLeft;
    case platform::TMouseButton::Middle: return gui::mbMiddle;
    default: return gui::mbOther;
    }
}

// The platform's cursor numbers (0 default, negative numbers the standard shapes).
Qt::CursorShape CursorShapeOf(int cursor)
{
    // Any number without a case here, 0 included, gives the arrow. -13 and -18 share one shape.
    switch (cursor) {
    case -1: return Qt::BlankCursor;
    case -3: return Qt::CrossCursor;
    case -4: return Qt::IBeamCursor;
    case -6: return Qt::SizeBDiagCursor;
    case -7: return Qt::SizeVerCursor;
    case -8: return Qt::SizeFDiagCursor;
    case -9: return Qt::SizeHorCursor;
    case -10: return Qt::UpArrowCursor;
    case -11: return Qt::WaitCursor;
    case -12: return Qt::DragMoveCursor;
    case -13:
    case -18: return Qt::ForbiddenCursor;
    case -19: return Qt::BusyCursor;
    case -20: return Qt::WhatsThisCursor;
    case -21: return Qt::PointingHandCursor;
    case -22: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

} // namespace

// Names looked up with Handler(). Entry e belongs to THookedEvent e, so this order must follow the
// enum's.
const std::array<const char*, TPzCustomGamesApplication::heCount> TPzCustomGamesApplication::kHookedEvents = {
    "OnMouseDown",  "OnMouseUp",    "OnMouseMove", "OnKeyPress", "OnKeyDown",
    "OnMouseEnter", "OnMouseLeave", "OnMouseWheel", "OnKeyUp",   "OnResize"};

TPzCustomGamesApplication::TPzCustomGamesApplication() = default;

TPzCustomGamesApplication::~TPzCustomGamesApplication()
{
    // The hooked lambdas capture this. The surface gets its own handlers back before this object
    // is gone.
    Unhook();
}

void TPzCustomGamesApplication::SetClientArea(platform::TPzSurface* area)
{
    // Setting the same surface again does nothing. Otherwise the saved handlers would be
    // overwritten with this object's own forwarding lambdas.
    if (area == clientArea_)
        return;
    // The former control gets its own handlers back.
    Unhook();
    clientArea_ = area;
    if (area) {
        for (int e = 0; e < heCount; ++e) {
            // A surface need not publish every event. A null slot stays unhooked, and Unhook
            // leaves it alone.
            platform::TInputHandler* slot = area->Handler(kHookedEvents[e]);
            if (!slot)
                continue;
            // The surface's own handler is kept so that Forward can call it after the drawn tree
            // and Unhook can restore it.
            savedHandlers_[e] = *slot;
            hooked_[e] = true;
            const auto event = static_cast<THookedEvent>(e);
            *slot = [this, event](const platform::TInputEvent& input) { Forward(event, input); };
        }
    }
    // The surface travels as an integer property, 0 when the area is cleared.
    PropertyChanged("ClientArea", QVariant::fromValue(reinterpret_cast<qintptr>(area)));
}

void TPzCustomGamesApplication::Unhook()
{
    // Does nothing without a client area. Only slots marked in hooked_ are restored; a slot the
    // surface no longer publishes just loses its saved handler.
    if (!clientArea_)
        return;
    for (int e = 0; e < heCount; ++e) {
        if (!hooked_[e])
            continue;
        if (platform::TInputHandler* slot = clientArea_->Handler(kHookedEvents[e]))
            *slot = std::move(savedHandlers_[e]);
        // Makes the moved-from function definitely empty, so Forward finds no own handler for this
        // event afterwards.
        savedHandlers_[e] = nullptr;
        hooked_[e] = false;
    }
}

void TPzCustomGamesApplication::Forward(THookedEvent event, const platform::TInputEvent& input)
{
    switch (event) {
    case heMouseDown:
    case heMouseUp: ForwardMouseButton(event, input); break;
    case heMouseMove: ForwardMouseMove(input); break;
    case heKeyPress: ForwardKeyPress(input); break;
    case heKeyDown:
        if (workspace_)
            workspace_->ProcessKey(input.Key, gui::kkDown, input.Shift);
        break;
    // Enter and leave carry no position, so the tree gets (-1,-1), no shift state and no button.
    case heMouseEnter:
    case heMouseLeave:
        if (workspace_)
            workspace_->ProcessMouse({-1, -1}, event == heMouseEnter ? gui::mkEnter : gui::mkLeave, 0, gui::mbNone);
        break;
    // Each wheel notch is a separate wheel call in the tree. Wheel 3 gives three mkWheelUp calls,
    // -2 gives two mkWheelDown calls, and 0 gives none.
    case heMouseWheel:
        for (int n = 0; workspace_ && n < std::abs(input.Wheel); ++n)
            workspace_->ProcessMouse({input.X, input.Y}, input.Wheel > 0 ? gui::mkWheelUp : gui::mkWheelDown, input.Shift,
                                     gui::mbNone);
        break;
    case heKeyUp:
        if (workspace_)
            workspace_->ProcessKey(input.Key, gui::kkUp, input.Shift);
        break;
    // For a resize the event's X and Y carry the new width and height.
    case heResize: ClientResized(input.X, input.Y); break;
    // heCount is never hooked; this case only keeps the switch complete.
    case heCount: break;
    }
    // The control's own handler runs last, with what this one received. It is copied first:
    // a handler may replace the client area.
    if (const platform::TInputHandler own = savedHandlers_[event])
        own(input);
}

void TPzCustomGamesApplication::ForwardMouseButton(THookedEvent event, const platform::TInputEvent& input)
{
    if (workspace_)
        workspace_->ProcessMouse({input.X, input.Y}, event == heMouseDown ? gui::mkDown : gui::mkUp, input.Shift,
                                 ButtonOf(input.Button));
}

void TPzCustomGamesApplication::ForwardMouseMove(const platform::TInputEvent& input)
{
    // The move is first offered as a command with x and y by reference. A handler that changes x
    // claims the move, and the tree then gets no mkMove. Otherwise the tree gets the original
    // position.
    int32_t x = input.X, y = input.Y;
    HandleCommand(gui::kCommandPointerMoved, x, y);
    if (x != input.X || !workspace_)
        return;
    // When several buttons are held, left wins, then right (passed as mbOther), then middle.
    uint8_t button = gui::mbNone;
    if (input.Held & platform::hbLeft)
        button = gui::mbLeft;
    else if (input.Held & platform::hbRight)
        button = gui::mbOther;
    else if (input.Held & platform::hbMiddle)
        button = gui::mbMiddle;
    workspace_->ProcessMouse({input.X, input.Y}, gui::mkMove, input.Shift, button);
}

void TPzCustomGamesApplication::ForwardKeyPress(const platform::TInputEvent& input)
{
    // The character is cut to 16 bits. It goes to the control items first and then to the tree,
    // both without shift state. Only the control items' answer decides whether the surface is
    // repainted.
    const auto key = static_cast<uint16_t>(input.Char);
    const bool repaint = controlItems_.KeyPress(key, 0);
    if (workspace_)
        workspace_->ProcessKey(key, gui::kkChar, 0);
    if (repaint && clientArea_)
        clientArea_->Invalidate();
}

void TPzCustomGamesApplication::SetOwnerWindow(QObject* window)
{
    // soundEvents_ exists only after CreateParts.
    soundEvents_->SetOwnerControl(window);
}

void TPzCustomGamesApplication::SetSoundOn(bool on)
{
    soundOn_ = on;
    soundEvents_->SetEnabled(on);
    // Turning sound off only disables the table. Turning it on restarts the music event
    // continuously when its item is found and is not already looping. musicEvent_ -1 means no
    // music.
    if (!on || musicEvent_ < 0)
        return;
    const sound::TPzSoundEventItem* music = soundEvents_->FindEvent(musicEvent_);
    if (music && !music->Looping())
        PlaySound(musicEvent_, -1);
}

void TPzCustomGamesApplication::PlaySound(int event, int repeat)
{
    soundEvents_->Play(event, repeat);
}

void TPzCustomGamesApplication::AddSound(uint16_t event, rtl::TStream& stream, package::TPzSoundFormat format)
{
    soundEvents_->AddEvent(event, stream, format);
}

void TPzCustomGamesApplication::StopAllSounds()
{
    soundEvents_->StopAll();
}

void TPzCustomGamesApplication::ClearSounds()
{
    soundEvents_->Clear();
}

void TPzCustomGamesApplication::CreateParts()
{
    // The concrete class's constructor calls this, so the sound table does not exist before then.
    soundEvents_ = std::make_unique<sound::TPzSoundEventCollection>();
}

void TPzCustomGamesApplication::FreeParts()
{
    // The table is cleared but kept. The null check lets FreeParts run even when CreateParts never
    // did.
    if (soundEvents_)
        soundEvents_->Clear();
}

void TPzCustomGamesApplication::SetCursor(int cursor)
{
    // Without a host the cursor request is dropped.
    if (host_)
        host_->SetPlayAreaCursor(CursorShapeOf(cursor));
}

void TPzCustomGamesApplication::HandleCommand(uint32_t command, int32_t& p, int32_t& q)
{
    // The base runs first and zeroes the error code. Then only the application command is acted
    // on: p chooses the action and q carries its argument, a cursor number or a sound event.
    // SetRunState also sends this command, with the new run state in p.
    TPzCustomApplicationClient::HandleCommand(command, p, q);
    if (command != gui::kCommandApplication)
        return;
    switch (p) {
    case gui::kStopAllSounds: StopAllSounds(); break;
    // Plays the number of the Music event, not musicEvent_.
    case gui::kPlayMusic: PlaySound(gui::SoundNumber(gui::TSoundEvent::Music), -1); break;
    case gui::kPauseSounds: soundEvents_->PauseOrStopAll(); break;
    case gui::kSetCursor: SetCursor(q); break;
    case gui::kCloseMainWindow:
        if (host_)
            host_->CloseMainWindow();
        break;
    case gui::kPlaySoundLooped: PlaySound(q, -1); break;
    case gui::kPlaySoundOnce: PlaySound(q, 1); break;
    default: break;
    }
}

void TPzCustomGamesApplication::Prepare()
{
    TPzCustomApplicationClient::Prepare();
    // Each later step draws on the client area. The control items start first. Then every direct
    // child of the workspace that is a control gets this application, and every application layer
    // among them is activated. Deeper descendants are not visited. Sounds are prepared last.
    if (!clientArea_)
        throw std::logic_error("ClientArea not defined");
    controlItems_.StartAll();
    if (workspace_) {
        for (int i = 0; i < workspace_->ChildCount(); ++i) {
            gui::TPzGUIObject* child = workspace_->GetChild(i);
            if (auto* control = dynamic_cast<gui::TPzGUIControl*>(child))
                control->Application = this;
            if (auto* layer = dynamic_cast<gui::TPzAppControlLayerItem*>(child))
                layer->Activate();
        }
    }
    soundEvents_->PrepareAll();
}

void TPzCustomGamesApplication::Run()
{
    // The base stores the new state, updates the tick timer and announces it. Then the play area
    // gets focus, and each application layer among the workspace's direct children starts a new
    // game.
    TPzCustomApplicationClient::Run();
    if (host_)
        host_->FocusPlayArea();
    if (!workspace_)
        return;
    for (int i = 0; i < workspace_->ChildCount(); ++i)
        if (auto* layer = dynamic_cast<gui::TPzAppControlLayerItem*>(workspace_->GetChild(i)))
            layer->NewGame();
}

void TPzCustomGamesApplication::Resume()
{
    TPzCustomApplicationClient::Resume();
    // Sounds resume only after the run state has been announced as running.
    soundEvents_->ResumeAll();
}

void TPzCustomGamesApplication::Stop()
{
    TPzCustomApplicationClient::Stop();
    StopAllSounds();
}

void TPzCustomGamesApplication::Reset()
{
    // The base Reset calls the virtual Stop, so the most derived Stop runs and stops the sounds.
    // The lines below restore the sound defaults: an empty table, sound on and no music event.
    TPzCustomApplicationClient::Reset();
    ClearSounds();
    soundOn_ = true;
    soundEvents_->SetEnabled(true);
    musicEvent_ = -1;
    CloseMessageBox(); // the workspace frees it
    // Dropping the box pointer and the action makes the next ShowMessageBox build a new box with
    // the new caption, text and action.
    messageBox_ = nullptr;
    messageOKAction_ = nullptr;
}

void TPzCustomGamesApplication::ProgressStart(const std::string& text)
{
    // Each progress call does nothing without OnProgress. Start reports 0 percent and End reports
    // 100.
    if (OnProgress)
        OnProgress(this, pkStart, text, 0);
}

void TPzCustomGamesApplication::ProgressStep(const std::string& text, int percent)
{
    if (OnProgress)
        OnProgress(this, pkStep, text, percent);
}

void TPzCustomGamesApplication::ProgressEnd(const std::string& text)
{
    if (OnProgress)
        OnProgress(this, pkEnd, text, 100);
}

void TPzCustomGamesApplication::MessageOK(int argument)
{
    // The box closes before the action runs. The action is copied first, so an action that resets
    // or shows the box again cannot destroy the function while it runs.
    CloseMessageBox();
    if (const TMessageAction action = messageOKAction_)
        action(argument);
}

void TPzCustomGamesApplication::MessageCancel()
{
    CloseMessageBox();
}

void TPzCustomGamesApplication::CloseMessageBox()
{
    // With no box, or a hidden one, nothing happens. So OnMessageBoxShown(false) is sent once per
    // showing.
    if (!messageBox_ || !messageBox_->Visible())
        return;
    messageBox_->Close();
    messageBox_->Invalidate(); // showing and hiding a drawn control does not repaint
    if (OnMessageBoxShown)
        OnMessageBoxShown(false);
}

void TPzCustomGamesApplication::ClientResized(int width, int height)
{
    // A size of zero or less is ignored. The current graphics engine, if any, takes the new size.
    if (width <= 0 || height <= 0)
        return;
    if (gui::TPzCustomGraphicEngine* engine = gui::CurrentGraphicEngine())
        engine->SetSize(width, height);
}

void TPzCustomGamesApplication::ShowMessageBox(const std::string& caption, const std::string& text,
                                               TMessageAction okAction)
{
    // An existing box is only brought back. Its caption, text and OK action stay, and these
    // arguments are ignored. OnMessageBoxShown(true) fires only if the box was hidden.
    if (messageBox_) {
        const bool wasShown = messageBox_->Visible();
        messageBox_->BringToFront();
        messageBox_->Show();
        messageBox_->Invalidate();
        if (!wasShown && OnMessageBoxShown)
            OnMessageBoxShown(true);
        return;
    }
    // Without a workspace there is nothing to hold the box, and no box is shown.
    if (!workspace_)
        return;
    gui::TPzGUIForm& box = gui::TPzGUIObject::Create<gui::TPzGUIForm>(*workspace_);
    box.Application = this;
    box.SetCaption(caption);
    box.OnDismiss = [this] { MessageCancel(); };
    gui::TPzCustomGraphicEngine* engine = gui::CurrentGraphicEngine();
    // Without a graphics engine the text width counts as 0, and the box keeps its base width.
    const int textWidth = engine ? engine->TextWidth(text) : 0;
    // A text longer than the box widens it, so the question is never cut off; the buttons
    // stay a centred pair.
    const int width = std::max(kMessageWidth, textWidth + 2 * kMessageMargin);
    // For a text 300 wide: width = max(250, 300+40) = 340 and shift = 45. The buttons at 50 and
    // 130 move to 95 and 175, and the pair stays centred in the wider box.
    const int shift = (width - kMessageWidth) / 2;
    // The box is centred in the client area, or in the workspace when there is no client area.
    const int clientWidth = clientArea_ ? clientArea_->ClientWidth() : workspace_->Width();
    const int clientHeight = clientArea_ ? clientArea_->ClientHeight() : workspace_->Height();
    box.MoveTo((clientWidth - width) / 2, (clientHeight - kMessageHeight) / 2);

    auto& label = gui::TPzGUIObject::Create<gui::TPzGUILabel>(box);
    label.SetCaption(text);
    // The label takes the measured text width at a fixed height of 16 and is centred horizontally
    // at y 40.
    label.SetSize(textWidth, 16);
    label.MoveTo((width - textWidth) / 2, 40);

    const auto addButton = [&](const char* caption, int left, std::function<void()> click) {
        // The button keeps its own "@button" frame: the skin's "button" item is a frame too,
        // and one part of it stretched over the button is only its corner.
        auto& button = gui::TPzGUIObject::Create<gui::TPzGUIButton>(box);
        button.SetCaption(caption);
        button.SetSize(70, 24);
        button.MoveTo(shift + left, 70);
        // The click action is moved into the button's handler, which drops the control argument.
        button.OnClick = [click = std::move(click)](gui::TPzGUIControl*) { click(); };
    };
    addButton("OK", 50, [this] { MessageOK(0); });
    addButton("Cancel", 130, [this] { MessageCancel(); });

    // The box takes its final size once its children have been placed.
    box.SetSize(width, kMessageHeight);
    // Storing the box here is what makes later calls reuse it instead of building another.
    messageBox_ = &box;
    messageOKAction_ = std::move(okAction);
    box.BringToFront();
    box.Show();
    box.Invalidate();
    if (OnMessageBoxShown)
        OnMessageBoxShown(true);
}

} // namespace app
