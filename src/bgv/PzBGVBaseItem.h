#pragma once

#include "rtl/PzPersistentList.h"
#include "rtl/Stream.h"

#include <cstdint>
#include <memory>

namespace bgv {

class TPzBGVTagList;

// One item of a BGV document: a tag, a body and the kind's published properties.
class TPzBGVBaseItem : public rtl::TPzPersistent {
public:
    // Creates an item of a kind and runs its Init, as every item is created.
    template <typename Kind>
    static std::unique_ptr<Kind> Create()
    {
        auto item = std::make_unique<Kind>();
        item->Init();
        return item;
    }

    ~TPzBGVBaseItem() override = default;

    int32_t ObjectID = 0;
    TPzBGVTagList* Owner = nullptr; // not owned

    // Virtual operations, in slot order.
    virtual int GetTag() const { return 0; }
    virtual void Init() {}
    virtual void Done() {}
    virtual void WriteBody(rtl::TStream& stream) const {}
    virtual void ReadBody(rtl::TStream& stream) {}

    // Writes tag, body and properties.
    void SaveToStream(rtl::TStream& stream) const;
    // Reads body and properties; the caller has read the tag.
    void LoadFromStream(rtl::TStream& stream);

protected:
    TPzBGVBaseItem() = default;

    // The kind's published properties in stored order: ordinals as signed 32-bit values.
    virtual void WriteProperties(rtl::TStream& stream) const {}
    virtual void ReadProperties(rtl::TStream& stream) {}
};

// A body writes its length byte (0..254) and bytes, or 255, a 32-bit length and the body
// compressed, when it is longer.
constexpr int kCompressedBodyMarker = 255;
// A compressed body that inflates beyond this is corrupt: an item's body is at most one
// 32-bit picture, and a small document must not claim gigabytes.
constexpr int64_t kMaxItemBodySize = int64_t(128) << 20;

} // namespace bgv
