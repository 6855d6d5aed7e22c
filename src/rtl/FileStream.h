#pragma once

#include "rtl/Stream.h"

#include <memory>
#include <string>

class QFile;

namespace rtl {

// A stream over a file on disk. Paths are UTF-8.
class TFileStream : public TStream {
public:
    enum class Mode { Read, ReadWrite, Create };

    TFileStream(const std::string& path, Mode mode);
    ~TFileStream() override;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, SeekOrigin origin) override;
    void SetSize(int64_t size) override;

    const std::string& FileName() const { return path_; }

private:
    std::string path_;
    std::unique_ptr<QFile> file_;
};

} // namespace rtl
