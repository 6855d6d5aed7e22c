/*
 * Writes and reads one document item in its stream layout: the tag, then the body's length and
 * bytes, then the kind's properties. The body is first written to a memory stream so that its
 * length is known before anything is written.
 */
#include "bgv/PzBGVBaseItem.h"

#include "rtl/MemoryStream.h"
#include "rtl/PzStreamFunc.h"

namespace bgv {

void TPzBGVBaseItem::SaveToStream(rtl::TStream& stream) const
{
    const rtl::TPzStreamFunc& f = rtl::StreamFunc();
    const int tag = GetTag();
    // Tags 0 to 254 take one byte. Byte 255 is the escape that is followed by a 16-bit word, so
    // tag 255 itself uses the word form.
    if (tag < 255) {
        f.WriteByte(static_cast<uint8_t>(tag), stream);
    } else {
        f.WriteByte(255, stream);
        f.WriteWord(static_cast<uint16_t>(tag), stream);
    }

    rtl::TMemoryStream body;
    WriteBody(body);
    // Bodies of 0 to 254 bytes are stored raw after their length byte. Longer bodies are
    // compressed and follow a 32-bit packed size.
    if (body.Size() < kCompressedBodyMarker) {
        f.WriteByte(static_cast<uint8_t>(body.Size()), stream);
        body.SaveToStream(stream);
    } else {
        rtl::TMemoryStream packed;
        f.CompressStream(body, packed);
        f.WriteByte(kCompressedBodyMarker, stream);
        f.WriteInteger(static_cast<int32_t>(packed.Size()), stream);
        packed.SaveToStream(stream);
    }
    WriteProperties(stream);
}

void TPzBGVBaseItem::LoadFromStream(rtl::TStream& stream)
{
    const rtl::TPzStreamFunc& f = rtl::StreamFunc();
    const uint8_t size = f.ReadByte(stream);
    rtl::TMemoryStream body;
    if (size < kCompressedBodyMarker) {
        body.SetSize(size);
        stream.ReadBuffer(body.Memory(), size);
    } else {
        const int32_t packedSize = f.ReadInteger(stream);
        // Checked before SetSize, so a packed size larger than the rest of the stream is not used
        // to size the buffer.
        stream.RequireRemaining(packedSize);
        rtl::TMemoryStream packed;
        packed.SetSize(packedSize);
        stream.ReadBuffer(packed.Memory(), packedSize);
        f.DecompressStream(packed, body, kMaxItemBodySize); // corrupt data leaves it empty; ReadBody then fails
    }
    // ReadBody must start at the body's first byte.
    body.SetPosition(0);
    ReadBody(body);
    ReadProperties(stream);
}

} // namespace bgv
