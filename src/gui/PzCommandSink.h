#pragma once

#include <cstdint>

namespace gui {

// Where drawn controls send their commands: the game application's command channel.
class TPzCommandSink {
public:
    virtual ~TPzCommandSink() = default;
    virtual void SendCommand(uint32_t code, int32_t p, int32_t q) = 0;
};

// The command channel's codes: 1024 carries a code and a value, 512 the pointer position.
constexpr uint32_t kCommandApplication = 1024;
constexpr uint32_t kCommandPointerMoved = 512;
// Values of command 1024.
constexpr int32_t kStopAllSounds = 0;
constexpr int32_t kPlayMusic = 1;
constexpr int32_t kPauseSounds = 2;
constexpr int32_t kSetCursor = 3;
constexpr int32_t kCloseMainWindow = 16;
constexpr int32_t kPlaySoundLooped = 0xFFFE;
constexpr int32_t kPlaySoundOnce = 0xFFFF;

} // namespace gui
