/*
 * Writes chunk headers and reads a chunk sequence up to its end tag.
 */
#include "package/ScriptChunks.h"

#include "package/StreamIO.h"

namespace package::chunks {

void WriteHeader(rtl::TStream& stream, uint32_t tag, uint32_t length)
{
    io::WriteU32(stream, tag);
    io::WriteU32(stream, length);
}

void WriteEnd(rtl::TStream& stream, uint32_t endTag)
{
    WriteHeader(stream, endTag, 0);
}

// The length is used only to skip chunks the reader does not know. A known chunk is read by its
// layout, so the stream's position after it depends on what the reader consumed.
void ReadUntilEnd(rtl::TStream& stream, uint32_t endTag, const ChunkReader& reader)
{
    for (;;) {
        const uint32_t tag = io::ReadU32(stream);
        const uint32_t length = io::ReadU32(stream);
        if (tag == endTag)
            return;
        if (!reader(tag, length))
            io::Skip(stream, length);
    }
}

} // namespace package::chunks
