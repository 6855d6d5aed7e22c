#pragma once

#include "skins/PzThemeBitmap.h"

#include "graphics/Bitmap32.h"
#include "graphics/Geometry.h"

#include <array>
#include <memory>
#include <string>

namespace skins {

// Finds skin elements by name and draws them: a frame element as corners, tiled edges and a
// stretched background, or one part stretched into a rectangle.
class TPzCustomGamesSkin {
public:
    TPzCustomGamesSkin();
    TPzCustomGamesSkin(const TPzCustomGamesSkin&) = delete;
    TPzCustomGamesSkin& operator=(const TPzCustomGamesSkin&) = delete;
    virtual ~TPzCustomGamesSkin();

    TPzThemeBitmapCollection& Bitmaps() { return *bitmaps_; }

    // Virtual operations, in slot order (after the constructor).
    // A frame element into rect of target: "@name" takes parts 0..12 of the item name; any
    // other name is the stem of the five items stem_top, stem_left, stem_right, stem_bottom
    // and stem_background. Missing elements draw nothing; an "@" item with fewer than 13 parts
    // raises rtl::EListError.
    virtual void DrawFrame(graphics::TBitmap32& target, const graphics::TRect& rect, const std::string& elementName);
    // Part partIndex of the element, stretched from its full size into rect.
    virtual void DrawPart(graphics::TBitmap32& target, const graphics::TRect& rect, int partIndex,
                          const std::string& elementName);

    // Part partIndex of the element, or the empty bitmap when the skin lacks the element.
    const graphics::TBitmap32& GetPart(const std::string& elementName, int partIndex);

private:
    std::unique_ptr<TPzThemeBitmapCollection> bitmaps_;
    // The parts of the frame being drawn, collected per call.
    std::array<const graphics::TBitmap32*, 13> partSlots_{};
};

class TPzGamesSkin : public TPzCustomGamesSkin {};

// Draws a strip: start part s at `from`, then the middle part m repeated up to where the end
// part e begins (limit - extent of e), the last copy cut short, then e ending at `limit`.
// Horizontal strips run along x at row `at`, vertical ones along y at column `at`.
void DrawStrip(graphics::TBitmap32& target, bool horizontal, int at, int from, int limit,
               const graphics::TBitmap32& s, const graphics::TBitmap32& m, const graphics::TBitmap32& e);

// The one skin of the program, created at start by CurrentSkinScope; none outside it.
TPzCustomGamesSkin* CurrentSkin();

class CurrentSkinScope {
public:
    CurrentSkinScope();
    ~CurrentSkinScope();
    CurrentSkinScope(const CurrentSkinScope&) = delete;
    CurrentSkinScope& operator=(const CurrentSkinScope&) = delete;

private:
    std::unique_ptr<TPzGamesSkin> skin_;
};

// The program's built-in skin, generated at build time beside the executables.
inline constexpr const char* kDefaultSkinFileName = "default.pzskin";
// Loads a skin file (the theme stream) into the skin's collection.
void LoadSkinFile(TPzCustomGamesSkin& skin, const std::string& path);
// Loads the built-in skin from the program's folder into the skin; false when it is missing.
bool LoadDefaultSkin(TPzCustomGamesSkin& skin);

} // namespace skins
