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
    // The memory a document may take once read (items, pictures, vertices); a package's
    // splash of sixty million items took 2.4 GiB.
    static constexpr int64_t kMaxBytes = int64_t(128) << 20;

    TPzBGVTagList Items;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Reserved = 0;
    std::function<void(TPzCustomBGVClass* sender)> OnChange;

    void Clear() { Items.Clear(); }
    bool Empty() const { return Items.Count() == 0; }

    void SaveToStream(rtl::TStream& stream) const;
    // A version other than 1 leaves the document empty; a stream that ends early raises
    // rtl::EReadError, and so does a document of more than kMaxBytes, which is left empty.
    // Unknown tags are skipped.
    void LoadFromStream(rtl::TStream& stream);
};

class TPzBGVClass : public TPzCustomBGVClass {};

} // namespace bgv
