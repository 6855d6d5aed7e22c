#pragma once

#include "graphics/Bitmap32.h"

#include <QImage>
#include <QRegion>

#include <array>
#include <cstdint>

// Helpers for top-level windows with per-pixel transparency.
namespace shell::alpha_window {

// Whether the window system blends translucent top-level windows with what lies behind them.
// X11 does only while a compositing manager runs; the other platforms always do.
bool WindowSystemBlends();

// The pixels whose alpha is above 0, as a window mask for window systems that cannot blend.
QRegion MaskFromAlpha(const QImage& image);

// Makes target a premultiplied copy of source, each colour channel multiplied by the alpha
// through the table below.
void Premultiply(const graphics::TBitmap32& source, QImage& target);

// Entry [c * 256 + a] = round(c * a / 255): a colour channel multiplied by its alpha.
const std::array<uint8_t, 65536>& PremultiplyTable();

} // namespace shell::alpha_window
