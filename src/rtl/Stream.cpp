/*
 * Builds size queries, exact-length reads and writes, chunked copying and length checks on the
 * four virtual primitives. Short or negative reads raise EReadError, naming the needed count, the
 * offset and the bytes left.
 */
#include "rtl/Stream.h"

#include "rtl/Exceptions.h"

#include <algorithm>
#include <string>
#include <vector>

namespace rtl {

int64_t TStream::Size()
{
    // Size leaves the position where it was, at the cost of three Seek calls.
    const int64_t position = Seek(0, SeekOrigin::Current);
    const int64_t size = Seek(0, SeekOrigin::End);
    Seek(position, SeekOrigin::Begin);
    return size;
}

namespace {

// The fixed text, then what was wrong: a reader's message then tells a cut-off file from a
// length field that cannot be right.
[[noreturn]] void ThrowShortRead(int64_t count, int64_t position, int64_t remaining)
{
    if (count < 0)
        throw EReadError("Stream read error: a negative length at offset " + std::to_string(position));
    throw EReadError("Stream read error: " + std::to_string(count) + " bytes needed at offset " +
                     std::to_string(position) + ", " + std::to_string(std::max<int64_t>(remaining, 0)) +
                     " left");
}

} // namespace

void TStream::ReadBuffer(void* buffer, int64_t count)
{
    if (count < 0)
        ThrowShortRead(count, Position(), Remaining());
    if (count == 0)
        return;
    const int64_t read = Read(buffer, count);
    // The offset reported is where the read began: asking for 10 bytes at 90 and reading 4 reports
    // offset 90 with 4 left.
    if (read != count)
        ThrowShortRead(count, Position() - read, read);
}

void TStream::WriteBuffer(const void* buffer, int64_t count)
{
    if (count < 0 || (count > 0 && Write(buffer, count) != count))
        throw EWriteError();
}

int64_t TStream::CopyFrom(TStream& source, int64_t count)
{
    // A count of 0 rewinds the source and copies all of it, in chunks of at most 64 KiB.
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    constexpr int64_t chunk = 64 * 1024;
    std::vector<char> buffer(static_cast<size_t>(std::min(count, chunk)));
    for (int64_t left = count; left > 0;) {
        const int64_t n = std::min(left, chunk);
        source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        left -= n;
    }
    return count;
}

void TStream::RequireRemaining(int64_t count)
{
    if (count < 0 || count > Remaining())
        ThrowShortRead(count, Position(), Remaining());
}

} // namespace rtl
