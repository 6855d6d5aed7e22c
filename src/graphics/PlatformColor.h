#pragma once

#include "graphics/Color32.h"

#include <cstdint>

namespace graphics {

// A colour as game files store it: 0x00BBGGRR, or a system colour 0xFF0000nn naming an entry
// of the desktop's colour scheme (nn as the Windows system colour indices).
using TPlatformColor = uint32_t;

constexpr TPlatformColor clSystemColor = 0xFF000000;
constexpr TPlatformColor clActiveCaption = clSystemColor | 2;
constexpr TPlatformColor clWindow = clSystemColor | 5;
constexpr TPlatformColor clWindowText = clSystemColor | 8;
constexpr TPlatformColor clAppWorkSpace = clSystemColor | 12;
constexpr TPlatformColor clHighlight = clSystemColor | 13;
constexpr TPlatformColor clBtnFace = clSystemColor | 15;
constexpr TPlatformColor clBtnShadow = clSystemColor | 16;
constexpr TPlatformColor clBtnText = clSystemColor | 18;
// "No colour", e.g. an item without a transparent colour.
constexpr TPlatformColor clNone = 0x1FFFFFFF;

constexpr bool IsSystemColor(TPlatformColor c)
{
    return (c & 0xFF000000u) == clSystemColor;
}

constexpr TPlatformColor PlatformColorOf(TColor32 c)
{
    return TPlatformColor(BlueOf(c)) << 16 | TPlatformColor(GreenOf(c)) << 8 | RedOf(c);
}

// The colour with full alpha. System colours are looked up in the application's palette at
// the moment of the call (a classic desktop scheme when no GUI application exists); clNone
// and unknown codes give black.
TColor32 Color32FromPlatform(TPlatformColor color);

} // namespace graphics
