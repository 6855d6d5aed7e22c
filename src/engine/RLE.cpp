/*
 * Implements the run-length coder of 32-bit pixel words. EncodeRuns splits the words into zero
 * runs, each stored as a count and a zero word, and literal runs, each stored as a count and its
 * words. DecodeRuns expands records with bounds checks, and ReverseRuns mirrors a coding for a
 * half-turned image without decoding it. TRLE keeps reusable buffers: the encode side borrows the
 * caller's pixels and writes into an owned output sized by MaxEncodedSize, the decode side fills
 * an owned buffer, and ownsPlainData_ records which side was set last, which decides whether
 * Encode or Decode does any work.
 */
#include "engine/RLE.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// memcpy gives a 32-bit load or store at any byte offset, with no alignment requirement.
inline uint32_t LoadWord(const uint8_t* at)
{
    uint32_t v;
    std::memcpy(&v, at, 4);
    return v;
}

inline void StoreWord(uint8_t* at, uint32_t v)
{
    std::memcpy(at, &v, 4);
}

} // namespace

namespace {

// The end of the run of words equal to zero (zeros) or different from zero (!zeros) that
// starts at p. With SSE2 eight words are tested at a time; literal words are copied to out as
// they are scanned, which may write up to 28 bytes past the run (the caller leaves room).
template <bool zeros>
const uint8_t* ScanRun(const uint8_t* p, const uint8_t* end, uint8_t* out)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 32) {
        const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        if constexpr (!zeros) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v0);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), v1);
            out += 32;
        }
        // One bit per word that is zero.
        const int mask = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(v0, zero))) |
                         (_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(v1, zero))) << 4);
        // A zero run stops at the first non-zero word, so its mask is inverted and trimmed to
        // eight bits; a literal run stops at the first zero word. Example: words 5, 7, 0 give a
        // mask with bit 2 set, so ctz is 2 and the run ends at p + 8.
        const int stop = zeros ? (~mask & 0xFF) : mask;
        if (stop != 0)
            return p + 4 * __builtin_ctz(static_cast<unsigned>(stop));
        p += 32;
    }
#endif
    // Finishes the last fewer-than-eight words, or every word when SSE2 is absent.
    for (; p < end && (LoadWord(p) == 0) == zeros; p += 4)
        if constexpr (!zeros) {
            std::memcpy(out, p, 4);
            out += 4;
        }
    return p;
}

} // namespace

size_t EncodeRuns(const uint8_t* data, size_t size, uint8_t* out)
{
    const size_t words = size / 4;
    const uint8_t* p = data;
    const uint8_t* const end = data + words * 4;
    uint8_t* o = out;
    while (p < end) {
        // Example: three zero words, then pixels a and b, encode as 3,0 then 2,a,b, which is 20
        // bytes.
        if (LoadWord(p) == 0) {
            const uint8_t* q = ScanRun<true>(p, end, nullptr);
            StoreWord(o, static_cast<uint32_t>((q - p) / 4));
            StoreWord(o + 4, 0);
            o += 8;
            p = q;
        } else {
            // ScanRun copies the literal words straight after the count slot, so only the count is
            // stored afterwards. The first pixel is non-zero, which is how a decoder tells this
            // record from a zero record.
            const uint8_t* q = ScanRun<false>(p, end, o + 4);
            const size_t bytes = static_cast<size_t>(q - p);
            StoreWord(o, static_cast<uint32_t>(bytes / 4));
            o += 4 + bytes;
            p = q;
        }
    }
    // For size 10, two words are encoded and the two remaining bytes are appended raw.
    const size_t tail = size % 4;
    if (tail > 0)
        std::memcpy(o, end, tail);
    return static_cast<size_t>(o - out) + tail;
}

size_t DecodeRuns(const uint8_t* encoded, size_t encodedSize, uint8_t* dest, size_t destSize)
{
    if (!encoded || !dest)
        return 0;
    // Whole records are multiples of four bytes, so encodedSize % 4 is exactly the raw tail.
    const size_t wordsEnd = encodedSize - encodedSize % 4;
    size_t pos = 0;
    size_t written = 0;
    while (pos < wordsEnd) {
        if (wordsEnd - pos < 8)
            return written; // a count with no word after it
        const uint64_t bytes = uint64_t(LoadWord(encoded + pos)) * 4;
        // written never exceeds destSize, so the subtraction cannot wrap. The 64-bit product keeps
        // a count near 2^32 from wrapping when multiplied by four.
        if (bytes > destSize - written)
            return written;
        if (LoadWord(encoded + pos + 4) == 0) {
            std::memset(dest + written, 0, bytes);
            pos += 8;
        } else {
            // The literal words must all lie before the tail.
            if (bytes > wordsEnd - pos - 4)
                return written;
            std::memcpy(dest + written, encoded + pos + 4, bytes);
            pos += 4 + bytes;
        }
        written += bytes;
    }
    const size_t tail = encodedSize % 4;
    if (tail > destSize - written)
        return written;
    std::memcpy(dest + written, encoded + wordsEnd, tail);
    return written + tail;
}

bool ReverseRuns(const uint8_t* encoded, size_t size, uint8_t* out)
{
    // Only codings of whole words are accepted; a coding with tail bytes returns false at once.
    if (size % 4 != 0)
        return false;
    size_t pos = 0;
    while (pos < size) {
        if (size - pos < 8)
            return false;
        const uint32_t n = LoadWord(encoded + pos);
        const uint32_t first = LoadWord(encoded + pos + 4);
        // A record of length len at pos lands at size - pos - len, its words in reverse order.
        if (first == 0) {
            std::memcpy(out + size - pos - 8, encoded + pos, 8);
            pos += 8;
            continue;
        }
        const uint64_t len = 4 + uint64_t(n) * 4;
        if (n == 0 || len > size - pos)
            return false;
        // The count stays in front of its words, so the mirrored record is still a valid record.
        // Example: 2,a,b at pos 0 of 20 bytes lands at offset 8 as 2,b,a.
        uint8_t* record = out + size - pos - len;
        StoreWord(record, n);
        const uint8_t* from = encoded + pos + 4;
        uint8_t* to = record + len; // one past the last word of the mirrored run
        uint32_t k = 0;
#if defined(__SSE2__)
        for (; k + 4 <= n; k += 4, from += 16, to -= 16) {
            const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
            // The shuffle reverses four words, and the group is stored ending just before `to`.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to - 16), _mm_shuffle_epi32(words, _MM_SHUFFLE(0, 1, 2, 3)));
        }
#endif
        for (; k < n; ++k, from += 4, to -= 4)
            std::memcpy(to - 4, from, 4);
        pos += len;
    }
    return true;
}

// The buffer only grows and its contents are left uninitialised. A size of 0 still gets one byte,
// so the pointer is never null after a call.
void TRLE::Reserve(std::unique_ptr<uint8_t[]>& buffer, size_t& capacity, size_t size)
{
    if (size <= capacity && buffer)
        return;
    buffer = std::make_unique_for_overwrite<uint8_t[]>(size == 0 ? 1 : size);
    capacity = size;
}

void TRLE::SetEncodeSource(const void* data, int32_t size)
{
    // An ignored call keeps the previous source and buffers.
    if (!data || size <= 0)
        return;
    // plain_ will point at the caller's data, so the owned decode buffer is no longer needed.
    decodeBuffer_.reset();
    decodeCapacity_ = 0;
    ownsPlainData_ = false;
    plain_ = static_cast<const uint8_t*>(data);
    plainSize_ = size;
    plainDataSize_ = size;
}

void TRLE::Encode()
{
    // When the last source was a decode buffer, or none was set, nothing is encoded: the result
    // has size 0 and encoded_ points at the output buffer.
    const size_t size = plain_ && !ownsPlainData_ ? static_cast<size_t>(plainSize_) : 0;
    Reserve(output_, outputCapacity_, MaxEncodedSize(size));
    encodedSize_ = size == 0 ? 0 : static_cast<int32_t>(EncodeRuns(plain_, size, output_.get()));
    encoded_ = output_.get();
}

void TRLE::SetDecodeSource(const uint8_t* encoded, int32_t decodedSize, int32_t encodedSize)
{
    if (!encoded || encodedSize <= 0 || decodedSize < 0)
        return;
    encoded_ = encoded;
    encodedSize_ = encodedSize;
    plainSize_ = decodedSize;
    Reserve(decodeBuffer_, decodeCapacity_, static_cast<size_t>(decodedSize));
    plain_ = decodeBuffer_.get();
    plainDataSize_ = decodedSize;
    ownsPlainData_ = true;
}

void TRLE::Decode()
{
    // Decode does nothing unless SetDecodeSource was the last source set.
    if (!ownsPlainData_)
        return;
    // PlainDataSize becomes the bytes actually written, which is less than PlainSize when the
    // coding is short or malformed.
    plainDataSize_ = static_cast<int32_t>(DecodeRuns(encoded_, static_cast<size_t>(encodedSize_),
                                                     decodeBuffer_.get(), static_cast<size_t>(plainSize_)));
}

} // namespace engine
