/*
 * Opens files through QFile for TFileStream and turns failures into EFOpenError carrying the path
 * and Qt's error text. In read mode it first checks that the path names an existing regular file.
 * Read and Write report failures as 0 bytes transferred, and Seek clamps below the start.
 * NameFileInErrors wraps a reading function so that its read errors and allocation failures name
 * the file.
 */
#include "rtl/FileStream.h"

#include "rtl/Exceptions.h"

#include <QFile>
#include <QFileInfo>

#include <limits>
#include <new>

namespace rtl {

void RequireRegularFile(const std::string& path, int64_t maxSize)
{
    const QFileInfo info(QString::fromStdString(path));
    if (!info.exists())
        throw EFOpenError("Cannot open file \"" + path + "\". The file does not exist");
    if (!info.isFile())
        throw EFOpenError("Cannot open file \"" + path + "\". It is not a regular file");
    if (info.size() > maxSize)
        throw EFOpenError("Cannot open file \"" + path + "\". It is larger than " +
                          std::to_string(maxSize >> 20) + " MiB");
}

void NameFileInErrors(const std::string& path, const std::function<void()>& read)
{
    try {
        read();
    } catch (const EReadError& e) {
        // Subclasses of EReadError are caught too and come back as a plain EReadError; other
        // exceptions pass through unchanged.
        throw EReadError(path + ": " + e.message());
    } catch (const std::bad_alloc&) {
        throw EReadError(path + ": not enough memory to read the file");
    }
}

TFileStream::TFileStream(const std::string& path, Mode mode)
    : path_(path), file_(std::make_unique<QFile>(QString::fromStdString(path)))
{
    if (mode == Mode::Read)
        RequireRegularFile(path, std::numeric_limits<int64_t>::max());
    QIODevice::OpenMode flags = QIODevice::ReadOnly;
    if (mode == Mode::ReadWrite)
        flags = QIODevice::ReadWrite;
    else if (mode == Mode::Create)
        flags = QIODevice::ReadWrite | QIODevice::Truncate;
    if (!file_->open(flags)) {
        const char* what = mode == Mode::Create ? "Cannot create file \"" : "Cannot open file \"";
        throw EFOpenError(what + path + "\". " + file_->errorString().toStdString());
    }
}

TFileStream::~TFileStream() = default;

int64_t TFileStream::Read(void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    const qint64 n = file_->read(static_cast<char*>(buffer), count);
    // QFile answers -1 on error, which becomes 0.
    return n < 0 ? 0 : n;
}

int64_t TFileStream::Write(const void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    const qint64 n = file_->write(static_cast<const char*>(buffer), count);
    return n < 0 ? 0 : n;
}

int64_t TFileStream::Seek(int64_t offset, SeekOrigin origin)
{
    int64_t target = offset;
    if (origin == SeekOrigin::Current)
        target += file_->pos();
    else if (origin == SeekOrigin::End)
        target += file_->size();
    // A target before the start becomes 0, and the position returned is the one QFile actually
    // reached.
    file_->seek(target < 0 ? 0 : target);
    return file_->pos();
}

void TFileStream::SetSize(int64_t size)
{
    if (!file_->resize(size))
        throw EWriteError("Cannot resize file \"" + path_ + "\"");
}

} // namespace rtl
