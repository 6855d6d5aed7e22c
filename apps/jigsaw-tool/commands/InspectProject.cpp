// Inspectors of project streams, game executables and high-score files.
#include "Inspectors.h"
#include "ProjectJson.h"

#include "package/ExtJigsawImages.h"
#include "package/GamePackage.h"
#include "package/HighScore.h"
#include "package/JigsawProject2.h"
#include "rtl/Exceptions.h"
#include "rtl/MemoryStream.h"

#include <QJsonArray>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

// Indexed by level in InspectHighScore; these names become the keys of its report.
constexpr const char* kLevelNames[] = {"easy", "normal", "hard", "veryEasy"};

bool IsProject(const std::vector<uint8_t>& bytes)
{
    // A preview section, or a bare zlib body (CMF 0x78 and a header that checks out).
    if (bytes.size() >= 2 && bytes[0] == 0xAD && bytes[1] == 0xDE)
        return true;
    // For example 0x78 0x9C: the low nibble is 8 and 0x789C = 30876 = 31 * 996, so the bytes count
    // as a project.
    return bytes.size() >= 2 && (bytes[0] & 0x0F) == 8 && (bytes[0] << 8 | bytes[1]) % 31 == 0;
}

QJsonObject InspectProject(const std::vector<uint8_t>& bytes)
{
    package::TJigsawProject2 project;
    project.Pictures.clear();
    rtl::TMemoryStream stream(bytes);
    project.LoadFromStream(stream);
    return projectjson::ProjectToJson(project);
}

// A game executable ends in the package trailer, or in the trailer of a picture block.
bool IsGameExecutable(const std::vector<uint8_t>& bytes)
{
    // Fewer than 12 bytes cannot hold a trailer and are refused before the end is read.
    if (bytes.size() < 12)
        return false;
    const uint8_t* end = bytes.data() + bytes.size() - 4;
    // The last four bytes as a little-endian number; the top byte is widened to unsigned first so
    // the shift by 24 cannot overflow int.
    const uint32_t magic = end[0] | end[1] << 8 | end[2] << 16 | uint32_t(end[3]) << 24;
    return magic == package::kPackageMagic || magic == package::kPictureMagic;
}

QJsonObject InspectGameExecutable(const std::vector<uint8_t>& bytes)
{
    rtl::TMemoryStream file(bytes);
    // The picture block is read from the end first, and its size tells ReadProjectBlock where the
    // project block lies.
    rtl::TMemoryStream pictureBlock = package::ReadPictureBlock(file);
    rtl::TMemoryStream projectStream;
    if (!package::ReadProjectBlock(file, pictureBlock.Size(), projectStream))
        throw rtl::EReadError("The game executable's package trailer is damaged");
    QJsonObject out;
    out.insert(u"projectSize"_s, static_cast<double>(projectStream.Size()));
    // The embedded project is reported just like a standalone project stream.
    out.insert(u"project"_s, InspectProject(projectStream.Bytes()));
    QJsonArray pictures;
    // An executable without pictures has a zero-size block and an empty pictures list.
    if (pictureBlock.Size() > 0) {
        package::TExtJigsawImages images;
        rtl::TMemoryStream block(pictureBlock.Bytes());
        images.LoadFromStream(block);
        for (const package::TExtJigsawImage& image : images.Items)
            pictures.append(QJsonObject{{u"id"_s, static_cast<double>(image.ImageID)},
                                        {u"format"_s, image.ImgFormat},
                                        {u"type"_s, image.ImgType},
                                        {u"size"_s, static_cast<double>(image.Stream.size())}});
    }
    out.insert(u"pictureBlock"_s, QJsonObject{{u"size"_s, static_cast<double>(pictureBlock.Size())},
                                              {u"pictures"_s, pictures}});
    return out;
}

bool IsHighScore(const std::vector<uint8_t>& bytes)
{
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "HGSC", 4) == 0;
}

QJsonObject InspectHighScore(const std::vector<uint8_t>& bytes)
{
    package::THighScore table;
    rtl::TMemoryStream stream(bytes);
    table.LoadFromStream(stream);
    QJsonObject out;
    // One array per level, keyed by kLevelNames, with entries in the table's own order.
    for (int level = 0; level < package::THighScore::kLevels; ++level) {
        QJsonArray entries;
        for (int i = 0; i < table.Count(level); ++i) {
            const package::THighScoreData e = table.GetEntry(level, i);
            // Names are taken as Latin-1 bytes.
            entries.append(QJsonObject{{u"name"_s, QString::fromLatin1(e.name.data(), static_cast<qsizetype>(e.name.size()))},
                                       {u"time"_s, e.time},
                                       {u"level"_s, e.level}});
        }
        out.insert(QString::fromLatin1(kLevelNames[level]), entries);
    }
    return out;
}

// Registered in this order, so within this file a project is tried before a game executable and a
// high-score file.
const RegisterInspector project{{"project", IsProject, InspectProject}};
const RegisterInspector executable{{"game-executable", IsGameExecutable, InspectGameExecutable}};
const RegisterInspector highScore{{"high-score", IsHighScore, InspectHighScore}};

} // namespace
