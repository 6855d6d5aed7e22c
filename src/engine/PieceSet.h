#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A set of pieces by their row-major index: membership, insertion and removal in constant
// time, and a list of the members (in no particular order), so that walking a few held pieces
// of a large board costs only them.
class TPieceSet {
public:
    bool Contains(size_t i) const { return i < at_.size() && at_[i] != 0; }
    bool Empty() const { return members_.empty(); }
    size_t Size() const { return members_.size(); }
    const std::vector<uint32_t>& Members() const { return members_; }

    void Insert(size_t i)
    {
        if (Contains(i))
            return;
        if (i >= at_.size())
            at_.resize(i + 1, 0);
        members_.push_back(static_cast<uint32_t>(i));
        at_[i] = static_cast<uint32_t>(members_.size());
    }
    void Erase(size_t i)
    {
        if (!Contains(i))
            return;
        // The last member takes the place of the one that goes.
        const uint32_t last = members_.back();
        members_[at_[i] - 1] = last;
        at_[last] = at_[i];
        members_.pop_back();
        at_[i] = 0;
    }
    void Toggle(size_t i) { Contains(i) ? Erase(i) : Insert(i); }
    void Clear()
    {
        for (const uint32_t i : members_)
            at_[i] = 0;
        members_.clear();
    }

private:
    std::vector<uint32_t> at_; // each piece's place in members_ plus one; 0 when not a member
    std::vector<uint32_t> members_;
};

} // namespace engine
