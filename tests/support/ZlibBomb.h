#pragma once

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace testing_support {

// A valid zlib stream that inflates to the given number of MiB of zeros, made in no time and
// without holding them: after a full flush the deflater forgets what came before, so the
// compressed form of each further MiB is the same bytes (about a thousand of them).
inline std::vector<uint8_t> ZlibOfZeros(int64_t mebibytes)
{
    std::vector<uint8_t> zeros(1 << 20), chunk(1 << 16);
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    const auto run = [&](uInt count, int flush) {
        std::vector<uint8_t> out;
        z.next_in = zeros.data();
        z.avail_in = count;
        do {
            z.next_out = chunk.data();
            z.avail_out = static_cast<uInt>(chunk.size());
            deflate(&z, flush);
            out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - z.avail_out));
        } while (z.avail_out == 0);
        return out;
    };
    std::vector<uint8_t> out = run(1 << 20, Z_FULL_FLUSH);
    const std::vector<uint8_t> next = run(1 << 20, Z_FULL_FLUSH);
    for (int64_t i = 1; i < mebibytes; ++i)
        out.insert(out.end(), next.begin(), next.end());
    std::vector<uint8_t> end = run(0, Z_FINISH);
    deflateEnd(&z);
    // The Adler-32 of n zero bytes: the sum stays 1, the second sum is n mod 65521.
    const uint32_t adler = static_cast<uint32_t>((uint64_t(mebibytes) << 20) % 65521) << 16 | 1;
    for (int i = 0; i < 4; ++i)
        end[end.size() - 4 + i] = static_cast<uint8_t>(adler >> (24 - 8 * i));
    out.insert(out.end(), end.begin(), end.end());
    return out;
}

} // namespace testing_support
