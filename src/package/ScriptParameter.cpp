/*
 * Holds a script's parameter list as kind-tagged byte payloads. Integers are stored as 4
 * little-endian bytes. The list is saved as a start marker, then one chunk per parameter holding
 * kind, size and bytes, then an end chunk. Loading appends chunks in stream order.
 */
#include "package/ScriptParameter.h"

#include "package/ListIndex.h"
#include "package/ScriptChunks.h"
#include "package/StreamIO.h"

namespace package {

// Little-endian; bytes past the fourth are ignored. Example: 01 02 00 00 gives 513.
int32_t TScriptParam::AsInteger() const
{
    if (data.size() < 4)
        return 0;
    return static_cast<int32_t>(uint32_t(data[0]) | (uint32_t(data[1]) << 8) |
                                (uint32_t(data[2]) << 16) | (uint32_t(data[3]) << 24));
}

void TScriptParameter::Add(int32_t kind, int32_t size, const void* data)
{
    TScriptParam param;
    param.kind = kind;
    // A size of zero or less gives empty data, and data is then not read.
    if (size > 0) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        param.data.assign(bytes, bytes + size);
    }
    items_.push_back(std::move(param));
}

void TScriptParameter::AddInteger(int32_t value)
{
    // Example: -1 is stored as FF FF FF FF.
    const auto v = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                              static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    Add(TScriptParam::kInteger, 4, bytes);
}

void TScriptParameter::Delete(int index)
{
    // The index is checked by CheckedItem before the erase.
    CheckedItem(items_, index);
    items_.erase(items_.begin() + index);
}

const TScriptParam& TScriptParameter::Items(int index) const
{
    return CheckedItem(items_, index);
}

bool TScriptParameter::operator==(const TScriptParameter& other) const
{
    return items_ == other.items_;
}

void TScriptParameter::SaveToStream(rtl::TStream& stream) const
{
    io::WriteU32(stream, kStartMarker);
    for (const TScriptParam& param : items_) {
        const auto size = static_cast<uint32_t>(param.data.size());
        // The chunk length counts the kind and size words: an integer parameter gives 12.
        chunks::WriteHeader(stream, kParamTag, size + 8);
        io::WriteU32(stream, static_cast<uint32_t>(param.kind));
        io::WriteU32(stream, size);
        io::WriteBytes(stream, param.data);
    }
    chunks::WriteEnd(stream, kEndTag);
}

// The list is not cleared first, so loading twice duplicates the parameters.
void TScriptParameter::LoadFromStream(rtl::TStream& stream)
{
    if (io::ReadU32(stream) != kStartMarker)
        throw EScriptParamErr("Invalid script parameter stream.");
    chunks::ReadUntilEnd(stream, kEndTag, [&](uint32_t tag, uint32_t) {
        if (tag != kParamTag)
            return false;
        TScriptParam param;
        param.kind = io::ReadI32(stream);
        const uint32_t size = io::ReadU32(stream);
        param.data = io::ReadBytes(stream, size);
        items_.push_back(std::move(param));
        return true;
    });
}

} // namespace package
