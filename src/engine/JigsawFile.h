#pragma once

#include "engine/JigsawDataType.h"
#include "engine/PzJigsawTypes.h"
#include "graphics/Bitmap32.h"
#include "rtl/Exceptions.h"
#include "rtl/Stream.h"

#include <cstdint>
#include <string>
#include <utility>

namespace engine {

// The error of a saved game that cannot be read.
class EJigsawFileError : public rtl::Exception {
public:
    explicit EJigsawFileError(const std::string& message, std::string cause = {})
        : rtl::Exception(message), cause_(std::move(cause)) {}
    // What lies behind the general "Error" (a cut-off file, a damaged picture), for tools;
    // empty for the other messages, which say it themselves.
    const std::string& Cause() const { return cause_; }

private:
    std::string cause_;
};

// A saved game (".jsw"): the grid size, the clock, the picture's package ID, the difficulty
// band, the hints and solves used, the saving program's path and one record per piece. Reads
// versions 1 to 6 and always writes version 6.
class TJigsawFile {
public:
    static constexpr int32_t kMagic = 80303;
    static constexpr int32_t kVersion = 6;

    // Reads a file of any version. Raises EJigsawFileError: "File:NAME is not found",
    // "File:NAME is not a jigsaw file", "Not supported version" or, for anything else that
    // goes wrong, "Error". Fields read before a failure keep their new values.
    void Load(const std::string& fileName);
    // The same from the stream's position; fileName only names the file in messages.
    void LoadFromStream(rtl::TStream& stream, const std::string& fileName);
    // Writes version 6 through a temporary file in the same folder, so a failure leaves an
    // existing file as it was. Raises the stream errors of the file layer.
    void Save(const std::string& fileName);
    // Rewrites an older file as version 6 with the same records.
    void Upgrade(const std::string& fileName);
    // The pieces whose records Save writes (not owned; unused while KeepRecords is set).
    void SetPieces(const TPieces* pieces) { pieces_ = pieces; }

    // The picture stored after the records by old versions; empty otherwise.
    graphics::TBitmap32 Picture;
    int32_t Columns = 0;
    int32_t Rows = 0;
    // Carried along; nothing reads it back.
    float Scale = 0;
    TJigsawArrayData Records;
    int32_t GameTime = 0;
    std::string ProgramPath;
    // The version of the file last read.
    int32_t Version = 0;
    int32_t PictureID = 0;
    // Save writes Records as they are instead of building them from the pieces.
    bool KeepRecords = false;
    uint8_t Difficulty = 3;
    uint16_t Cheats = 0;

private:
    void ReadFields(rtl::TStream& stream, const std::string& fileName);

    const TPieces* pieces_ = nullptr;
};

} // namespace engine
