#pragma once

#include "graphics/Color32.h"

#include <cstdint>
#include <vector>

// Writes small GIF files for the decoder's tests, with giflib's encoder.
struct TestGifFrame {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<uint8_t> indices; // width * height palette indices, top to bottom
    int delay = 0;
    int disposal = 0;
    int transparentIndex = -1;
    bool interlaced = false;
};

std::vector<uint8_t> WriteTestGif(int width, int height, const std::vector<graphics::TColor32>& palette,
                                  int backgroundIndex, const std::vector<TestGifFrame>& frames);
