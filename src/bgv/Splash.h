#pragma once

#include "graphics/Bitmap32.h"
#include "rtl/PzPersistentList.h"

#include <cstdint>
#include <span>
#include <vector>

namespace bgv {

// A splash picture kept as one JPEG file image.
class TSplash : public rtl::TPzPersistent {
public:
    const std::vector<uint8_t>& Data() const { return data_; }
    bool Empty() const { return data_.empty(); }

    // Stores the bitmap encoded as JPEG with the codec's default quality.
    void Assign(const graphics::TBitmap32& bitmap);
    // Stores a JPEG file image as it is; an empty one leaves the splash empty.
    void Assign(std::span<const uint8_t> jpegFile);
    // Decodes the stored picture into bitmap; nothing when empty. Damaged data raises
    // graphics::EJPEGError.
    void AssignTo(graphics::TBitmap32& bitmap) const;
    // Copies the stored file image; nothing when empty.
    void AssignTo(std::vector<uint8_t>& jpegFile) const;

private:
    std::vector<uint8_t> data_;
};

} // namespace bgv
