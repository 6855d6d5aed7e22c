#pragma once

#include "graphics/Color32.h"

#include <cstdint>
#include <vector>

namespace graphics {

// The vector forms of BlendRow, BlendOverRow and BlendColorRow, one per instruction set the
// machine has. Each handles whole registers of pixels and returns how many it did; the caller
// blends the rest one by one. BlendRow uses the first; the tests hold every one to BlendPixel.
// At, BlendPixelsAt's form, does every pixel itself; it is null for a set that cannot gather.
struct TBlendKernels {
    const char* Name;
    int (*Row)(TColor32* dst, const TColor32* src, int n, uint32_t masterAlpha);
    int (*Over)(TColor32* dst, const TColor32* src, const TColor32* below, int n);
    int (*Color)(TColor32* dst, int n, TColor32 color, uint32_t weight);
    void (*At)(TColor32* dst, const uint32_t* at, const TColor32* src, const uint32_t* weight, int n, uint32_t from,
               uint32_t to);
};

const std::vector<TBlendKernels>& AvailableBlendKernels();

} // namespace graphics
