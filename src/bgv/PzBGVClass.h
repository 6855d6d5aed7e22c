#pragma once

#include "bgv/PzBGVTagList.h"
#include "rtl/PzComponent.h"
#include "rtl/Stream.h"

#include <cstdint>
#include <functional>

namespace bgv {

// One BGV document: pictures and shapes defined once by object number, placed on depth
// levels, and shown frame by frame.
class TPzCustomBGVClass : public rtl::TPzComponent {
public:
    static constexpr uint8_t kVersion = 1;

    TPzBGVTagList Items;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Reserved = 0;
    std::function<void(TPzCustomBGVClass* sender)> OnChange;

    void Clear() { Items.Clear(); }
    bool Empty() const { return Items.Count() == 0; }

    void SaveToStream(rtl::TStream& stream) const;
    // A version other than 1 leaves the document empty; a stream that ends early raises
    // rtl::EReadError. Unknown tags are skipped.
    void LoadFromStream(rtl::TStream& stream);
};

class TPzBGVClass : public TPzCustomBGVClass {};

} // namespace bgv
