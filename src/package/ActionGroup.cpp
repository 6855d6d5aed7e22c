/*
 * Keeps a group's actions in an owned list and saves them as tagged chunks: a start marker, one
 * chunk per action holding its length-prefixed bytes, a caption chunk and an end tag. Loading goes
 * through AddAction, so each action first gets an ID drawn for this group, which its own stream
 * then overwrites. Saved length fields are truncated to 32 bits.
 */
#include "package/ActionGroup.h"

#include "package/ListIndex.h"
#include "package/ScriptChunks.h"
#include "package/StreamIO.h"
#include "rtl/MemoryStream.h"

#include <algorithm>

namespace package {

TActionItem& TActionGroup::AddAction()
{
    auto action = std::make_unique<TActionItem>();
    // Drawing before the push means HasActionID checks only the actions already in the list.
    action->SetActionGroup(this); // draws its ID before it joins the list
    actions_.push_back(std::move(action));
    return *actions_.back();
}

void TActionGroup::DeleteAction(int index)
{
    // The index goes through CheckedItem first, since vector erase has no bounds check of its own.
    CheckedItem(actions_, index);
    actions_.erase(actions_.begin() + index);
}

TActionItem& TActionGroup::Actions(int index) const
{
    return *CheckedItem(actions_, index);
}

bool TActionGroup::HasActionID(int32_t id) const
{
    return std::any_of(actions_.begin(), actions_.end(),
                       [id](const auto& action) { return action->ID() == id; });
}

void TActionGroup::SaveToStream(rtl::TStream& stream) const
{
    io::WriteU32(stream, kStartMarker);
    for (const auto& action : actions_) {
        rtl::TMemoryStream buffer;
        action->SaveToStream(buffer);
        const auto size = static_cast<uint32_t>(buffer.Size());
        // The chunk length counts the four-byte size field plus the action's bytes: 120 bytes of
        // action give 124.
        chunks::WriteHeader(stream, kActionTag, size + 4);
        io::WriteU32(stream, size);
        io::WriteBytes(stream, buffer.Bytes());
    }
    chunks::WriteHeader(stream, kCaptionTag, static_cast<uint32_t>(caption_.size()) + 4);
    io::WriteLengthText(stream, caption_);
    chunks::WriteEnd(stream, kEndTag);
}

void TActionGroup::LoadFromStream(rtl::TStream& stream)
{
    // A wrong marker returns after consuming its four bytes, leaving the group unchanged.
    if (io::ReadU32(stream) != kStartMarker)
        return;
    // Unknown tags return false, leaving them to ReadUntilEnd.
    chunks::ReadUntilEnd(stream, kEndTag, [&](uint32_t tag, uint32_t) {
        if (tag == kCaptionTag) {
            caption_ = io::ReadLengthText(stream);
            return true;
        }
        if (tag == kActionTag) {
            const uint32_t size = io::ReadU32(stream);
            // Each action parses its own buffer of the declared size rather than the group's
            // stream.
            rtl::TMemoryStream buffer = io::ReadEmbedded(stream, size);
            // Loaded actions are appended; existing ones are kept unless Clear was called first.
            AddAction().LoadFromStream(buffer);
            return true;
        }
        return false;
    });
}

} // namespace package
