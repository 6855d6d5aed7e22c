#include "app/PzCustomApplicationClient.h"

#include "services/PzThreadTimer.h"

#include <QVariant>

#include <cstdio>
#include <cstdlib>

namespace app {

TPzCustomApplicationClient::TPzCustomApplicationClient() : tickTimer_(std::make_unique<services::TPzThreadTimer>())
{
    tickTimer_->SetInterval(10);
    tickTimer_->OnTimer = [this](services::TPzCustomThreadTimer*) { Tick(); };
}

TPzCustomApplicationClient::~TPzCustomApplicationClient() = default;

void TPzCustomApplicationClient::BindProject(package::TJigsawProject2* project)
{
    project_ = project;
    PropertyChanged("Project", QVariant::fromValue(static_cast<void*>(project)));
}

void TPzCustomApplicationClient::Tick()
{
    ++frameCounter_;
}

void TPzCustomApplicationClient::FatalError(uint32_t code, const std::string& text1, const std::string& text2)
{
    const std::string message = "Error : " + std::to_string(code) + "\r" + text1 + "\r" + text2;
    if (OnFatalError)
        OnFatalError(message);
    else
        std::fprintf(stderr, "%s\n", message.c_str());
    std::_Exit(EXIT_FAILURE);
}

void TPzCustomApplicationClient::HandleCommand(uint32_t, int32_t&, int32_t&)
{
    errorCode_ = 0;
}

void TPzCustomApplicationClient::Prepare()
{
    // The memory the last game freed stays with the process for the next one. Windows trims a
    // working set by moving pages aside, to be had back cheaply; malloc_trim here handed them to
    // the system, and every new game then faulted them in again (a third of a set-up's
    // processor time) to save 2-4 MiB while playing.
}

void TPzCustomApplicationClient::SetTickWanted(bool wanted)
{
    tickWanted_ = wanted;
    UpdateTickTimer();
}

void TPzCustomApplicationClient::UpdateTickTimer()
{
    tickTimer_->SetEnabled(runState_ == rsRunning && tickWanted_);
}

void TPzCustomApplicationClient::SetRunState(TRunState state)
{
    if (state == runState_)
        return;
    runState_ = state;
    UpdateTickTimer();
    int32_t p = state, q = 0;
    HandleCommand(gui::kCommandApplication, p, q);
}

void TPzCustomApplicationClient::Run()
{
    SetRunState(rsRunning);
}

void TPzCustomApplicationClient::Pause()
{
    SetRunState(rsPaused);
}

void TPzCustomApplicationClient::Resume()
{
    SetRunState(rsRunning);
}

void TPzCustomApplicationClient::Stop()
{
    SetRunState(rsStopped);
}

void TPzCustomApplicationClient::Reset()
{
    Stop();
    frameCounter_ = 0;
}

void TPzCustomApplicationClient::SendCommand(uint32_t command, int32_t p, int32_t q)
{
    HandleCommand(command, p, q);
    if (errorCode_ != 0)
        FatalError(errorCode_, "", "");
}

} // namespace app
