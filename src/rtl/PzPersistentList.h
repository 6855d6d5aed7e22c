#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rtl {

// Root of the objects that persistent lists hold and the reflection can store.
class TPzPersistent {
public:
    virtual ~TPzPersistent() = default;
};

// A list of object references with overridable growth and change notification; the base of
// the program's persistent lists. The base class does not own its items.
class TPzPersistentList : public TPzPersistent {
public:
    enum Action { Added = 0, Deleted = 2 };
    static constexpr int kMaxListSize = 134217727;

    TPzPersistentList() = default;
    TPzPersistentList(const TPzPersistentList&) = delete;
    TPzPersistentList& operator=(const TPzPersistentList&) = delete;
    ~TPzPersistentList() override;

    int Add(TPzPersistent* item);
    void Delete(int index);
    TPzPersistent* Items(int index) const;
    int Count() const { return count_; }
    int Capacity() const { return static_cast<int>(items_.size()); }
    void SetCount(int count);
    void SetCapacity(int capacity);

    // Virtual operations, in slot order.
    virtual void Grow();
    virtual void Notify(TPzPersistent* item, Action action);
    [[noreturn]] virtual void Error(const std::string& format, int number);
    virtual void Clear();

private:
    std::vector<TPzPersistent*> items_; // size() is the capacity
    int count_ = 0;
};

} // namespace rtl
