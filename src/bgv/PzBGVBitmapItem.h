#pragma once

#include "bgv/PzBGVBaseItem.h"
#include "graphics/Bitmap32.h"

#include <memory>

namespace bgv {

// Tag 2: defines picture object ObjectID. Its body is a picture record: kind 0 and a BMP file.
class TPzBGVBitmapItem : public TPzBGVBaseItem {
public:
    static constexpr int kTag = 2;
    int GetTag() const override { return kTag; }

    void Init() override;
    void WriteBody(rtl::TStream& stream) const override;
    void ReadBody(rtl::TStream& stream) override;

    graphics::TBitmap32& Picture() { return *picture_; }
    const graphics::TBitmap32& Picture() const { return *picture_; }

protected:
    void WriteProperties(rtl::TStream& stream) const override;
    void ReadProperties(rtl::TStream& stream) override;

private:
    std::unique_ptr<graphics::TBitmap32> picture_;
};

} // namespace bgv
