#pragma once

#include <cstdint>

namespace engine {

// The saved form of one piece: a fixed 40-byte little-endian record, the unit of saved games
// and of the pre-cut layouts a package can carry. Every piece embeds its record.
struct TJigsawPieceData {
    // Edge codes: 0 is a straight border side, c > 0 is template c - 1.
    uint8_t LeftEdge = 0;
    uint8_t TopEdge = 0;
    uint8_t RightEdge = 0;
    uint8_t BottomEdge = 0;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t HomeX = 0;
    int32_t HomeY = 0;
    int32_t StartX = 0;
    int32_t StartY = 0;
    // Size of the rotation-0 image.
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t Rotation = 0;
    uint8_t StartRotation = 0;
    uint8_t Joined = 0;   // 0 or 1
    uint8_t Reserved = 0; // written as 0

    static constexpr int kSize = 40;

    friend bool operator==(const TJigsawPieceData&, const TJigsawPieceData&) = default;
};

} // namespace engine
