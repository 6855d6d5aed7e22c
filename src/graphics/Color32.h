/*
 * Packs and unpacks colours held as 0xAARRGGBB words, one byte per channel.
 */
#pragma once

#include <cstdint>

namespace graphics {

// 0xAARRGGBB, not premultiplied; 0 is fully transparent, alpha 255 is opaque.
using TColor32 = uint32_t;

constexpr uint8_t AlphaOf(TColor32 c) { return static_cast<uint8_t>(c >> 24); }
constexpr uint8_t RedOf(TColor32 c) { return static_cast<uint8_t>(c >> 16); }
constexpr uint8_t GreenOf(TColor32 c) { return static_cast<uint8_t>(c >> 8); }
constexpr uint8_t BlueOf(TColor32 c) { return static_cast<uint8_t>(c); }

// Alpha defaults to 255, so Color32(255, 0, 0) gives opaque red, 0xFFFF0000.
constexpr TColor32 Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
{
    return (TColor32(a) << 24) | (TColor32(r) << 16) | (TColor32(g) << 8) | TColor32(b);
}

constexpr TColor32 clBlack32 = 0xFF000000;
constexpr TColor32 clWhite32 = 0xFFFFFFFF;
constexpr TColor32 clTransparent32 = 0x00000000;

} // namespace graphics
