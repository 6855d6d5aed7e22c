/*
 * Reads and writes a template block: a 32-bit length, then a compressed payload holding a
 * class-count byte with a width and height byte per class, a template-count word, and per template
 * two size bytes, two word-length-prefixed images and a flags byte. Reading checks the bytes left
 * before each resize, so a damaged count raises instead of allocating a huge vector. Writing
 * refuses any value that its byte or word field cannot hold.
 */
#include "engine/PzPieceTemplate.h"

#include "rtl/Exceptions.h"
#include "rtl/MemoryStream.h"
#include "rtl/PzStreamFunc.h"

#include <string>

namespace engine {

namespace {

// Width, height, two image lengths and the flags: the least a template takes.
constexpr int64_t kMinTemplateBytes = 7;
// Far beyond any library (ours inflates to a few hundred KiB); a set that inflates further is
// refused before it takes memory.
constexpr int64_t kMaxTemplateSetSize = int64_t(64) << 20;

} // namespace

TTemplateSet ReadTemplateSet(rtl::TStream& stream)
{
    const rtl::TPzStreamFunc& io = rtl::StreamFunc();
    const int32_t length = io.ReadInteger(stream);
    // The declared length is checked against what the stream still holds before the packed buffer
    // is sized to it.
    stream.RequireRemaining(length);
    rtl::TMemoryStream packed;
    packed.SetSize(length);
    stream.ReadBuffer(packed.Memory(), length);
    rtl::TMemoryStream data;
    io.DecompressStream(packed, data, kMaxTemplateSetSize);
    // An empty result stands for both a damaged stream and one past the limit; a real set inflates
    // to at least three bytes, the class-count byte and the template-count word.
    if (data.Size() == 0)
        throw rtl::EReadError("Stream read error: the template set is damaged or inflates beyond " +
                              std::to_string(kMaxTemplateSetSize >> 20) + " MiB");

    TTemplateSet set;
    const uint8_t classCount = io.ReadByte(data);
    data.RequireRemaining(int64_t(classCount) * 2);
    set.SizeClasses.resize(classCount);
    for (TSizeClass& c : set.SizeClasses) {
        c.Width = io.ReadByte(data);
        c.Height = io.ReadByte(data);
    }
    const uint16_t templateCount = io.ReadWord(data);
    // Every template takes at least seven bytes, so 100 templates need 700 bytes left before the
    // vector grows.
    data.RequireRemaining(templateCount * kMinTemplateBytes);
    set.Templates.resize(templateCount);
    for (TPzPieceTemplate& t : set.Templates) {
        t.TemplateWidth = io.ReadByte(data);
        t.TemplateHeight = io.ReadByte(data);
        for (std::vector<uint8_t>& shape : t.Shapes) {
            const uint16_t n = io.ReadWord(data);
            data.RequireRemaining(n);
            shape.resize(n);
            data.ReadBuffer(shape.data(), n);
        }
        const uint8_t flags = io.ReadByte(data);
        // The high bit of the flags marks a vertical template and the low seven bits hold the size
        // class index, which is why indices above 127 cannot be stored.
        t.Vertical = (flags & 0x80) != 0;
        t.SizeClassIndex = flags & 0x7F;
    }
    return set;
}

void WriteTemplateSet(const TTemplateSet& set, rtl::TStream& stream)
{
    const rtl::TPzStreamFunc& io = rtl::StreamFunc();
    if (set.SizeClasses.size() > 255 || set.Templates.size() > 65535)
        throw rtl::EWriteError("Too many size classes or templates for a template set");
    rtl::TMemoryStream data;
    io.WriteByte(static_cast<uint8_t>(set.SizeClasses.size()), data);
    for (const TSizeClass& c : set.SizeClasses) {
        io.WriteByte(c.Width, data);
        io.WriteByte(c.Height, data);
    }
    io.WriteWord(static_cast<uint16_t>(set.Templates.size()), data);
    for (const TPzPieceTemplate& t : set.Templates) {
        // A refusal here leaves the target stream untouched, because the payload is built in a
        // local buffer and only copied out after compression.
        if (t.TemplateWidth > 255 || t.TemplateHeight > 255 || t.SizeClassIndex > 127 ||
            t.Shapes[0].size() > 65535 || t.Shapes[1].size() > 65535)
            throw rtl::EWriteError("Template does not fit the template set format");
        io.WriteByte(static_cast<uint8_t>(t.TemplateWidth), data);
        io.WriteByte(static_cast<uint8_t>(t.TemplateHeight), data);
        for (const std::vector<uint8_t>& shape : t.Shapes) {
            io.WriteWord(static_cast<uint16_t>(shape.size()), data);
            data.WriteBuffer(shape.data(), static_cast<int64_t>(shape.size()));
        }
        io.WriteByte(static_cast<uint8_t>((t.Vertical ? 0x80 : 0) | t.SizeClassIndex), data);
    }
    rtl::TMemoryStream packed;
    io.CompressStream(data, packed);
    // The packed length goes first, as ReadTemplateSet reads it with ReadInteger before the
    // compressed bytes.
    io.WriteInteger(static_cast<int32_t>(packed.Size()), stream);
    stream.WriteBuffer(packed.Memory(), packed.Size());
}

} // namespace engine
