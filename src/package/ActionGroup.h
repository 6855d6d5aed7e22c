/*
 * Declares the action group, which owns its actions and writes them between a start marker and an
 * end tag, with one chunk per action and one caption chunk. Each action keeps a pointer back to
 * its group.
 */
#pragma once

#include "package/ActionItem.h"
#include "rtl/Stream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace package {

// A captioned list of actions.
class TActionGroup {
public:
    // These values are written into saved streams and compared on loading, so changing one makes
    // existing streams load without it.
    static constexpr uint32_t kStartMarker = 0x00CEECEE;
    static constexpr uint32_t kActionTag = 0x00CEECEF;
    static constexpr uint32_t kCaptionTag = 0x00CEECED;
    static constexpr uint32_t kEndTag = 0x00CEECE0;

    TActionGroup() = default;
    // Copies are disallowed because each action keeps a pointer to the group that made it.
    TActionGroup(const TActionGroup&) = delete;
    TActionGroup& operator=(const TActionGroup&) = delete;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }

    TActionItem& AddAction();
    void DeleteAction(int index);
    void Clear() { actions_.clear(); }
    // The index is checked; the reference stays valid until that action is deleted or the group
    // cleared.
    TActionItem& Actions(int index) const;
    int ActionCount() const { return static_cast<int>(actions_.size()); }
    bool HasActionID(int32_t id) const;

    void SaveToStream(rtl::TStream& stream) const;
    // A stream that does not start with the group marker loads nothing and raises nothing.
    void LoadFromStream(rtl::TStream& stream);

private:
    std::string caption_;
    // Held by pointer, so references and pointers to actions survive the list growing.
    std::vector<std::unique_ptr<TActionItem>> actions_;
};

} // namespace package
