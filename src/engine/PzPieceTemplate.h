#pragma once

#include "rtl/Stream.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

// Opcodes of a template image. Rows are drawn top to bottom; within a row opcodes are read until
// the row's column counter reaches the template width.
namespace templateop {
constexpr uint8_t kClear = 192;     // 193..255: b - 192 pixels become transparent
constexpr uint8_t kShadow = 128;    // 129..192: b - 128 shade bytes, each darkens a pixel
constexpr uint8_t kHighlight = 64;  // 65..128: b - 64 shade bytes, each lightens a pixel
constexpr uint8_t kKeep = 0;        // 0..64 then this kind: b pixels stay as they are
constexpr uint8_t kOutline = 208;   // 0..64 then this kind: b pixels darkened by the outline alpha
constexpr uint8_t kFringe = 209;    // 0..64 then this kind and b shade bytes: semi-transparent black
constexpr int kMaxClear = 63;
constexpr int kMaxRun = 64;
} // namespace templateop

// One cutting template: a pre-drawn edge lying across the border between two cells, with two
// complementary images. The top and right sides of a piece use image 0, the bottom and left
// sides image 1.
struct TPzPieceTemplate {
    uint16_t TemplateWidth = 0;
    uint16_t TemplateHeight = 0;
    // Lies across a vertical border (right side of one piece, left side of the next).
    bool Vertical = false;
    uint16_t SizeClassIndex = 0;
    std::array<std::vector<uint8_t>, 2> Shapes;

    int32_t ShapeSizes(int image) const { return static_cast<int32_t>(Shapes[image & 1].size()); }
};

// A cell size of the template set.
struct TSizeClass {
    uint8_t Width = 0;
    uint8_t Height = 0;

    friend bool operator==(const TSizeClass&, const TSizeClass&) = default;
};

// The bevel of a piece's sides: depth lines of alpha depth x 28 + base - 28 x (i - 1), chosen
// by the cell width of the size class. Straight sides and templates share it.
struct TBevel {
    int Depth;
    int Base;
};

constexpr TBevel PieceBevel(int cellWidth)
{
    if (cellWidth > 100)
        return {4, 0};
    if (cellWidth >= 50)
        return {3, 50};
    return {2, 30};
}

// A whole template set, as the template block stores it.
struct TTemplateSet {
    std::vector<TSizeClass> SizeClasses;
    std::vector<TPzPieceTemplate> Templates;
};

// The kinds of run a template image is made of.
enum class TTemplateRun { Clear, Keep, Outline, Fringe, Highlight, Shadow };

// Walks the runs of one image of a template row by row: f(row, column, kind, count, shades)
// is called per run, shades pointing at the count shade bytes of fringe, highlight and
// shadow runs. f returns false to stop. A truncated image ends the walk; a byte after a short
// run's count that names no kind is read again as the next opcode.
template <class F>
void WalkTemplateImage(const TPzPieceTemplate& t, int image, F&& f)
{
    namespace op = templateop;
    const std::vector<uint8_t>& bytes = t.Shapes[image & 1];
    const uint8_t* p = bytes.data();
    const uint8_t* const end = p + bytes.size();
    for (int row = 0; row < t.TemplateHeight; ++row) {
        int col = 0;
        while (col < t.TemplateWidth) {
            if (p >= end)
                return;
            const uint8_t b = *p++;
            TTemplateRun kind;
            int n;
            const uint8_t* shades = nullptr;
            if (b > op::kClear) {
                kind = TTemplateRun::Clear;
                n = b - op::kClear;
            } else if (b > op::kHighlight) {
                kind = b > op::kShadow ? TTemplateRun::Shadow : TTemplateRun::Highlight;
                n = b - (b > op::kShadow ? op::kShadow : op::kHighlight);
                shades = p;
            } else {
                n = b;
                if (p >= end)
                    return;
                const uint8_t k = *p;
                if (k == op::kKeep) {
                    kind = TTemplateRun::Keep;
                } else if (k == op::kOutline) {
                    kind = TTemplateRun::Outline;
                } else if (k == op::kFringe) {
                    kind = TTemplateRun::Fringe;
                    shades = p + 1;
                } else {
                    continue;
                }
                ++p;
            }
            if (shades) {
                if (end - p < n)
                    return;
                p += n;
            }
            if (!f(row, col, kind, n, shades))
                return;
            col += n;
        }
    }
}

// Reads a template block (a signed length, then a zlib stream) from the stream's position.
// A block that ends early, has impossible counts or does not inflate raises EReadError.
TTemplateSet ReadTemplateSet(rtl::TStream& stream);
// Writes the block; raises EWriteError for a set the format cannot hold (sizes above 255,
// images above 65535 bytes, class indices above 127, more than 255 classes).
void WriteTemplateSet(const TTemplateSet& set, rtl::TStream& stream);

} // namespace engine
