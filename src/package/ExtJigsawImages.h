#pragma once

#include "rtl/MemoryStream.h"

#include <cstdint>
#include <vector>

namespace package {

class TJigsawProject2;

enum class TImageFormat : uint8_t { ifBMP = 0, ifJPEG = 1 };
enum class TExtJigsawImageType : uint8_t { itPicture = 0, itWallpaper = 1 };

// Picture block tags.
constexpr uint16_t kPictureBlockTag = 3240;
constexpr uint16_t kPictureBlockEndTag = 3241;
constexpr uint16_t kPictureEntryTag = 3242;

// One picture of a picture block.
struct TExtJigsawImage {
    uint32_t ImageID = 0;
    uint8_t ImgFormat = 0; // a TImageFormat value, or something unknown
    uint8_t ImgType = 0;   // a TExtJigsawImageType value
    std::vector<uint8_t> Stream;
};

// The pictures of a game executable's picture block, for one load.
class TExtJigsawImages {
public:
    // More pictures than any game shows; a block with more is refused, since each one becomes
    // a project picture with a fresh ID.
    static constexpr size_t kMaxEntries = 10000;

    // A block that does not start with 3240 loads nothing; a truncated one, or one of more
    // than kMaxEntries pictures, raises rtl::EReadError.
    void LoadFromStream(rtl::TStream& stream);
    // Replaces the project's puzzle pictures with these (nothing happens without any).
    void AssignTo(TJigsawProject2& project) const;

    std::vector<TExtJigsawImage> Items;
};

} // namespace package
