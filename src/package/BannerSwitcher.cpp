/*
 * Runs one QTimer per switcher. Start shows banner 0; each timeout calls Tick, which moves on to
 * the next banner and wraps round. Show sets the index and the interval, calls OnSwitchBanner, and
 * then starts the timer again.
 */
#include "package/BannerSwitcher.h"

#include <QTimer>

namespace package {

TBannerSwitcher::TBannerSwitcher() : timer_(std::make_unique<QTimer>())
{
    // The timer belongs to the switcher, so the connection ends when the switcher is destroyed.
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { Tick(); });
}

TBannerSwitcher::~TBannerSwitcher() = default;

void TBannerSwitcher::Start()
{
    SetTimer(false);
    if (!container_ || container_->Count() == 0)
        return;
    Show(0);
}

void TBannerSwitcher::Tick()
{
    SetTimer(false);
    if (!container_ || container_->Count() == 0)
        return;
    // Wraps round: with 3 banners, index 2 goes back to 0.
    Show((index_ + 1) % container_->Count());
}

void TBannerSwitcher::Show(int index)
{
    index_ = index;
    // With one banner the interval is 0, so the timer is stopped after the banner is shown.
    interval_ = container_->Count() == 1 ? 0 : container_->Items(index).Interval();
    if (OnSwitchBanner)
        OnSwitchBanner(*this);
    SetTimer(true);
}

void TBannerSwitcher::SetTimer(bool enabled)
{
    enabled_ = enabled;
    // A window timer of interval 0 never fires; a QTimer of 0 would fire at once.
    if (enabled_ && interval_ > 0)
        timer_->start(interval_);
    else
        timer_->stop();
}

TBannerSwitcher& TBannerSwitcherManager::NewSwitcher()
{
    switchers_.push_back(std::make_unique<TBannerSwitcher>());
    return *switchers_.back();
}

} // namespace package
