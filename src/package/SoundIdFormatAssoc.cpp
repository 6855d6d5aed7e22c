/*
 * Writes the sound-to-format list as tagged chunks, one 8-byte pair chunk per entry and then an
 * end tag, and reads it back from the start of the stream. Loading skips chunks with other tags
 * and pair chunks smaller than 8 bytes, and ignores extra payload bytes, so pairs carrying more
 * data still load.
 */
#include "package/SoundIdFormatAssoc.h"

#include "package/StreamIO.h"
#include "rtl/Exceptions.h"

#include <algorithm>

namespace package {

namespace {

// The pair payload as written: 4-byte ID, 1-byte format, 3 zero bytes.
constexpr int32_t kPairSize = 8;

} // namespace

const TSoundIDFormat* TSoundIDFormatAssoc::Get(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return &pairs_[static_cast<size_t>(index)];
}

TPzSoundFormat TSoundIDFormatAssoc::FormatOf(int32_t soundId) const
{
    // The first match wins, so a later duplicate ID is never returned here.
    const auto at = std::find_if(pairs_.begin(), pairs_.end(), [soundId](const auto& p) { return p.soundId == soundId; });
    return at == pairs_.end() ? TPzSoundFormat::pzsfUnknown : at->format;
}

void TSoundIDFormatAssoc::SaveToStream(rtl::TStream& stream) const
{
    for (const TSoundIDFormat& pair : pairs_) {
        io::WriteI32(stream, kPairTag);
        io::WriteI32(stream, kPairSize);
        io::WriteI32(stream, pair.soundId);
        io::WriteU8(stream, static_cast<uint8_t>(pair.format));
        io::WriteBytes(stream, {0, 0, 0});
    }
    // Readers stop at the end tag, so it goes without a size: one pair makes 20 bytes.
    io::WriteI32(stream, kEndTag);
}

void TSoundIDFormatAssoc::LoadFromStream(rtl::TStream& stream)
{
    Clear();
    // Rewinds, so the whole stream is read whatever its position was.
    stream.SetPosition(0);
    for (int32_t tag; (tag = io::ReadI32(stream)) != kEndTag;) {
        const int32_t size = io::ReadI32(stream);
        if (size < 0)
            throw rtl::EReadError(); // a negative size would step backwards for ever
        if (tag == kPairTag && size >= kPairSize) {
            const int32_t soundId = io::ReadI32(stream);
            const auto format = static_cast<TPzSoundFormat>(io::ReadU8(stream));
            // Skips everything after the 5 bytes read: 3 padding bytes for a written pair, or 7
            // for a 12-byte pair.
            io::Skip(stream, size - 5);
            Add(soundId, format);
        } else {
            io::Skip(stream, size);
        }
    }
}

} // namespace package
