#pragma once

#include "skins/PzBitmap.h"

#include "rtl/Stream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace skins {

// One theme bitmap: a source picture and the rule (SplitType) that cuts it into parts.
//   0  horizontal three-slice (left end, middle, right end) of SplitCount groups
//   1  vertical three-slice (top end, middle, bottom end) of SplitCount groups
//   2  the whole picture as one part
//   3  a bordered frame of 13 parts per frame, frames side by side
//   4  a grid of Width x Height cells, at most 13
//   5  the same grid, at most 25 cells
class TPzThemeBitmapItem : public TPzCustomBitmapItem {
public:
    uint8_t SplitType = 0;
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width = 0, Height = 0;
    std::string SkinName;
    int SplitCount = 1;
    int Border = 0;

    const std::string& Source() const { return source_; }
    // Stores the name; when the item belongs to a collection and a picture file of that name
    // exists, the picture is loaded from it.
    void SetSource(const std::string& fileName);

    // Cuts the picture into parts by the rule, replacing any parts cut before. A grid with
    // more cells than its rule allows, or parts of more than 16 Mi pixels in all, raise
    // rtl::EListError.
    void Cut();
    int PartCount() const { return static_cast<int>(parts_.size()); }
    // The pixels of the parts the last cut made.
    int64_t PartPixels() const { return partPixels_; }
    // Raises rtl::EListError for an index outside the parts.
    const graphics::TBitmap32& Part(int index) const;

private:
    // Counts rect's pixels against the bound of an item's parts (EListError beyond it).
    void Reserve(const graphics::TRect& rect);
    // A part of the given size cut from rect of picture (pixels outside are transparent).
    void SetPart(int index, const graphics::TBitmap32& picture, const graphics::TRect& rect);
    void CutThreeSlice(bool horizontal);
    void CutFrame();
    void CutGrid(int maxCells);

    std::string source_;
    std::vector<graphics::TBitmap32> parts_;
    int64_t partPixels_ = 0; // of the parts cut so far
};

// The theme bitmaps of a skin, with their stream form (the skin record of a game package).
class TPzThemeBitmapCollection : public TPzCustomBitmapCollection {
public:
    TPzThemeBitmapItem& Items(int index) const
    {
        return static_cast<TPzThemeBitmapItem&>(TPzCustomBitmapCollection::Items(index));
    }
    TPzThemeBitmapItem& Add() { return static_cast<TPzThemeBitmapItem&>(TPzCustomBitmapCollection::Add()); }

    // The last item whose SkinName equals name without regard to case, cut now if it has no
    // parts yet, when it then has at least one part; none otherwise.
    TPzThemeBitmapItem* FindByName(const std::string& name);
    // The empty bitmap drawn for elements the skin lacks.
    const graphics::TBitmap32& EmptyBitmap() const { return emptyBitmap_; }

    // Replaces the items with those of the stream, each cut; a stream that ends early raises
    // rtl::EReadError, one whose parts would hold more than 32 Mi pixels rtl::EListError.
    void LoadFromStream(rtl::TStream& stream);
    // Writes the items in the same form; pictures as 32-bit bitmap files (keeping alpha).
    void SaveToStream(rtl::TStream& stream) const;

protected:
    std::unique_ptr<TPzCustomBitmapItem> ItemClass() const override;

private:
    graphics::TBitmap32 emptyBitmap_;
};

} // namespace skins
