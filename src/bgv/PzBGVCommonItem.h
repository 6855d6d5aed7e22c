#pragma once

#include "bgv/PzBGVBaseItem.h"

namespace bgv {

// Tag 1: draw the current frame.
class TPzBGVShowFrame : public TPzBGVBaseItem {
public:
    static constexpr int kTag = 1;
    int GetTag() const override { return kTag; }
};

// Tag 3: from now on, depth Depth shows object SourceObjectID.
class TPzBGVPlaceObject : public TPzBGVBaseItem {
public:
    static constexpr int kTag = 3;
    int GetTag() const override { return kTag; }

    uint8_t Depth = 0;
    int32_t SourceObjectID = 0;

protected:
    void WriteProperties(rtl::TStream& stream) const override;
    void ReadProperties(rtl::TStream& stream) override;
};

} // namespace bgv
