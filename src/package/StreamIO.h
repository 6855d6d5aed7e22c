#pragma once

#include "rtl/MemoryStream.h"
#include "rtl/Stream.h"

#include <cstdint>
#include <string>
#include <vector>

// Small checked readers and writers the package formats share on top of rtl::StreamFunc().
// Every length is checked against the bytes that remain before anything is allocated.
namespace package::io {

uint8_t ReadU8(rtl::TStream& stream);
uint16_t ReadU16(rtl::TStream& stream);
uint32_t ReadU32(rtl::TStream& stream);
int32_t ReadI32(rtl::TStream& stream);
void WriteU8(rtl::TStream& stream, uint8_t value);
void WriteU16(rtl::TStream& stream, uint16_t value);
void WriteU32(rtl::TStream& stream, uint32_t value);
void WriteI32(rtl::TStream& stream, int32_t value);

// Exactly count bytes; a negative count or one beyond the end raises EReadError.
std::vector<uint8_t> ReadBytes(rtl::TStream& stream, int64_t count);
std::string ReadText(rtl::TStream& stream, int64_t count);
void WriteBytes(rtl::TStream& stream, const std::vector<uint8_t>& bytes);
void WriteText(rtl::TStream& stream, const std::string& text);
// u32 length, then the characters.
std::string ReadLengthText(rtl::TStream& stream);
void WriteLengthText(rtl::TStream& stream, const std::string& text);

// Moves past count bytes, which must all be there.
void Skip(rtl::TStream& stream, int64_t count);
// Copies the next count bytes into a stream of their own, so that a reader of an embedded
// stream cannot run past its chunk.
rtl::TMemoryStream ReadEmbedded(rtl::TStream& stream, int64_t count);

} // namespace package::io
