#pragma once

#include "package/ScriptItem.h"
#include "rtl/Exceptions.h"
#include "rtl/Stream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace package {

class TActionGroup;

class EActionItemErr : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// An ordered list of script items run one after another (the start-up, exit and win actions).
class TActionItem {
public:
    static constexpr uint32_t kStartMarker = 0x00AEEAEE;
    static constexpr uint32_t kHeaderTag = 0x00AEEAED;
    static constexpr uint32_t kScriptTag = 0x00AEEAEF;
    static constexpr uint32_t kEndTag = 0x00AEEAE0;

    TActionItem() = default;
    TActionItem(const TActionItem&) = delete;
    TActionItem& operator=(const TActionItem&) = delete;

    int32_t ID() const { return id_; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }
    TActionGroup* ActionGroup() const { return group_; }
    // Joining a group for the first time draws an ID that no action of that group has.
    void SetActionGroup(TActionGroup* group);

    TScriptItem& AddScript();
    void DeleteScript(int index);
    void Clear() { scripts_.clear(); }
    TScriptItem& Scripts(int index) const;
    int ScriptCount() const { return static_cast<int>(scripts_.size()); }

    // Runs the script items in list order.
    void Run() const;
    // Replaces the scripts by copies and copies the caption (not the ID).
    void Assign(const TActionItem& source);

    void SaveToStream(rtl::TStream& stream) const;
    // Sets ID and caption and appends the scripts read; a wrong marker raises EActionItemErr.
    void LoadFromStream(rtl::TStream& stream);

private:
    int32_t id_ = 0;
    std::string caption_;
    TActionGroup* group_ = nullptr;
    std::vector<std::unique_ptr<TScriptItem>> scripts_;
};

} // namespace package
