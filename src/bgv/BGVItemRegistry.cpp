/*
 * Keeps a list of tag and factory pairs that turns a tag read from a document into a new item of
 * its kind. The constructor registers the four built-in kinds, and one shared registry is made on
 * first use.
 */
#include "bgv/BGVItemRegistry.h"

#include "bgv/PzBGVBitmapItem.h"
#include "bgv/PzBGVCommonItem.h"
#include "bgv/PzBGVShape.h"

#include <algorithm>

namespace bgv {

TBGVItemRegistry::TBGVItemRegistry()
{
    Register(TPzBGVShowFrame::kTag, FactoryOf<TPzBGVShowFrame>());
    Register(TPzBGVBitmapItem::kTag, FactoryOf<TPzBGVBitmapItem>());
    Register(TPzBGVPlaceObject::kTag, FactoryOf<TPzBGVPlaceObject>());
    Register(TPzBGVShape::kTag, FactoryOf<TPzBGVShape>());
}

void TBGVItemRegistry::Register(int tag, TBGVItemFactory factory)
{
    // A tag that is already known has its factory replaced in place, so each tag appears once.
    const auto known = std::find_if(kinds_.begin(), kinds_.end(), [&](const auto& kind) { return kind.first == tag; });
    if (known != kinds_.end())
        known->second = std::move(factory);
    else
        kinds_.emplace_back(tag, std::move(factory));
}

std::unique_ptr<TPzBGVBaseItem> TBGVItemRegistry::Create(int tag) const
{
    for (const auto& [kindTag, factory] : kinds_)
        if (kindTag == tag)
            return factory();
    return nullptr;
}

TBGVItemRegistry& BGVItemRegistry()
{
    // A function-local static, built on the first call.
    static TBGVItemRegistry registry;
    return registry;
}

} // namespace bgv
