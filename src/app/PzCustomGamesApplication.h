#pragma once

#include "app/ApplicationHost.h"
#include "app/PzCustomApplicationClient.h"
#include "gui/PzAppControlItems.h"
#include "gui/PzGUIControls.h"
#include "gui/PzGUIObject.h"
#include "package/SoundIdFormatAssoc.h"
#include "platform/PzSurface.h"

#include <QObject>

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace rtl {
class TStream;
}

namespace sound {
class TPzSoundEventCollection;
}

namespace app {

enum TProgressKind : uint8_t { pkStart = 0, pkStep = 1, pkEnd = 2 };

// What every game of the family needs around its run state: a client area whose input is
// fed into the drawn tree, application control items, the sound table, progress reports and
// a drawn two-button message box.
class TPzCustomGamesApplication : public TPzCustomApplicationClient {
public:
    using TProgressEvent =
        std::function<void(TPzCustomGamesApplication* sender, TProgressKind kind, const std::string& text, int percent)>;
    using TMessageAction = std::function<void(int argument)>;

    TPzCustomGamesApplication();
    ~TPzCustomGamesApplication() override;

    platform::TPzSurface* ClientArea() const { return clientArea_; }
    // Hooks the surface's input handlers (those it publishes) and announces "ClientArea".
    void SetClientArea(platform::TPzSurface* area);

    gui::TPzAppControlItems& ControlItems() { return controlItems_; }
    sound::TPzSoundEventCollection& SoundEvents() { return *soundEvents_; }
    gui::TPzGUIWorkspace* Workspace() const { return workspace_.get(); }
    gui::TPzGUIForm* MessageBox() const { return messageBox_; }

    // The window that owns the sound table's players.
    void SetOwnerWindow(QObject* window);
    // The window the application plays in (not owned), or none.
    void SetHost(TApplicationHost* host) { host_ = host; }
    bool SoundOn() const { return soundOn_; }
    void SetSoundOn(bool on);
    int16_t MusicEvent() const { return musicEvent_; }
    void SetMusicEvent(int16_t event) { musicEvent_ = event; }

    // repeat -1 plays continuously, 1 once.
    void PlaySound(int event, int repeat);
    // Adds a sound unless the table has one of that number.
    void AddSound(uint16_t event, rtl::TStream& stream, package::TPzSoundFormat format);
    void StopAllSounds();
    void ClearSounds();

    TProgressEvent OnProgress;
    // The drawn message box came up (true) or went (false).
    std::function<void(bool shown)> OnMessageBoxShown;

    // Overrides.
    void CreateParts() override;
    void FreeParts() override;
    void HandleCommand(uint32_t command, int32_t& p, int32_t& q) override;
    void Prepare() override;
    void Run() override;
    void Resume() override;
    void Stop() override;
    void Reset() override;

    // New virtual operations, in slot order.
    virtual void ProgressStart(const std::string& text);
    virtual void ProgressStep(const std::string& text, int percent);
    virtual void ProgressEnd(const std::string& text);
    virtual void MessageOK(int argument);
    virtual void MessageCancel();
    // Shows the drawn message box; once made, it keeps the caption, text and action of its
    // first use until the next reset.
    virtual void ShowMessageBox(const std::string& caption, const std::string& text, TMessageAction okAction);
    // The client area's control took a new size: the back buffer and the drawn tree follow.
    virtual void ClientResized(int width, int height);

protected:
    // The subclass makes the root of the drawn tree in its CreateParts and frees it in
    // FreeParts.
    gui::TPzGUIPtr<gui::TPzGUIWorkspace> workspace_;

private:
    // The events a client area may publish, in the order they are hooked.
    enum THookedEvent {
        heMouseDown,
        heMouseUp,
        heMouseMove,
        heKeyPress,
        heKeyDown,
        heMouseEnter,
        heMouseLeave,
        heMouseWheel,
        heKeyUp,
        heResize,
        heCount
    };
    static const std::array<const char*, heCount> kHookedEvents;

    void Unhook();
    void Forward(THookedEvent event, const platform::TInputEvent& input);
    void ForwardMouseButton(THookedEvent event, const platform::TInputEvent& input);
    void ForwardMouseMove(const platform::TInputEvent& input);
    void ForwardKeyPress(const platform::TInputEvent& input);
    void SetCursor(int cursor);
    void CloseMessageBox();

    platform::TPzSurface* clientArea_ = nullptr; // not owned
    std::array<platform::TInputHandler, heCount> savedHandlers_;
    std::array<bool, heCount> hooked_{};
    gui::TPzAppControlItems controlItems_;
    std::unique_ptr<sound::TPzSoundEventCollection> soundEvents_;
    TApplicationHost* host_ = nullptr;
    bool soundOn_ = true;
    int16_t musicEvent_ = -1;
    gui::TPzGUIForm* messageBox_ = nullptr; // a child of the workspace
    TMessageAction messageOKAction_;
};

} // namespace app
