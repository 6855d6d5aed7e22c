#pragma once

#include "gui/PzCommandSink.h"
#include "rtl/PzComponent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace package {
class TJigsawProject2;
}

namespace services {
class TPzThreadTimer;
}

namespace app {

enum TRunState : uint8_t { rsStopped = 0, rsRunning = 1, rsPaused = 2 };

// A component with a run state, a 10 ms tick, a command channel and a fatal-error path. The
// tick runs while running and only while the game wants it (SetTickWanted): a game that
// nothing animates sleeps between its events. The concrete class calls CreateParts from its constructor
// and FreeParts from its destructor: a base constructor cannot reach the overrides.
class TPzCustomApplicationClient : public rtl::TPzComponent, public gui::TPzCommandSink {
public:
    using TFatalErrorEvent = std::function<void(const std::string& message)>;

    TPzCustomApplicationClient();
    ~TPzCustomApplicationClient() override;

    package::TJigsawProject2* Project() const { return project_; }
    TRunState RunState() const { return runState_; }
    int32_t FrameCounter() const { return frameCounter_; }
    uint32_t ErrorCode() const { return errorCode_; }
    void SetErrorCode(uint32_t code) { errorCode_ = code; }
    services::TPzThreadTimer& TickTimer() { return *tickTimer_; }

    // Shows the message of a fatal error; the program ends right after it returns.
    TFatalErrorEvent OnFatalError;

    // Virtual operations, in slot order.
    virtual void BindProject(package::TJigsawProject2* project);
    virtual void CreateParts() = 0;
    virtual void FreeParts() = 0;
    virtual void Tick();
    [[noreturn]] virtual void FatalError(uint32_t code, const std::string& text1, const std::string& text2);
    virtual void HandleCommand(uint32_t command, int32_t& p, int32_t& q);
    virtual void Prepare();
    virtual void Run();
    virtual void Pause();
    virtual void Resume();
    virtual void Stop();
    virtual void Reset();
    // Handles the command, then turns an error code a handler set into the fatal-error path.
    void SendCommand(uint32_t command, int32_t p, int32_t q) override;

protected:
    // Whether something counts ticks now; the tick timer runs while this and running hold.
    void SetTickWanted(bool wanted);

private:
    void UpdateTickTimer();
    // Stores a new run state and announces it as command 1024; nothing when unchanged.
    void SetRunState(TRunState state);

    package::TJigsawProject2* project_ = nullptr; // not owned
    std::unique_ptr<services::TPzThreadTimer> tickTimer_;
    int32_t frameCounter_ = 0;
    uint32_t errorCode_ = 0;
    TRunState runState_ = rsStopped;
    bool tickWanted_ = false;
};

} // namespace app
