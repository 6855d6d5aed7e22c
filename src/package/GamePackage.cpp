/*
 * Finds, strips and writes the package behind a game executable's program image by reading
 * trailers backwards from the file's end. The last u32 says whether a picture block (100100) or a
 * project stream (250577) ends the file, and the lengths before it lead to each section.
 * ReadPictureBlock must run before ReadProjectBlock, whose end point is the position it leaves.
 */
#include "package/GamePackage.h"

#include "rtl/FileStream.h"
#include "rtl/PzStreamFunc.h"
#include "rtl/SafeFile.h"

#include <QFile>


namespace package {

namespace {

// Reads the u32 that ends `back` bytes before `end`, or returns false when that lies before
// the start of the file.
bool ReadU32Before(rtl::TStream& file, int64_t end, int64_t back, uint32_t& value)
{
    // A negative position means the file is too short for the trailer, which every caller treats
    // as no package.
    if (end - back < 0)
        return false;
    file.SetPosition(end - back);
    value = static_cast<uint32_t>(rtl::StreamFunc().ReadInteger(file));
    return true;
}

} // namespace

rtl::TMemoryStream ReadPictureBlock(rtl::TStream& file)
{
    rtl::TMemoryStream block;
    const int64_t end = file.Size();
    uint32_t magic = 0, size = 0;
    if (!ReadU32Before(file, end, 4, magic) || magic != kPictureMagic ||
        !ReadU32Before(file, end, 8, size) || int64_t(size) > end - 8) {
        // A wrong magic, a file under 8 bytes, or a size larger than the bytes before the trailer
        // all mean no block.
        file.SetPosition(end);
        return block;
    }
    const int64_t start = end - 8 - size;
    file.SetPosition(start);
    block.SetSize(size);
    file.ReadBuffer(block.Memory(), size);
    file.SetPosition(start);
    return block;
}

bool ReadProjectBlock(rtl::TStream& file, int64_t pictureBlockSize, rtl::TMemoryStream& project)
{
    // With a picture block, ReadPictureBlock left the position at that block's first byte, which
    // is where the project trailer ends.
    const int64_t point = pictureBlockSize > 0 ? file.Position() : file.Size();
    uint32_t magic = 0, start = 0, length = 0;
    if (!ReadU32Before(file, point, 4, magic) || magic != kPackageMagic)
        return false;
    if (!ReadU32Before(file, point, 8, start) || !ReadU32Before(file, point, 12, length))
        return false;
    // The stream must lie inside the file; anything else is a damaged trailer, not a package.
    if (int64_t(start) + length > point - 12)
        return false;
    // For a 1000-byte image and a 200-byte stream, the trailer ends at 1212 and start is 1000;
    // 1000 + 200 equals 1212 - 12, the largest sum accepted.
    file.SetPosition(start);
    project.SetSize(length);
    file.ReadBuffer(project.Memory(), length);
    project.SetPosition(0);
    return true;
}

TGamePackage ReadGamePackage(const std::string& executablePath)
{
    TGamePackage package;
    rtl::TFileStream file(executablePath, rtl::TFileStream::Mode::Read);
    package.pictures = ReadPictureBlock(file);
    package.found = ReadProjectBlock(file, package.pictures.Size(), package.project);
    return package;
}

std::vector<uint8_t> StripGamePackage(const std::string& executablePath)
{
    rtl::TMemoryStream file;
    file.LoadFromFile(executablePath);
    const int64_t n = file.Size();
    int64_t start = -1;
    uint32_t last = 0, block = 0, magic = 0, offset = 0;
    if (ReadU32Before(file, n, 4, last)) {
        if (last == kPictureMagic) {
            // With a picture block of length L (read at n - 8), the project trailer's magic lies
            // at n - 12 - L and the recorded image size at n - 16 - L.
            if (ReadU32Before(file, n, 8, block) && ReadU32Before(file, n, 12 + int64_t(block), magic) &&
                magic == kPackageMagic && ReadU32Before(file, n, 16 + int64_t(block), offset))
                start = offset;
        } else if (last == kPackageMagic && ReadU32Before(file, n, 8, offset)) {
            start = offset;
        }
    }
    std::vector<uint8_t> bytes = file.TakeBytes();
    // A start past the end is ignored and the whole file is returned, as it is for a file ending
    // in neither magic.
    if (start >= 0 && start <= n)
        bytes.resize(static_cast<size_t>(start));
    return bytes;
}

bool AppendGamePackage(const std::string& sourcePath, const std::string& outputPath,
                       const rtl::TMemoryStream& project, const rtl::TMemoryStream& pictureBlock)
{
    if (project.Bytes().empty()) {
        rtl::WriteFileReplacing(outputPath, {});
        return false;
    }
    std::vector<uint8_t> image = StripGamePackage(sourcePath);
    const auto imageSize = static_cast<uint32_t>(image.size());
    rtl::TMemoryStream out(std::move(image));
    out.SetPosition(out.Size());
    project.SaveToStream(out);
    const rtl::TPzStreamFunc& f = rtl::StreamFunc();
    f.WriteInteger(static_cast<int32_t>(project.Bytes().size()), out);
    // imageSize is the stripped image's length, so it is also the absolute offset at which the
    // project stream begins.
    f.WriteInteger(static_cast<int32_t>(imageSize), out);
    f.WriteInteger(static_cast<int32_t>(kPackageMagic), out);
    pictureBlock.SaveToStream(out);
    rtl::WriteFileReplacing(outputPath, out.Bytes());
    // The new game runs like the program it was made from.
    QFile::setPermissions(QString::fromStdString(outputPath),
                          QFile::permissions(QString::fromStdString(sourcePath)));
    return true;
}

} // namespace package
