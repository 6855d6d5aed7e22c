#pragma once

#include <cstdint>
#include <functional>

namespace sound {

// What a device is doing, as its notifications report it.
enum class TDeviceMode { NotReady, Stopped, Playing, Paused };

// One opened sound file on an audio back end. Calls return at once; the device reports each
// change of its mode through OnModeChanged, possibly from inside a call.
class TSoundDevice {
public:
    virtual ~TSoundDevice() = default;

    virtual TDeviceMode Mode() const = 0;
    // Plays from the current position; after a stop or the end, from the start.
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Seek(int64_t position) = 0;
    // Both in the device's own unit; the length is 0 while unknown.
    virtual int64_t Position() const = 0;
    virtual int64_t Length() const = 0;

    std::function<void()> OnModeChanged;

protected:
    void SetMode(TDeviceMode mode)
    {
        if (mode == mode_)
            return;
        mode_ = mode;
        if (OnModeChanged)
            OnModeChanged();
    }
    TDeviceMode CurrentMode() const { return mode_; }

private:
    TDeviceMode mode_ = TDeviceMode::Stopped;
};

} // namespace sound
