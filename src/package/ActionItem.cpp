/*
 * Implements an action: an owned, ordered list of script items with a caption and an ID, run in
 * order, copied by Assign, and saved as chunks. A stream holds a start marker, a header chunk with
 * ID and caption, one length-prefixed chunk per script item, then an end tag. The ID is drawn when
 * the action first joins a group, with HasActionID keeping it unique there.
 */
#include "package/ActionItem.h"

#include "package/ActionGroup.h"
#include "package/IdGenerator.h"
#include "package/ListIndex.h"
#include "package/ScriptChunks.h"
#include "package/StreamIO.h"
#include "rtl/MemoryStream.h"

namespace package {

namespace {

} // namespace

void TActionItem::SetActionGroup(TActionGroup* group)
{
    // Only the first join with a real group draws an ID; later moves, or setting no group, keep
    // it. The predicate accepts an ID that no action of the group has.
    if (!group_ && group)
        id_ = static_cast<int32_t>(DrawId([group](uint32_t id) { return !group->HasActionID(static_cast<int32_t>(id)); }));
    group_ = group;
}

TScriptItem& TActionItem::AddScript()
{
    auto item = std::make_unique<TScriptItem>();
    // Each script item gets a pointer back to the action that owns it.
    item->SetActionOwner(this);
    scripts_.push_back(std::move(item));
    return *scripts_.back();
}

void TActionItem::DeleteScript(int index)
{
    CheckedItem(scripts_, index);
    scripts_.erase(scripts_.begin() + index);
}

TScriptItem& TActionItem::Scripts(int index) const
{
    return *CheckedItem(scripts_, index);
}

void TActionItem::Run() const
{
    for (const auto& script : scripts_)
        script->Execute();
}

void TActionItem::Assign(const TActionItem& source)
{
    // Without this check Clear would delete the source's scripts before they were copied.
    if (&source == this)
        return;
    // ID and group are kept; only scripts and caption are replaced.
    Clear();
    for (const auto& script : source.scripts_)
        AddScript().Assign(*script);
    caption_ = source.caption_;
}

void TActionItem::SaveToStream(rtl::TStream& stream) const
{
    io::WriteU32(stream, kStartMarker);
    chunks::WriteHeader(stream, kHeaderTag, static_cast<uint32_t>(caption_.size()) + 8);
    io::WriteI32(stream, id_);
    io::WriteLengthText(stream, caption_);
    for (const auto& script : scripts_) {
        rtl::TMemoryStream buffer;
        script->SaveToStream(buffer);
        const auto size = static_cast<uint32_t>(buffer.Size());
        // The chunk length counts the four-byte size field plus the script's bytes.
        chunks::WriteHeader(stream, kScriptTag, size + 4);
        io::WriteU32(stream, size);
        io::WriteBytes(stream, buffer.Bytes());
    }
    chunks::WriteEnd(stream, kEndTag);
}

void TActionItem::LoadFromStream(rtl::TStream& stream)
{
    // Unlike a group, an action with a wrong marker throws rather than loading nothing.
    if (io::ReadU32(stream) != kStartMarker)
        throw EActionItemErr("Invalid action item stream.");
    chunks::ReadUntilEnd(stream, kEndTag, [&](uint32_t tag, uint32_t) {
        if (tag == kHeaderTag) {
            // The stored ID replaces the one drawn on joining the group, and is not checked
            // against the group's other actions.
            id_ = io::ReadI32(stream);
            caption_ = io::ReadLengthText(stream);
            return true;
        }
        if (tag == kScriptTag) {
            const uint32_t size = io::ReadU32(stream);
            rtl::TMemoryStream buffer = io::ReadEmbedded(stream, size);
            // Scripts read are appended after any the action already has.
            AddScript().LoadFromStream(buffer);
            return true;
        }
        return false;
    });
}

} // namespace package
