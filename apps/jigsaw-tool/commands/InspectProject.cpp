// Inspectors of project streams and high-score files.
#include "Inspectors.h"
#include "ProjectJson.h"

#include "package/HighScore.h"
#include "package/JigsawProject2.h"
#include "rtl/MemoryStream.h"

#include <QJsonArray>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr const char* kLevelNames[] = {"easy", "normal", "hard", "veryEasy"};

bool IsProject(const std::vector<uint8_t>& bytes)
{
    // A preview section, or a bare zlib body (CMF 0x78 and a header that checks out).
    if (bytes.size() >= 2 && bytes[0] == 0xAD && bytes[1] == 0xDE)
        return true;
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
    for (int level = 0; level < package::THighScore::kLevels; ++level) {
        QJsonArray entries;
        for (int i = 0; i < table.Count(level); ++i) {
            const package::THighScoreData e = table.GetEntry(level, i);
            entries.append(QJsonObject{{u"name"_s, QString::fromLatin1(e.name.data(), static_cast<qsizetype>(e.name.size()))},
                                       {u"time"_s, e.time},
                                       {u"level"_s, e.level}});
        }
        out.insert(QString::fromLatin1(kLevelNames[level]), entries);
    }
    return out;
}

const RegisterInspector project{{"project", IsProject, InspectProject}};
const RegisterInspector highScore{{"high-score", IsHighScore, InspectHighScore}};

} // namespace
