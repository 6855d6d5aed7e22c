/*
 * Runs a tick at a time on the creating thread through one single-shot precise QTimer: each
 * timeout calls Fire, which calls OnTimer and only afterwards starts the next period through
 * Restart. The setters change enabled_, interval_ or allowZero_ and call Restart, which starts or
 * stops that QTimer. The shared alive_ flag lets Fire notice that OnTimer destroyed the timer.
 */
#include "services/PzThreadTimer.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace services {

TPzCustomThreadTimer::TPzCustomThreadTimer() : alive_(std::make_shared<bool>(true)), period_(std::make_unique<QTimer>())
{
    Q_ASSERT(QCoreApplication::instance());
    period_->setSingleShot(true);
    period_->setTimerType(Qt::PreciseTimer);
    QObject::connect(period_.get(), &QTimer::timeout, [this] { Fire(); });
}

TPzCustomThreadTimer::~TPzCustomThreadTimer()
{
    *alive_ = false;
    period_->stop();
    // Destroyed by its own OnTimer: the Qt timer is still delivering that tick.
    if (ticking_)
        period_.release()->deleteLater();
}

void TPzCustomThreadTimer::Fire()
{
    if (!enabled_ || !OnTimer)
        return Restart();
    // The local copy keeps the flag alive even when OnTimer deletes this object, so reading it
    // afterwards touches no freed member.
    const std::shared_ptr<bool> alive = alive_;
    ticking_ = true;
    OnTimer(this); // may disable, restart or even destroy the timer
    if (!*alive)
        return;
    ticking_ = false;
    // A period OnTimer already started, through SetInterval or SetEnabled, is kept; otherwise the
    // next one starts now.
    if (!period_->isActive())
        Restart();
}

void TPzCustomThreadTimer::Restart()
{
    // An interval of 0 starts a zero-length period only when allowZero_ is set; larger intervals
    // are clamped to int, so 3000000000 ms becomes 2147483647.
    if (enabled_ && (interval_ > 0 || allowZero_))
        period_->start(static_cast<int>(std::min<uint32_t>(interval_, std::numeric_limits<int>::max())));
    else
        period_->stop();
}

void TPzCustomThreadTimer::SetAllowZero(bool allow)
{
    if (allow == allowZero_)
        return;
    allowZero_ = allow;
    if (interval_ == 0)
        Restart();
}

void TPzCustomThreadTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Restart();
}

void TPzCustomThreadTimer::SetInterval(uint32_t milliseconds)
{
    if (milliseconds == interval_)
        return;
    interval_ = milliseconds;
    Restart(); // a new period, measured from now
}

} // namespace services
