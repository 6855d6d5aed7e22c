/*
 * Keeps item pointers it does not own in a vector whose size is the capacity. count_ marks the
 * slots in use, and slots past it hold null. Add widens the storage through the virtual Grow. Add
 * and Delete report non-null items through the virtual Notify. Every bounds failure goes through
 * the virtual Error, which throws EListError. SetCapacity refuses to drop below the count.
 */
#include "rtl/PzPersistentList.h"

#include "rtl/Exceptions.h"

namespace rtl {

TPzPersistentList::~TPzPersistentList()
{
    // Clear is virtual, but from the destructor only the base behaviour can run; descendants
    // that own their items clear themselves in their own destructors.
    TPzPersistentList::Clear();
}

int TPzPersistentList::Add(TPzPersistent* item)
{
    if (count_ == Capacity())
        Grow();
    items_[static_cast<size_t>(count_)] = item;
    const int index = count_++;
    if (item)
        Notify(item, Added);
    return index;
}

void TPzPersistentList::Delete(int index)
{
    if (index < 0 || index >= count_)
        Error("List index out of bounds (%d)", index);
    TPzPersistent* item = items_[static_cast<size_t>(index)];
    items_.erase(items_.begin() + index);
    // Restores the vector's size, since that size is the capacity, and leaves a null slot at the
    // end.
    items_.push_back(nullptr); // keep the capacity
    --count_;
    if (item)
        Notify(item, Deleted);
}

TPzPersistent* TPzPersistentList::Items(int index) const
{
    if (index < 0 || index >= count_)
        const_cast<TPzPersistentList*>(this)->Error("List index out of bounds (%d)", index);
    return items_[static_cast<size_t>(index)];
}

void TPzPersistentList::SetCount(int count)
{
    if (count < 0 || count > kMaxListSize)
        Error("List count out of bounds (%d)", count);
    if (count > Capacity())
        SetCapacity(count);
    if (count > count_) {
        std::fill(items_.begin() + count_, items_.begin() + count, nullptr);
        count_ = count;
    } else {
        // Shrinking deletes from the end one item at a time, so each dropped non-null item reaches
        // Notify.
        while (count_ > count)
            Delete(count_ - 1);
    }
}

void TPzPersistentList::SetCapacity(int capacity)
{
    if (capacity < count_ || capacity > kMaxListSize)
        Error("List capacity out of bounds (%d)", capacity);
    items_.resize(static_cast<size_t>(capacity), nullptr);
}

void TPzPersistentList::Grow()
{
    const int capacity = Capacity();
    // Growth steps: capacity 0 gives 4, 8 gives 12, 64 gives 80, and 100 gives 125.
    const int delta = capacity > 64 ? capacity / 4 : capacity > 8 ? 16 : 4;
    SetCapacity(capacity + delta);
}

void TPzPersistentList::Notify(TPzPersistent*, Action) {}

void TPzPersistentList::Error(const std::string& format, int number)
{
    std::string message = format;
    // Only the first %d is filled in; for example, index 7 gives "List index out of bounds (7)".
    const size_t at = message.find("%d");
    if (at != std::string::npos)
        message.replace(at, 2, std::to_string(number));
    throw EListError(message);
}

void TPzPersistentList::Clear()
{
    items_.clear();
    items_.shrink_to_fit();
    count_ = 0;
}

} // namespace rtl
