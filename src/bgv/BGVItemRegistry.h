#pragma once

#include "bgv/PzBGVBaseItem.h"

#include <functional>
#include <memory>
#include <vector>

namespace bgv {

using TBGVItemFactory = std::function<std::unique_ptr<TPzBGVBaseItem>()>;

// The item kinds a document can hold, found by tag. Holds the four kinds of the format from
// the start; RegisterBGVItem adds or replaces one.
class TBGVItemRegistry {
public:
    TBGVItemRegistry();

    void Register(int tag, TBGVItemFactory factory);
    // A new item of that tag's kind, or none for an unknown tag.
    std::unique_ptr<TPzBGVBaseItem> Create(int tag) const;

private:
    std::vector<std::pair<int, TBGVItemFactory>> kinds_;
};

TBGVItemRegistry& BGVItemRegistry();

template <typename Kind>
TBGVItemFactory FactoryOf()
{
    return [] { return TPzBGVBaseItem::Create<Kind>(); };
}

template <typename Kind>
void RegisterBGVItem(int tag)
{
    BGVItemRegistry().Register(tag, FactoryOf<Kind>());
}

} // namespace bgv
