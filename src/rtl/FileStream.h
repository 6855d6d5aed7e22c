#pragma once

#include "rtl/Stream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QFile;

namespace rtl {

// The largest file read by name unless a reader sets its own bound.
constexpr int64_t kMaxReadFileSize = int64_t(256) << 20;

// Raises EFOpenError naming the file unless it exists, is a regular file and holds at most
// maxSize bytes. A name from a package or a command line must not make us read /dev/zero or
// wait on a pipe.
void RequireRegularFile(const std::string& path, int64_t maxSize = kMaxReadFileSize);
// Runs read, which reads the named file. A read error it raises comes back with the file's
// name before its text; so does running out of memory, as an EReadError.
void NameFileInErrors(const std::string& path, const std::function<void()>& read);

// A stream over a file on disk. Paths are UTF-8. Read mode opens regular files only, of any
// size (readers check every length against what remains).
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
