#pragma once

#include "rtl/MemoryStream.h"
#include "rtl/Stream.h"

#include <cstdint>
#include <string>

namespace rtl {

// The little-endian reader and writer shared by every package format: integers, strings,
// blocks, zlib-compressed buffers and Base64 text. Stateless; use the one instance that
// StreamFunc() returns.
class TPzStreamFunc {
public:
    // Inflated data beyond this size is refused as corrupt.
    static constexpr int64_t kMaxInflatedSize = int64_t(1) << 30;

    void WriteByte(uint8_t value, TStream& stream) const;
    void WriteWord(uint16_t value, TStream& stream) const;
    void WriteInteger(int32_t value, TStream& stream) const;
    void WriteString(const std::string& text, TStream& stream) const;

    uint8_t ReadByte(TStream& stream) const;
    uint16_t ReadWord(TStream& stream) const;
    int32_t ReadInteger(TStream& stream) const;
    // A length n <= 0 reads as the empty string.
    std::string ReadString(TStream& stream) const;
    std::string ReadChars(TStream& stream, int32_t count) const;

    // Integer size of source, then its content from position 0; no source writes 0 only.
    void WriteBlock(TStream* source, TStream& stream) const;
    // Integer n, then n bytes into target (resized to n), which is left at position 0.
    void ReadBlock(TStream& target, TStream& stream) const;

    // Both leave the target empty on any failure and raise nothing. Inflating stops as soon as
    // the output passes limit; the target is allocated once, at its final size.
    void CompressStream(const TMemoryStream& source, TMemoryStream& target) const;
    void DecompressStream(const TMemoryStream& source, TMemoryStream& target,
                          int64_t limit = kMaxInflatedSize) const;

    std::string EncodeBase64(TStream& stream) const;
    // Clears the stream and decodes text into it; false on a character outside the alphabet
    // and "=" (the bytes decoded before it stay), or on a single dangling data character.
    bool DecodeBase64(const std::string& text, TStream& stream) const;
};

const TPzStreamFunc& StreamFunc();

} // namespace rtl
