/*
 * Turns a project and its picture files into a game file. The pictures become tagged entries of an
 * in-memory block, which is closed by its length and the picture magic. AppendGamePackage then
 * writes that block and the project stream behind the source's stripped image. The icon is
 * replaced afterwards, and only when that write happened and the project has an icon.
 */
#include "package/GameExecutableBuilder.h"

#include "graphics/BmpCodec.h"
#include "graphics/JpegCodec.h"
#include "package/ExecutableIcon.h"
#include "package/ExtJigsawImages.h"
#include "package/GamePackage.h"
#include "package/JigsawProject2.h"
#include "rtl/PzStreamFunc.h"
#include "rtl/StringList.h"

#include <QFileInfo>

#include <algorithm>

namespace package {

namespace {

// The picture file's bytes as the block stores them, or nothing for a file it does not take.
bool EntryOf(const std::string& fileName, TImageFormat& format, std::vector<uint8_t>& bytes)
{
    // The suffix is lowered first, so PHOTO.JPG and photo.jpg are both taken; .jpeg and any other
    // suffix return false without the file being read.
    const std::string extension =
        rtl::LowerCase(QFileInfo(QString::fromStdString(fileName)).suffix().toStdString());
    if (extension != "bmp" && extension != "jpg")
        return false;
    rtl::TMemoryStream file;
    file.LoadFromFile(fileName);
    // Each picture is loaded and saved again, so the block holds clean files of its format.
    try {
        if (extension == "bmp") {
            format = TImageFormat::ifBMP;
            bytes = graphics::EncodeBMP(graphics::DecodeBMP(file.Bytes()));
        } else {
            format = TImageFormat::ifJPEG;
            bytes = graphics::EncodeJPEG(graphics::DecodeJPEG(file.Bytes()));
        }
    } catch (const graphics::EGraphicsError& e) {
        // Codec errors are raised again with the file name in front; errors from loading the file
        // are not caught here.
        throw graphics::EGraphicsError(fileName + ": " + e.message());
    }
    return true;
}

} // namespace

void WritePictureBlock(const TJigsawProject2& project, rtl::TStream& stream, const std::vector<std::string>& fileNames)
{
    const rtl::TPzStreamFunc& f = rtl::StreamFunc();
    std::vector<uint32_t> used;
    for (const std::string& fileName : fileNames) {
        TImageFormat format{};
        std::vector<uint8_t> bytes;
        if (!EntryOf(fileName, format, bytes))
            continue;
        // NewPictureID only avoids IDs already in the project, and this loop does not add to the
        // project, so used keeps two files of one block from drawing the same ID.
        uint32_t id = 0;
        do
            id = project.NewPictureID(TJigsawProject2::TPictureKind::Puzzle);
        while (std::find(used.begin(), used.end(), id) != used.end());
        used.push_back(id);

        f.WriteWord(kPictureEntryTag, stream);
        // The length is written as 0 and patched once the bytes are out; it counts only the
        // picture bytes, not the ID, type and format written after it.
        const int64_t lengthAt = stream.Position();
        f.WriteInteger(0, stream);
        f.WriteInteger(static_cast<int32_t>(id), stream);
        f.WriteByte(uint8_t(TExtJigsawImageType::itPicture), stream);
        f.WriteByte(uint8_t(format), stream);
        stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        const int64_t end = stream.Position();
        stream.SetPosition(lengthAt);
        f.WriteInteger(static_cast<int32_t>(bytes.size()), stream);
        stream.SetPosition(end);
    }
    f.WriteWord(kPictureBlockEndTag, stream);
    f.WriteInteger(0, stream);
}

void BuildGameExecutable(const rtl::TMemoryStream& projectStream, const TJigsawProject2& project,
                         const std::vector<std::string>& pictureFiles, const std::string& outputPath,
                         const std::string& sourcePath)
{
    const rtl::TPzStreamFunc& f = rtl::StreamFunc();
    rtl::TMemoryStream block;
    f.WriteWord(kPictureBlockTag, block);
    WritePictureBlock(project, block, pictureFiles);
    // block.Size() spans the block tag through the end marker, so a reader finds the block's first
    // byte at the file's end minus 8 minus this value.
    f.WriteInteger(static_cast<int32_t>(block.Size()), block);
    f.WriteInteger(static_cast<int32_t>(kPictureMagic), block);

    if (!AppendGamePackage(sourcePath, outputPath, projectStream, block))
        return;
    if (project.Icon.empty())
        return;
    // The icon patch is a walk of the Windows executable format; other executables keep theirs.
    if (IsPEExecutableFile(outputPath))
        ReplaceExecutableIcon(outputPath, project.Icon, 1);
}

} // namespace package
