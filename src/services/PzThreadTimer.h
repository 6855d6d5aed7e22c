#pragma once

#include "rtl/PzComponent.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace services {

// Thread priorities, lowest first, as the worker thread takes them.
enum class TThreadPriority { Idle, Lowest, Lower, Normal, Higher, Highest, TimeCritical };

// A timer whose periods are measured on a worker thread and whose ticks run on the main
// thread, synchronously: the next period starts only after OnTimer has returned. Needs a
// running Qt event loop on the thread that created it.
class TPzCustomThreadTimer : public rtl::TPzComponent {
public:
    TPzCustomThreadTimer();
    ~TPzCustomThreadTimer() override;

    bool AllowZero() const { return allowZero_; }
    void SetAllowZero(bool allow);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    uint32_t Interval() const;
    void SetInterval(uint32_t milliseconds);
    TThreadPriority ThreadPriority() const;
    void SetThreadPriority(TThreadPriority priority);

    std::function<void(TPzCustomThreadTimer* sender)> OnTimer;

private:
    struct Worker;
    void UpdateRunning();

    bool allowZero_ = false;
    bool enabled_ = false;
    std::shared_ptr<Worker> worker_;
};

class TPzThreadTimer : public TPzCustomThreadTimer {
public:
    using TPzCustomThreadTimer::TPzCustomThreadTimer;
};

} // namespace services
