/*
 * Holds a stream's bytes in a vector with its own position. Reads stop at the end of the data,
 * writes past it grow the vector, and Seek only keeps the position from going below 0.
 * Whole-buffer loads and saves go through the TStream buffer calls, and every reload or hand-over
 * resets the position to 0.
 */
#include "rtl/MemoryStream.h"

#include "rtl/Exceptions.h"
#include "rtl/FileStream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace rtl {

TMemoryStream::TMemoryStream(const void* bytes, size_t count)
    : data_(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + count)
{
}

int64_t TMemoryStream::Read(void* buffer, int64_t count)
{
    const int64_t size = static_cast<int64_t>(data_.size());
    // A position that Seek left past the end reads as end of data, so the call returns 0.
    if (count <= 0 || position_ >= size)
        return 0;
    const int64_t n = std::min(count, size - position_);
    std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    const int64_t end = position_ + count;
    // Writing beyond the end fills the gap with zeros: with size 4, position 10 and count 2, the
    // size becomes 12 and bytes 4 to 9 are zero.
    if (end > static_cast<int64_t>(data_.size()))
        data_.resize(static_cast<size_t>(end));
    std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
    position_ = end;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, SeekOrigin origin)
{
    int64_t target = offset;
    if (origin == SeekOrigin::Current)
        target += position_;
    else if (origin == SeekOrigin::End)
        target += static_cast<int64_t>(data_.size());
    position_ = std::max<int64_t>(0, target);
    return position_;
}

void TMemoryStream::SetSize(int64_t size)
{
    data_.resize(static_cast<size_t>(std::max<int64_t>(0, size)));
    // A shrink pulls the position back to the new end.
    position_ = std::min(position_, static_cast<int64_t>(data_.size()));
}

void TMemoryStream::Clear()
{
    data_.clear();
    // Releases the storage as well as the contents.
    data_.shrink_to_fit();
    position_ = 0;
}

std::vector<uint8_t> TMemoryStream::TakeBytes()
{
    position_ = 0;
    return std::exchange(data_, {});
}

void TMemoryStream::LoadFromStream(TStream& source)
{
    source.SetPosition(0);
    const int64_t size = source.Size();
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // The buffer replaces data_ only after a complete read, so a short source raises EReadError
    // and leaves this stream unchanged.
    source.ReadBuffer(bytes.data(), size);
    data_ = std::move(bytes);
    position_ = 0;
}

void TMemoryStream::LoadFromFile(const std::string& path, int64_t maxSize)
{
    RequireRegularFile(path, maxSize);
    TFileStream file(path, TFileStream::Mode::Read);
    LoadFromStream(file);
}

void TMemoryStream::SaveToStream(TStream& target) const
{
    target.WriteBuffer(data_.data(), static_cast<int64_t>(data_.size()));
}

void TMemoryStream::SaveToFile(const std::string& path) const
{
    TFileStream file(path, TFileStream::Mode::Create);
    SaveToStream(file);
}

} // namespace rtl
