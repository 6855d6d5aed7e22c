#pragma once

#include "bgv/PzBGVBaseItem.h"

#include <memory>

namespace bgv {

// The items of a document in document order. Owns its items and tells each one its owner.
class TPzBGVTagList : public rtl::TPzPersistentList {
public:
    ~TPzBGVTagList() override;

    int Add(std::unique_ptr<TPzBGVBaseItem> item);
    TPzBGVBaseItem* Item(int index) const { return static_cast<TPzBGVBaseItem*>(Items(index)); }

    void Notify(rtl::TPzPersistent* item, Action action) override;
    void Clear() override;

private:
    using rtl::TPzPersistentList::Add;
};

} // namespace bgv
