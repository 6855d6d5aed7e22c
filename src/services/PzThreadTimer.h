#pragma once

#include "rtl/PzComponent.h"

#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

namespace services {

// Thread priorities, lowest first.
enum class TThreadPriority { Idle, Lowest, Lower, Normal, Higher, Highest, TimeCritical };

// A timer whose ticks run on the main thread, one at a time: the next period starts only after
// OnTimer has returned, so ticks never pile up, and none fires while disabled. The periods are
// kept by the main thread's event loop (a precise Qt timer), which sleeps between ticks: no
// thread of its own, and no wake-up at all while disabled. Needs a running Qt event loop on
// the thread that created it.
class TPzCustomThreadTimer : public rtl::TPzComponent {
public:
    TPzCustomThreadTimer();
    ~TPzCustomThreadTimer() override;

    bool AllowZero() const { return allowZero_; }
    void SetAllowZero(bool allow);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    uint32_t Interval() const { return interval_; }
    void SetInterval(uint32_t milliseconds);
    // Kept for the published properties; the ticks run on the main thread at its priority.
    TThreadPriority ThreadPriority() const { return priority_; }
    void SetThreadPriority(TThreadPriority priority) { priority_ = priority; }

    std::function<void(TPzCustomThreadTimer* sender)> OnTimer;

private:
    void Fire();
    // Starts a new period when enabled and the interval allows ticking, else stops.
    void Restart();

    bool allowZero_ = false;
    bool enabled_ = false;
    uint32_t interval_ = 1000;
    TThreadPriority priority_ = TThreadPriority::Normal;
    bool ticking_ = false;               // inside OnTimer
    std::shared_ptr<bool> alive_;        // false once destroyed, seen by a tick in progress
    std::unique_ptr<QTimer> period_;
};

class TPzThreadTimer : public TPzCustomThreadTimer {
public:
    using TPzCustomThreadTimer::TPzCustomThreadTimer;
};

} // namespace services
