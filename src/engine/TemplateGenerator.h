#pragma once

#include "engine/PzPieceTemplate.h"
#include "rtl/Random.h"

#include <cstdint>
#include <vector>

namespace engine {

// What a template image does to one pixel.
struct TTemplatePixel {
    TTemplateRun Kind = TTemplateRun::Keep;
    uint8_t Shade = 0;

    friend bool operator==(const TTemplatePixel&, const TTemplatePixel&) = default;
};

// A template image as one pixel action per pixel, rows top to bottom.
std::vector<TTemplatePixel> DecodeTemplateImage(const TPzPieceTemplate& t, int image);

// Makes the cutting-template library: classic knob-and-socket edges drawn from smooth curves,
// each template with its two complementary images (an anti-aliased outline and fringe, and a
// bevel lit from the top left on both sides). Deterministic for a seed.
class TTemplateGenerator {
public:
    explicit TTemplateGenerator(uint32_t seed) : random_(seed) {}

    // The cell sizes of the library, smallest first: from 24 to 240 pixels, square plus a few
    // 4:3 ones, so that every difficulty band fits pictures from 320 x 240 to 1024 x 768.
    static std::vector<TSizeClass> DefaultSizeClasses();
    // Half the thickness (across the edge) of every template of a cell size.
    static int HalfThickness(TSizeClass cell);

    // The whole library: for each class, perOrientation horizontal then as many vertical
    // templates.
    TTemplateSet MakeLibrary(int perOrientation = 8);
    TTemplateSet MakeLibrary(const std::vector<TSizeClass>& classes, int perOrientation);
    // One template of a class, knob direction, place, size and asymmetry drawn at random.
    TPzPieceTemplate MakeTemplate(TSizeClass cell, uint16_t classIndex, bool vertical);

private:
    double Uniform(double lo, double hi);

    rtl::TRandom random_;
};

} // namespace engine
