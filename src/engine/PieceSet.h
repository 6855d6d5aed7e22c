#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A set of pieces by their row-major index: membership in constant time, and the members in
// the order they came in, so that walking a few held pieces of a large board costs only them.
class TPieceSet {
public:
    bool Contains(size_t i) const { return i < in_.size() && in_[i] != 0; }
    bool Empty() const { return members_.empty(); }
    size_t Size() const { return members_.size(); }
    const std::vector<uint32_t>& Members() const { return members_; }

    void Insert(size_t i)
    {
        if (Contains(i))
            return;
        if (i >= in_.size())
            in_.resize(i + 1, 0);
        in_[i] = 1;
        members_.push_back(static_cast<uint32_t>(i));
    }
    void Erase(size_t i)
    {
        if (!Contains(i))
            return;
        in_[i] = 0;
        members_.erase(std::find(members_.begin(), members_.end(), static_cast<uint32_t>(i)));
    }
    void Toggle(size_t i) { Contains(i) ? Erase(i) : Insert(i); }
    void Clear()
    {
        for (const uint32_t i : members_)
            in_[i] = 0;
        members_.clear();
    }

private:
    std::vector<uint8_t> in_;
    std::vector<uint32_t> members_;
};

} // namespace engine
