#pragma once

#include <cstdint>
#include <functional>

namespace app {

// When the sliding toolbar of the full-screen window comes and goes: it slides in half a
// second after the pointer stops moving in the top 32 pixels of the play area and slides out
// half a second after the pointer moved below them. Fed with pointer positions and 10 ms ticks.
class TCurtainCountdown {
public:
    static constexpr int32_t kTicks = 50;
    static constexpr int32_t kTopBand = 32;

    std::function<void()> OnShow;
    std::function<void()> OnHide;

    void PointerMoved(int32_t y);
    void Tick();
    // Forgets both countdowns and the shown toolbar.
    void Reset();

    bool ToolbarShown() const { return toolbarShown_; }
    // A countdown runs: ticks are wanted until it ends.
    bool Counting() const { return showCountdown_ > 0 || hideCountdown_ > 0; }
    int32_t ShowCountdown() const { return showCountdown_; }
    int32_t HideCountdown() const { return hideCountdown_; }

private:
    int32_t showCountdown_ = 0;
    int32_t hideCountdown_ = 0;
    bool toolbarShown_ = false;
};

} // namespace app
