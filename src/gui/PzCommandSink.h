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
// The board's pieces were dropped or turned: the game changed and is worth keeping.
constexpr uint32_t kCommandPiecesMoved = 2048;
// Values of command 1024.
constexpr int32_t kStopAllSounds = 0;
constexpr int32_t kPlayMusic = 1;
constexpr int32_t kPauseSounds = 2;
constexpr int32_t kSetCursor = 3;
constexpr int32_t kCloseMainWindow = 16;
constexpr int32_t kPlaySoundLooped = 0xFFFE;
constexpr int32_t kPlaySoundOnce = 0xFFFF;

// The sound events a game plays, by the numbers the command channel carries.
enum class TSoundEvent : int32_t {
    Music = 1,
    PickUp = 100,
    Turn = 101,
    Snap = 102,
    Preview = 104,
    Lose = 106,
    Finished = 107,
};

constexpr int32_t SoundNumber(TSoundEvent event)
{
    return static_cast<int32_t>(event);
}

} // namespace gui
