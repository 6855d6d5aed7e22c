#pragma once

#include <cstdint>
#include <vector>

// Small picture files made on the fly, so the tests need no binary fixtures.
namespace testpictures {

std::vector<uint8_t> Jpeg(int width, int height);
std::vector<uint8_t> Bmp(int width, int height);

} // namespace testpictures
