/*
 * Runs, copies and serializes script items. Execute sends every item through one function-local
 * hook that SetScriptCommandHook replaces. An item's stream has a start marker, then one item
 * chunk holding the ID and the parameter stream, then an end chunk.
 */
#include "package/ScriptItem.h"

#include "package/ScriptChunks.h"
#include "package/StreamIO.h"
#include "rtl/MemoryStream.h"

namespace package {

namespace {

// Built on first use and shared by every caller in the process.
TScriptCommandHook& Hook()
{
    static TScriptCommandHook hook;
    return hook;
}

} // namespace

void SetScriptCommandHook(TScriptCommandHook hook)
{
    Hook() = std::move(hook);
}

const TScriptCommandHook& ScriptCommandHook()
{
    return Hook();
}

void TScriptItem::Execute() const
{
    // Copied first: the dispatcher may replace the hook or free this item while it runs.
    const TScriptCommandHook hook = Hook();
    if (hook)
        hook(sender_, id_, parameter_);
}

void TScriptItem::Assign(const TScriptItem& source)
{
    id_ = source.id_;
    parameter_.Assign(source.parameter_);
}

void TScriptItem::SaveToStream(rtl::TStream& stream) const
{
    // The parameters are serialized first so their size can go in the chunk.
    rtl::TMemoryStream params;
    parameter_.SaveToStream(params);
    const auto size = static_cast<uint32_t>(params.Size());

    io::WriteU32(stream, kStartMarker);
    // The stored length is 4 more than the payload; readers never relied on it.
    chunks::WriteHeader(stream, kItemTag, size + 12);
    io::WriteI32(stream, id_);
    io::WriteU32(stream, size);
    io::WriteBytes(stream, params.Bytes());
    chunks::WriteEnd(stream, kEndTag);
}

void TScriptItem::LoadFromStream(rtl::TStream& stream)
{
    if (io::ReadU32(stream) != kStartMarker)
        throw EScriptItemErr("Invalid script item stream.");
    // Chunks with other tags are skipped by their length. The ID is overwritten, while the
    // parameters are appended to any already held.
    chunks::ReadUntilEnd(stream, kEndTag, [&](uint32_t tag, uint32_t) {
        if (tag != kItemTag)
            return false;
        id_ = io::ReadI32(stream);
        const uint32_t size = io::ReadU32(stream);
        rtl::TMemoryStream params = io::ReadEmbedded(stream, size);
        parameter_.LoadFromStream(params);
        return true;
    });
}

void AddText(TScriptItem& item, const std::string& text)
{
    // Only the characters are stored, with no terminator; the size is narrowed to int32.
    item.Parameter().Add(TScriptParam::kText, static_cast<int32_t>(text.size()), text.data());
}

} // namespace package
