#pragma once

#include <cstdint>
#include <string>

namespace rtl {

enum class SeekOrigin { Begin, Current, End };

// A byte stream with a position and a size, the common base of memory and file streams.
class TStream {
public:
    virtual ~TStream() = default;

    // Reads at most count bytes; returns how many were read (0 at the end).
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    // Writes count bytes; returns how many were written.
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    virtual int64_t Seek(int64_t offset, SeekOrigin origin) = 0;
    virtual void SetSize(int64_t size) = 0;

    int64_t Size();
    int64_t Position() { return Seek(0, SeekOrigin::Current); }
    void SetPosition(int64_t position) { Seek(position, SeekOrigin::Begin); }
    int64_t Remaining() { return Size() - Position(); }

    // Reads exactly count bytes or raises EReadError.
    void ReadBuffer(void* buffer, int64_t count);
    // Writes exactly count bytes or raises EWriteError.
    void WriteBuffer(const void* buffer, int64_t count);
    // Copies count bytes from source's position; count 0 copies the whole source from its start.
    int64_t CopyFrom(TStream& source, int64_t count);

    // Raises EReadError unless count bytes remain; callers check lengths read from a file
    // with it before they allocate anything.
    void RequireRemaining(int64_t count);
};

} // namespace rtl
