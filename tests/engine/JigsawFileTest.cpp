/*
 * Checks that the jigsaw save file survives Save and Load, that versions one to five still load
 * with their missing fields defaulted, and that Upgrade rewrites an old file as version six. Files
 * are built by hand in a memory stream: Header, then each version's extra fields, then
 * WriteRecords. They are written into a temporary directory so the loader sees exact bytes. Broken
 * files are judged by both the message of EJigsawFileError and its Cause, because several faults
 * share the general message "Error".
 */
#include "engine/JigsawFile.h"

#include "graphics/BmpCodec.h"
#include "rtl/MemoryStream.h"
#include "rtl/PzStreamFunc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace engine;

namespace {

class JigsawFileTest : public testing::Test {
protected:
    // Joins a bare file name onto the fixture's temporary directory, so every test writes into a
    // fresh place.
    std::string Path(const char* name) const { return QDir(dir.path()).filePath(QString::fromLatin1(name)).toStdString(); }

    static void Write(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        QFile file(QString::fromStdString(path));
        // ASSERT_TRUE inside a helper only returns from the helper, so a failed open leaves the
        // file unwritten and the caller's checks then fail.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }

    static std::vector<uint8_t> Read(const std::string& path)
    {
        QFile file(QString::fromStdString(path));
        // EXPECT rather than ASSERT keeps the return type: a file that cannot be opened reads as
        // no bytes.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        return {data.begin(), data.end()};
    }

    // The fixed start of every version, then whatever the version adds.
    static rtl::TMemoryStream Header(int32_t version, int32_t columns, int32_t rows)
    {
        // The five integers make the 20-byte start that the loader reads in one piece, as the
        // "shorter than 20 bytes" case shows.
        rtl::TMemoryStream s;
        const rtl::TPzStreamFunc& io = rtl::StreamFunc();
        io.WriteInteger(TJigsawFile::kMagic, s);
        io.WriteInteger(version, s);
        io.WriteInteger(columns, s);
        io.WriteInteger(rows, s);
        io.WriteInteger(0x40400000, s); // 3.0f
        return s;
    }

    static TJigsawArrayData Records(int n)
    {
        // Each field changes with the index, so records that are swapped or shifted no longer
        // compare equal.
        TJigsawArrayData records(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            records[static_cast<size_t>(i)].X = 10 * i;
            records[static_cast<size_t>(i)].RightEdge = static_cast<uint8_t>(i + 1);
            records[static_cast<size_t>(i)].Rotation = static_cast<uint8_t>(i % 4);
            records[static_cast<size_t>(i)].Joined = static_cast<uint8_t>(i % 2);
        }
        return records;
    }

    static std::string LoadError(const std::string& path)
    {
        TJigsawFile file;
        try {
            file.Load(path);
        } catch (const EJigsawFileError& e) {
            // A file that loads returns the word "loaded", which can never match an expected error
            // message.
            return e.what();
        }
        return "loaded";
    }
    // What lies behind a general "Error".
    static std::string LoadCause(const std::string& path)
    {
        TJigsawFile file;
        try {
            file.Load(path);
        } catch (const EJigsawFileError& e) {
            return e.Cause();
        }
        return "loaded";
    }

    // The directory and everything written into it go away with the fixture.
    QTemporaryDir dir;
};

} // namespace

TEST_F(JigsawFileTest, SavesVersionSixFromThePiecesAndReadsItBack)
{
    // Three rows of two columns, matching Rows and Columns below, so the six pieces fill the grid.
    TPieces pieces(3, 2);
    int i = 0;
    for (TPiece& p : pieces) {
        p.X = 100 + i;
        p.HomeY = -7 * i;
        p.TopEdge = static_cast<uint8_t>(i);
        p.StartRotation = static_cast<uint8_t>(i % 4);
        p.Joined = i == 3;
        ++i;
    }
    TJigsawFile file;
    file.Columns = 2;
    file.Rows = 3;
    file.Scale = 3.0f;
    file.GameTime = 321;
    file.PictureID = 65;
    file.Difficulty = 4;
    file.Cheats = 2;
    // Save writes records taken from these pieces, so the pieces must outlive the call.
    file.SetPieces(&pieces);
    const std::string path = Path("game.jsw");
    file.Save(path);

    const std::vector<uint8_t> bytes = Read(path);
    // The 35 bytes are the 20-byte header followed by 15 bytes of version-six fields; difficulty
    // and cheats sit at offsets 32 and 33, and each 40-byte record ends in a zero byte.
    ASSERT_EQ(bytes.size(), 275u); // empty program path: 35 + 6 x 40
    EXPECT_EQ(bytes[4], 6);
    EXPECT_EQ(bytes[32], 4);  // difficulty
    EXPECT_EQ(bytes[33], 2);  // cheats
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(bytes[static_cast<size_t>(35 + 40 * r + 39)], 0);

    TJigsawFile back;
    back.Load(path);
    EXPECT_EQ(back.Version, 6);
    EXPECT_EQ(back.Columns, 2);
    EXPECT_EQ(back.Rows, 3);
    EXPECT_EQ(back.Scale, 3.0f);
    EXPECT_EQ(back.GameTime, 321);
    EXPECT_EQ(back.PictureID, 65);
    EXPECT_EQ(back.Difficulty, 4);
    EXPECT_EQ(back.Cheats, 2);
    EXPECT_TRUE(back.Picture.Empty());
    // No picture was written after the records, so Picture stays empty.
    EXPECT_EQ(back.Records, PiecesToRecords(pieces));

    // A grid that the pieces do not fill is not written, and the old file stays.
    TPieces small(1, 1);
    // Six records are expected for a two-by-three grid, but a one-by-one grid gives only one.
    file.SetPieces(&small);
    EXPECT_THROW(file.Save(path), rtl::EWriteError);
    EXPECT_EQ(Read(path), bytes);
}

TEST_F(JigsawFileTest, ReadsEveryOlderVersion)
{
    const rtl::TPzStreamFunc& io = rtl::StreamFunc();
    const TJigsawArrayData records = Records(2);
    for (int version = 1; version <= 5; ++version) {
        rtl::TMemoryStream s = Header(version, 1, 2);
        // Each version adds one field in turn: game time from two, program path from three,
        // picture ID from four. Version five adds nothing before the records.
        if (version >= 2)
            io.WriteInteger(99, s);
        if (version >= 3)
            io.WriteString("C:\\game.exe", s);
        if (version >= 4)
            io.WriteInteger(131072, s);
        WriteRecords(records, s);
        const std::string path = Path("old.jsw");
        Write(path, s.Bytes());
        TJigsawFile file;
        file.Load(path);
        EXPECT_EQ(file.Version, version);
        EXPECT_EQ(file.Records, records);
        EXPECT_EQ(file.GameTime, version >= 2 ? 99 : 0);
        EXPECT_EQ(file.ProgramPath, version >= 3 ? "C:\\game.exe" : "");
        EXPECT_EQ(file.PictureID, version >= 4 ? 131072 : 0);
        // Difficulty defaults to 3 and cheats to 0 when a version does not store them.
        EXPECT_EQ(file.Difficulty, 3);
        EXPECT_EQ(file.Cheats, 0);
    }
}

TEST_F(JigsawFileTest, APictureAfterTheRecordsIsRead)
{
    graphics::TBitmap32 picture(3, 2);
    picture.Clear(0xFF112233);
    rtl::TMemoryStream s = Header(2, 1, 1);
    rtl::StreamFunc().WriteInteger(5, s);
    WriteRecords(Records(1), s);
    const std::vector<uint8_t> bmp = graphics::EncodeBMP(picture);
    // The BMP bytes follow the records directly; the loader takes them as the picture.
    s.WriteBuffer(bmp.data(), static_cast<int64_t>(bmp.size()));
    const std::string path = Path("picture.jsw");
    Write(path, s.Bytes());
    TJigsawFile file;
    file.Load(path);
    EXPECT_TRUE(file.Picture == picture);

    // Anything else after the records is an error.
    rtl::TMemoryStream junk = Header(1, 1, 1);
    WriteRecords(Records(1), junk);
    // Four bytes that are not a BMP make the whole load fail rather than being ignored.
    junk.WriteBuffer("junk", 4);
    Write(path, junk.Bytes());
    EXPECT_EQ(LoadError(path), "Error");
}

TEST_F(JigsawFileTest, BadFilesFailWithTheirMessages)
{
    const std::string path = Path("bad.jsw");
    // A missing file gets its own message naming the path, not the general "Error".
    EXPECT_EQ(LoadError(Path("missing.jsw")), "File:" + Path("missing.jsw") + " is not found");

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string message;
        std::string cause;
    };
    // The stream is taken by value, so the temporaries below are moved in.
    const auto bytesOf = [](rtl::TMemoryStream s) { return s.Bytes(); };
    std::vector<uint8_t> wrongMagic = bytesOf(Header(6, 1, 1));
    // Flipping one bit of the first byte is enough to fail the magic check.
    wrongMagic[0] ^= 1;
    rtl::TMemoryStream v7 = Header(7, 1, 1);
    rtl::TMemoryStream huge = Header(6, 0x7FFFFFFF, 0x7FFFFFFF);
    // These fields complete the version-six start with no records after it. The claimed count is
    // 2147483647 squared, and it is compared against what the file holds before anything is read.
    rtl::StreamFunc().WriteInteger(0, huge);
    rtl::StreamFunc().WriteInteger(0, huge);
    rtl::StreamFunc().WriteInteger(0, huge);
    rtl::StreamFunc().WriteByte(3, huge);
    rtl::StreamFunc().WriteWord(0, huge);
    rtl::TMemoryStream longPath = Header(3, 1, 1);
    rtl::StreamFunc().WriteInteger(0, longPath);
    // The path's length prefix claims a billion bytes. It is read at offset 24, after the 20-byte
    // header and the game time, so the shortage is reported at offset 28.
    rtl::StreamFunc().WriteInteger(1 << 30, longPath);
    // A negative dimension is refused before any record is read.
    rtl::TMemoryStream negative = Header(1, -1, 4);
    rtl::TMemoryStream shortRecords = Header(1, 2, 2);
    // The two-by-two grid claims four records but only three follow.
    WriteRecords(Records(3), shortRecords);
    const Case cases[] = {
        {"shorter than 20 bytes", {0xAF, 0x39, 0x01, 0x00, 6, 0, 0}, "Error",
         "Stream read error: 20 bytes needed at offset 0, 7 left"},
        {"wrong magic", wrongMagic, "File:" + path + " is not a jigsaw file", ""},
        {"version 7", bytesOf(std::move(v7)), "Not supported version", ""},
        {"impossible grid", bytesOf(std::move(huge)), "Error",
         "Stream read error: 4611686014132420609 piece records claimed, 0 in the file"},
        {"path longer than the file", bytesOf(std::move(longPath)), "Error",
         "Stream read error: 1073741824 bytes needed at offset 28, 0 left"},
        {"negative grid", bytesOf(std::move(negative)), "Error", "the grid size is negative"},
        {"records cut short", bytesOf(std::move(shortRecords)), "Error",
         "Stream read error: 4 piece records claimed, 3 in the file"},
    };
    for (const Case& c : cases) {
        Write(path, c.bytes);
        EXPECT_EQ(LoadError(path), c.message) << c.what;
        EXPECT_EQ(LoadCause(path), c.cause) << c.what;
    }

    // Only regular files are read: a device or a pipe would never end or never start.
    const std::string fifo = Path("pipe.jsw");
    // A named pipe would block an open for reading, and /dev/zero never ends, so the loader must
    // reject both by file type.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& other : {fifo, std::string("/dev/zero")}) {
        EXPECT_EQ(LoadError(other), "Error");
        EXPECT_NE(LoadCause(other).find("is not a regular file"), std::string::npos) << LoadCause(other);
    }
}

TEST_F(JigsawFileTest, UpgradeRewritesAnOldFileWithTheSameRecords)
{
    rtl::TMemoryStream s = Header(2, 3, 1);
    rtl::StreamFunc().WriteInteger(42, s);
    const TJigsawArrayData records = Records(3);
    WriteRecords(records, s);
    const std::string path = Path("v2.jsw");
    Write(path, s.Bytes());

    TJigsawFile file;
    // Upgrade loads the old file and saves it again in place as version six.
    file.Upgrade(path);
    EXPECT_FALSE(file.KeepRecords);
    TJigsawFile back;
    back.Load(path);
    EXPECT_EQ(back.Version, 6);
    EXPECT_EQ(back.Records, records);
    EXPECT_EQ(back.GameTime, 42);
    EXPECT_EQ(back.PictureID, 0);
    EXPECT_EQ(back.Difficulty, 3);
    // The rewritten file has the version-six size: the 35-byte start plus 40 bytes for each of the
    // three records.
    EXPECT_EQ(Read(path).size(), 35u + 3 * 40);
}
