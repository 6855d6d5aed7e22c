#pragma once

#include "rtl/Stream.h"

#include <cstdint>
#include <functional>

// The chunk scheme of the script streams: a u32 start marker, then chunks of u32 tag, u32
// length and payload, up to an end chunk (its tag and length 0).
namespace package::chunks {

void WriteHeader(rtl::TStream& stream, uint32_t tag, uint32_t length);
void WriteEnd(rtl::TStream& stream, uint32_t endTag);

// Reads chunks up to and including the end chunk. The reader reads the payload of a chunk it
// knows by its layout and returns true; it returns false for a chunk it does not know, which is
// then skipped by its length.
using ChunkReader = std::function<bool(uint32_t tag, uint32_t length)>;
void ReadUntilEnd(rtl::TStream& stream, uint32_t endTag, const ChunkReader& reader);

} // namespace package::chunks
