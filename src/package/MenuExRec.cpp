/*
 * Reads, writes and searches the menu tree. In the stream each level is a u32 count followed by
 * its items, and each item's children follow it at once as a nested level, so reading mirrors
 * writing field by field. ReadTree stops a stream nested deeper than kMaxDepth with a read error.
 * The search, visit and remove helpers all walk the tree depth-first through children.
 */
#include "package/MenuExRec.h"

#include "package/StreamIO.h"
#include "rtl/Exceptions.h"
#include "rtl/MemoryStream.h"

#include <algorithm>

namespace package {

std::string TMenuExRec::DisplayText() const
{
    const std::string& text = caption.empty() ? name : caption;
    if (text.size() <= kMaxDisplayText)
        return text;
    size_t end = kMaxDisplayText;
    // Example: in a 101-byte text whose bytes 99 and 100 form one 2-byte character, byte 100 is a
    // continuation, so end steps back to 99 and 99 bytes plus "..." are returned.
    while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80)
        --end; // a continuation byte: step back to the start of its character
    return text.substr(0, end) + "...";
}

namespace {

TMenuTree ReadTree(rtl::TStream& stream, bool withScripts, int depth)
{
    // Depth 0 is the top level, so levels 0 to 64 read and a 66th level raises EReadError.
    if (depth > TMenuExRec::kMaxDepth)
        throw rtl::EReadError();
    TMenuTree tree;
    const uint32_t count = io::ReadU32(stream);
    for (uint32_t i = 0; i < count; ++i) {
        auto item = std::make_unique<TMenuExRec>();
        item->id = io::ReadU32(stream);
        item->parentId = io::ReadU32(stream);
        item->placement = io::ReadU8(stream);
        item->name = io::ReadLengthText(stream);
        item->caption = io::ReadLengthText(stream);
        item->visible = io::ReadU8(stream);
        item->script.SetID(io::ReadI32(stream));
        if (withScripts) {
            // The script block is length-prefixed; a size of 0 leaves the script with only the ID
            // set above.
            const uint32_t size = io::ReadU32(stream);
            if (size > 0) {
                rtl::TMemoryStream script = io::ReadEmbedded(stream, size);
                item->script.LoadFromStream(script);
            }
        }
        item->reserved = io::ReadI32(stream);
        // Children come right after reserved, in the same order WriteMenuTree writes them.
        item->children = ReadTree(stream, withScripts, depth + 1);
        tree.push_back(std::move(item));
    }
    return tree;
}

} // namespace

TMenuExRec* FindMenu(const TMenuTree& tree, uint32_t id)
{
    for (const auto& item : tree) {
        if (item->id == id)
            return item.get();
        // An item's whole subtree is searched before its later siblings, so with repeated IDs the
        // first in that order wins.
        if (TMenuExRec* found = FindMenu(item->children, id))
            return found;
    }
    return nullptr;
}

void ForEachMenu(const TMenuTree& tree, const std::function<void(TMenuExRec&)>& visit)
{
    for (const auto& item : tree) {
        visit(*item);
        ForEachMenu(item->children, visit);
    }
}

bool RemoveMenu(TMenuTree& tree, uint32_t id)
{
    const auto at = std::find_if(tree.begin(), tree.end(), [id](const auto& item) { return item->id == id; });
    if (at != tree.end()) {
        tree.erase(at);
        return true;
    }
    // Only one item goes: find_if takes the first match at this level, and any_of stops at the
    // first subtree that removed one.
    return std::any_of(tree.begin(), tree.end(), [id](auto& item) { return RemoveMenu(item->children, id); });
}

void WriteMenuTree(rtl::TStream& stream, const TMenuTree& tree)
{
    io::WriteU32(stream, static_cast<uint32_t>(tree.size()));
    for (const auto& item : tree) {
        io::WriteU32(stream, item->id);
        io::WriteU32(stream, item->parentId);
        io::WriteU8(stream, item->placement);
        io::WriteLengthText(stream, item->name);
        io::WriteLengthText(stream, item->caption);
        io::WriteU8(stream, item->visible);
        io::WriteI32(stream, item->script.ID());
        // The script block is written even when it is empty, so the output is always the newer
        // form that ReadMenuTree reads, never the old one.
        rtl::TMemoryStream script;
        item->script.SaveToStream(script);
        io::WriteU32(stream, static_cast<uint32_t>(script.Size()));
        io::WriteBytes(stream, script.Bytes());
        io::WriteI32(stream, item->reserved);
        WriteMenuTree(stream, item->children);
    }
}

TMenuTree ReadMenuTree(rtl::TStream& stream)
{
    return ReadTree(stream, true, 0);
}

TMenuTree ReadOldMenuTree(rtl::TStream& stream)
{
    return ReadTree(stream, false, 0);
}

} // namespace package
