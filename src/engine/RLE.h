#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

// Run-length coding of 32-bit pixel buffers. A record is a count n >= 1 followed either by the
// word 0 (n transparent pixels) or by n non-zero pixel words (a literal run); the 0..3 bytes
// after the last whole word are appended unchanged.

// The largest encoding of size bytes: 8 bytes per pixel when single pixels alternate.
constexpr size_t MaxEncodedSize(size_t size)
{
    return (size / 4) * 8 + size % 4;
}

// Encodes size bytes into out, which holds at least MaxEncodedSize(size) bytes; returns the
// encoded length.
size_t EncodeRuns(const uint8_t* data, size_t size, uint8_t* out);

// The coding of the same pixels in reverse order (a half turn of an image), made from a coding
// without decoding it: out receives exactly size bytes. Records are mirrored as they are read;
// a malformed record ends the work and leaves the rest of out as it is. Returns false then.
bool ReverseRuns(const uint8_t* encoded, size_t size, uint8_t* out);

// Decodes into dest, which holds destSize bytes; returns the bytes written. Nothing happens
// for a missing buffer. A record that would read past the encoded bytes or write past dest
// ends the decoding there (the tail is copied only after a complete decoding).
size_t DecodeRuns(const uint8_t* encoded, size_t encodedSize, uint8_t* dest, size_t destSize);

// The coder one game reuses for all its piece images: SetEncodeSource and Encode per image
// (the caller copies the result out), SetDecodeSource and Decode per draw.
class TRLE {
public:
    // Remembers the buffer to encode (not owned; it must stay valid until Encode). Nothing for
    // a missing or empty buffer.
    void SetEncodeSource(const void* data, int32_t size);
    void Encode();
    // The result of Encode, valid until the next Encode.
    const uint8_t* EncodedData() const { return encoded_; }
    int32_t EncodedSize() const { return encodedSize_; }
    // The length of the last encoded source, or the expected length of a decoding.
    int32_t PlainSize() const { return plainSize_; }

    // Remembers encoded bytes (not owned) and makes an owned buffer of decodedSize bytes.
    // Nothing for missing bytes or encodedSize 0.
    void SetDecodeSource(const uint8_t* encoded, int32_t decodedSize, int32_t encodedSize);
    void Decode();
    // The encode source or, after SetDecodeSource, the decode buffer.
    const uint8_t* PlainData() const { return plain_; }
    // After Decode, the bytes written.
    int32_t PlainDataSize() const { return plainDataSize_; }

private:
    void Reserve(std::unique_ptr<uint8_t[]>& buffer, size_t& capacity, size_t size);

    std::unique_ptr<uint8_t[]> output_;
    size_t outputCapacity_ = 0;
    std::unique_ptr<uint8_t[]> decodeBuffer_;
    size_t decodeCapacity_ = 0;
    const uint8_t* encoded_ = nullptr;
    int32_t plainSize_ = 0;
    int32_t encodedSize_ = 0;
    const uint8_t* plain_ = nullptr;
    int32_t plainDataSize_ = 0;
    bool ownsPlainData_ = false;
};

} // namespace engine
