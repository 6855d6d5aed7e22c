/*
 * Reads and writes saved games as a flat run of integers, bytes and strings through the shared
 * stream functions, then one record per piece and, in old files, a trailing bitmap. Load opens the
 * file and passes it to LoadFromStream, which turns every failure except EJigsawFileError itself
 * into the general "Error" with the cause attached; ReadFields does the parsing. Save builds the
 * whole file in memory before handing the bytes to the file layer. Upgrade runs Load then Save
 * with KeepRecords set, so the records just read are written back unchanged.
 */
#include "engine/JigsawFile.h"

#include "graphics/BmpCodec.h"
#include "rtl/FileStream.h"
#include "rtl/MemoryStream.h"
#include "rtl/PzStreamFunc.h"
#include "rtl/SafeFile.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace engine {

namespace {

const char* const kGeneralError = "Error";

// The 32-bit pattern from the file is reinterpreted as a float, and BitsFromFloat does the
// reverse; memcpy copies the bits rather than converting the value.
float FloatFromBits(int32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int32_t BitsFromFloat(float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

void TJigsawFile::Load(const std::string& fileName)
{
    if (!QFile::exists(QString::fromStdString(fileName)))
        throw EJigsawFileError("File:" + fileName + " is not found");
    // The stream is opened inside the try, so a failure to open becomes the general error with the
    // file layer's message as cause.
    std::unique_ptr<rtl::TFileStream> stream;
    try {
        rtl::RequireRegularFile(fileName);
        stream = std::make_unique<rtl::TFileStream>(fileName, rtl::TFileStream::Mode::Read);
    } catch (const std::exception& e) {
        throw EJigsawFileError(kGeneralError, e.what());
    }
    LoadFromStream(*stream, fileName);
}

void TJigsawFile::LoadFromStream(rtl::TStream& stream, const std::string& fileName)
{
    try {
        ReadFields(stream, fileName);
    } catch (const EJigsawFileError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw EJigsawFileError(kGeneralError, "not enough memory to read the file");
    } catch (const std::exception& e) {
        throw EJigsawFileError(kGeneralError, e.what());
    }
}

void TJigsawFile::ReadFields(rtl::TStream& stream, const std::string& fileName)
{
    const rtl::TPzStreamFunc& io = rtl::StreamFunc();
    // Five integers are read in every version (magic, version, columns, rows, scale bits), so they
    // are checked up front as 20 bytes.
    stream.RequireRemaining(20);
    if (io.ReadInteger(stream) != kMagic)
        throw EJigsawFileError("File:" + fileName + " is not a jigsaw file");
    const int32_t version = io.ReadInteger(stream);
    const int32_t columns = io.ReadInteger(stream);
    const int32_t rows = io.ReadInteger(stream);
    // Grid size and version are stored before they are validated, so a failed load still leaves
    // them as the file gave them.
    Columns = columns;
    Rows = rows;
    Scale = FloatFromBits(io.ReadInteger(stream));
    Version = version;
    if (version < 1 || version > 6)
        throw EJigsawFileError("Not supported version");

    // Each later version only appends fields: 2 adds the clock, 3 the program path, 4 the picture
    // ID, and only 6 the difficulty and cheats; nothing extra is read for version 5.
    if (version >= 2)
        GameTime = io.ReadInteger(stream);
    if (version >= 3) {
        const int32_t length = io.ReadInteger(stream);
        if (length < 0)
            throw EJigsawFileError(kGeneralError, "the program path has a negative length");
        ProgramPath = io.ReadChars(stream, length);
    }
    if (version >= 4)
        PictureID = io.ReadInteger(stream);
    if (version == 6) {
        Difficulty = io.ReadByte(stream);
        Cheats = io.ReadWord(stream);
    }
    if (columns < 0 || rows < 0)
        throw EJigsawFileError(kGeneralError, "the grid size is negative");
    // The product is taken in 64 bits so that columns x rows cannot overflow before ReadRecords
    // checks it against the bytes left.
    Records = ReadRecords(stream, int64_t(columns) * rows);

    // Whatever follows the records is a picture in Windows bitmap form.
    Picture = graphics::TBitmap32();
    const int64_t rest = stream.Remaining();
    if (rest > 0) {
        std::vector<uint8_t> bmp(static_cast<size_t>(rest));
        stream.ReadBuffer(bmp.data(), rest);
        Picture = graphics::DecodeBMP(bmp);
    }
}

void TJigsawFile::Save(const std::string& fileName)
{
    const rtl::TPzStreamFunc& io = rtl::StreamFunc();
    rtl::TMemoryStream stream;
    io.WriteInteger(kMagic, stream);
    io.WriteInteger(kVersion, stream);
    io.WriteInteger(Columns, stream);
    io.WriteInteger(Rows, stream);
    io.WriteInteger(BitsFromFloat(Scale), stream);
    io.WriteInteger(GameTime, stream);
    io.WriteString(ProgramPath, stream);
    io.WriteInteger(PictureID, stream);
    io.WriteByte(Difficulty, stream);
    io.WriteWord(Cheats, stream);
    if (!KeepRecords) {
        Records.clear();
        // Records are built from the pieces only when their grid matches. Otherwise Records stays
        // empty, and the size check below refuses any grid that is not empty.
        if (pieces_ && pieces_->Rows() == Rows && pieces_->Columns() == Columns) {
            Records.reserve(static_cast<size_t>(Columns) * static_cast<size_t>(std::max(Rows, 0)));
            for (int r = 0; r < Rows; ++r)
                for (int c = 0; c < Columns; ++c)
                    Records.push_back(PieceToRecord(pieces_->At(r, c)));
        }
    }
    // Negative sizes count as zero here, so a grid with a negative side saves only when it has no
    // records.
    if (Records.size() != static_cast<size_t>(std::max(Columns, 0)) * static_cast<size_t>(std::max(Rows, 0)))
        throw rtl::EWriteError("The pieces do not fill the saved game's grid");
    WriteRecords(Records, stream);

    rtl::WriteFileReplacing(fileName, stream.Bytes());
}

void TJigsawFile::Upgrade(const std::string& fileName)
{
    KeepRecords = true;
    try {
        Load(fileName);
        Save(fileName);
    } catch (...) {
        KeepRecords = false;
        throw;
    }
    KeepRecords = false;
}

} // namespace engine
