// The saved-game inspector of jigsaw-tool inspect: the header fields and every piece record.
#include "Inspectors.h"

#include "engine/JigsawFile.h"
#include "rtl/MemoryStream.h"

#include <QJsonArray>

namespace {

bool IsSavedGame(const std::vector<uint8_t>& bytes)
{
    // A saved game starts with a fixed four-byte signature; shorter input is refused.
    return bytes.size() >= 4 && bytes[0] == 0xAF && bytes[1] == 0x39 && bytes[2] == 0x01 && bytes[3] == 0x00;
}

QJsonObject InspectSavedGame(const std::vector<uint8_t>& bytes)
{
    engine::TJigsawFile file;
    rtl::TMemoryStream stream(bytes);
    file.LoadFromStream(stream, "saved game");
    QJsonObject out{
        {QStringLiteral("version"), file.Version},
        {QStringLiteral("columns"), file.Columns},
        {QStringLiteral("rows"), file.Rows},
        {QStringLiteral("scale"), static_cast<double>(file.Scale)},
        {QStringLiteral("gameTime"), file.GameTime},
        {QStringLiteral("programPath"), QString::fromLocal8Bit(file.ProgramPath.data(), static_cast<qsizetype>(file.ProgramPath.size()))},
        {QStringLiteral("pictureID"), file.PictureID},
        {QStringLiteral("difficulty"), file.Difficulty},
        {QStringLiteral("cheats"), file.Cheats},
    };
    // Width and height appear only when the file holds a picture.
    if (!file.Picture.Empty())
        out[QStringLiteral("picture")] = QJsonArray{file.Picture.Width(), file.Picture.Height()};
    QJsonArray records;
    for (const engine::TJigsawPieceData& r : file.Records)
        records.append(QJsonObject{
            {QStringLiteral("edges"), QJsonArray{r.LeftEdge, r.TopEdge, r.RightEdge, r.BottomEdge}},
            {QStringLiteral("x"), r.X},
            {QStringLiteral("y"), r.Y},
            {QStringLiteral("homeX"), r.HomeX},
            {QStringLiteral("homeY"), r.HomeY},
            {QStringLiteral("startX"), r.StartX},
            {QStringLiteral("startY"), r.StartY},
            {QStringLiteral("width"), r.Width},
            {QStringLiteral("height"), r.Height},
            {QStringLiteral("rotation"), r.Rotation},
            {QStringLiteral("startRotation"), r.StartRotation},
            {QStringLiteral("joined"), r.Joined != 0},
        });
    out[QStringLiteral("records")] = records;
    return out;
}

const RegisterInspector reg{{"saved-game", IsSavedGame, InspectSavedGame}};

} // namespace
