#pragma once

#include "rtl/FileStream.h"
#include "rtl/Stream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rtl {

// A stream over a growable buffer in memory.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<uint8_t> bytes) : data_(std::move(bytes)) {}
    TMemoryStream(const void* bytes, size_t count);

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, SeekOrigin origin) override;
    void SetSize(int64_t size) override;

    void Clear();
    uint8_t* Memory() { return data_.data(); }
    const uint8_t* Memory() const { return data_.data(); }
    const std::vector<uint8_t>& Bytes() const { return data_; }
    std::vector<uint8_t> TakeBytes();

    void LoadFromStream(TStream& source);
    // Only a regular file of at most maxSize bytes; anything else raises EFOpenError.
    void LoadFromFile(const std::string& path, int64_t maxSize = kMaxReadFileSize);
    void SaveToStream(TStream& target) const;
    void SaveToFile(const std::string& path) const;

private:
    std::vector<uint8_t> data_;
    int64_t position_ = 0;
};

} // namespace rtl
