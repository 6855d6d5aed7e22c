#include "bgv/PzBGVTagList.h"

namespace bgv {

TPzBGVTagList::~TPzBGVTagList()
{
    Clear();
}

int TPzBGVTagList::Add(std::unique_ptr<TPzBGVBaseItem> item)
{
    const int index = rtl::TPzPersistentList::Add(item.get());
    item.release(); // owned by the list from here on
    return index;
}

void TPzBGVTagList::Notify(rtl::TPzPersistent* item, Action action)
{
    auto* bgvItem = static_cast<TPzBGVBaseItem*>(item);
    if (action == Added) {
        bgvItem->Owner = this;
    } else if (action == Deleted) {
        bgvItem->Done();
        delete bgvItem;
    }
}

void TPzBGVTagList::Clear()
{
    SetCount(0); // deletes, and so frees, every item
    rtl::TPzPersistentList::Clear();
}

} // namespace bgv
