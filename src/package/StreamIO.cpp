/*
 * Thin wrappers over rtl::StreamFunc for fixed-width integers, plus raw, text and length-prefixed
 * transfers. Every counted read and skip first calls RequireRemaining, so a bogus length taken
 * from the data fails before a buffer is sized or the position moves.
 */
#include "package/StreamIO.h"

#include "rtl/PzStreamFunc.h"

namespace package::io {

uint8_t ReadU8(rtl::TStream& stream)
{
    return rtl::StreamFunc().ReadByte(stream);
}

uint16_t ReadU16(rtl::TStream& stream)
{
    return rtl::StreamFunc().ReadWord(stream);
}

uint32_t ReadU32(rtl::TStream& stream)
{
    // Unsigned values pass through the signed reader as the same bits, so a stored -1 comes back
    // as 4294967295.
    return static_cast<uint32_t>(rtl::StreamFunc().ReadInteger(stream));
}

int32_t ReadI32(rtl::TStream& stream)
{
    return rtl::StreamFunc().ReadInteger(stream);
}

void WriteU8(rtl::TStream& stream, uint8_t value)
{
    rtl::StreamFunc().WriteByte(value, stream);
}

void WriteU16(rtl::TStream& stream, uint16_t value)
{
    rtl::StreamFunc().WriteWord(value, stream);
}

void WriteU32(rtl::TStream& stream, uint32_t value)
{
    rtl::StreamFunc().WriteInteger(static_cast<int32_t>(value), stream);
}

void WriteI32(rtl::TStream& stream, int32_t value)
{
    rtl::StreamFunc().WriteInteger(value, stream);
}

std::vector<uint8_t> ReadBytes(rtl::TStream& stream, int64_t count)
{
    // Checking before allocating keeps a huge count from a damaged file from reserving memory it
    // cannot fill.
    stream.RequireRemaining(count);
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    stream.ReadBuffer(bytes.data(), count);
    return bytes;
}

std::string ReadText(rtl::TStream& stream, int64_t count)
{
    stream.RequireRemaining(count);
    std::string text(static_cast<size_t>(count), '\0');
    stream.ReadBuffer(text.data(), count);
    return text;
}

void WriteBytes(rtl::TStream& stream, const std::vector<uint8_t>& bytes)
{
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void WriteText(rtl::TStream& stream, const std::string& text)
{
    stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

std::string ReadLengthText(rtl::TStream& stream)
{
    // The u32 widens to a non-negative int64, up to 4294967295, and ReadText then rejects any
    // length beyond what remains.
    const uint32_t n = ReadU32(stream);
    return ReadText(stream, n);
}

void WriteLengthText(rtl::TStream& stream, const std::string& text)
{
    WriteU32(stream, static_cast<uint32_t>(text.size()));
    WriteText(stream, text);
}

void Skip(rtl::TStream& stream, int64_t count)
{
    stream.RequireRemaining(count);
    // Because of the check, a skip past the end raises instead of leaving the position beyond the
    // data.
    stream.Seek(count, rtl::SeekOrigin::Current);
}

rtl::TMemoryStream ReadEmbedded(rtl::TStream& stream, int64_t count)
{
    // The copy stands alone, so its reader sees only these count bytes.
    return rtl::TMemoryStream(ReadBytes(stream, count));
}

} // namespace package::io
