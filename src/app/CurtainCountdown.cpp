/*
 * Runs two countdowns from pointer moves and ticks; at most one advances per tick, and a running
 * hide countdown clears the show one.
 */
#include "app/CurtainCountdown.h"

namespace app {

void TCurtainCountdown::PointerMoved(int32_t y)
{
    if (y < kTopBand) {
        if (hideCountdown_ > 0)
            hideCountdown_ = kTicks;
        else
            showCountdown_ = kTicks;
    } else if (toolbarShown_ && hideCountdown_ <= 0) {
        hideCountdown_ = kTicks;
    }
}

void TCurtainCountdown::Tick()
{
    if (hideCountdown_ > 0) {
        if (--hideCountdown_ == 0) {
            if (OnHide)
                OnHide();
            toolbarShown_ = false;
        }
        showCountdown_ = 0;
    } else if (showCountdown_ > 0) {
        toolbarShown_ = true;
        // The toolbar counts as shown from the first show tick, and OnShow fires only when the 50
        // ticks run out.
        if (--showCountdown_ == 0 && OnShow)
            OnShow();
    }
}

void TCurtainCountdown::Reset()
{
    showCountdown_ = hideCountdown_ = 0;
    toolbarShown_ = false;
}

} // namespace app
