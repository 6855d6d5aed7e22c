/*
 * Tests the game package format. AppendGamePackage copies a player program, drops any package it
 * already carries, and adds the project stream, its trailer and an optional picture block.
 * ReadGamePackage finds both streams again, StripGamePackage gives back the program alone, and
 * TExtJigsawImages reads the picture block's entries. The helpers build picture blocks byte by
 * byte, so damaged and oversized ones can be made too.
 */
#include "package/ExtJigsawImages.h"
#include "package/GamePackage.h"

#include "rtl/Exceptions.h"
#include "rtl/PzStreamFunc.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

using namespace package;

namespace {

std::vector<uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

std::vector<uint8_t> Load(const std::string& path)
{
    rtl::TMemoryStream s;
    s.LoadFromFile(path);
    return s.Bytes();
}

void Save(const std::string& path, const std::vector<uint8_t>& bytes)
{
    rtl::TMemoryStream(bytes).SaveToFile(path);
}

// A picture block with its trailer: the given entries (id, type, format, bytes), when asked an
// unknown record, and the end tag.
rtl::TMemoryStream PictureBlock(const std::vector<std::tuple<uint32_t, uint8_t, uint8_t, std::string>>& entries,
                                bool withUnknownRecord = true)
{
    // Each entry is tag, data length, id, type byte and format byte, then the data; the block
    // opens with kPictureBlockTag and closes with an end tag of length 0.
    const rtl::TPzStreamFunc& f = rtl::StreamFunc();
    rtl::TMemoryStream block;
    f.WriteWord(kPictureBlockTag, block);
    for (const auto& [id, type, format, data] : entries) {
        f.WriteWord(kPictureEntryTag, block);
        f.WriteInteger(static_cast<int32_t>(data.size()), block);
        f.WriteInteger(static_cast<int32_t>(id), block);
        f.WriteByte(type, block);
        f.WriteByte(format, block);
        block.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    }
    if (withUnknownRecord) {
        f.WriteWord(7777, block); // unknown records are skipped by their length
        f.WriteInteger(3, block);
        block.WriteBuffer("xyz", 3);
    }
    f.WriteWord(kPictureBlockEndTag, block);
    f.WriteInteger(0, block);
    // The size is taken before the trailer is written, so it counts the block without its 8 bytes
    // of size and magic.
    const auto size = static_cast<int32_t>(block.Size());
    f.WriteInteger(size, block);
    f.WriteInteger(static_cast<int32_t>(kPictureMagic), block);
    return block;
}

class GamePackageTest : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return dir_.filePath(QLatin1String(name)).toStdString(); }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(GamePackageTest, AppendThenReadFindsBothBlocksAndStripsToTheImage)
{
    const std::vector<uint8_t> program = Bytes("MZ program image bytes");
    Save(Path("player"), program);
    rtl::TMemoryStream project(Bytes("project stream"));

    rtl::TMemoryStream pictures = PictureBlock({{5, 0, 1, "jpegdata"}});
    // The game is the program, the project, the package trailer and then the picture block.
    ASSERT_TRUE(AppendGamePackage(Path("player"), Path("game"), project, pictures));
    TGamePackage package = ReadGamePackage(Path("game"));
    EXPECT_TRUE(package.found);
    EXPECT_EQ(package.project.Bytes(), project.Bytes());
    // The picture stream is the block without its 8-byte trailer.
    EXPECT_EQ(package.pictures.Size(), pictures.Size() - 8);
    // Stripping removes package and pictures and leaves exactly the program bytes.
    EXPECT_EQ(StripGamePackage(Path("game")), program);

    // Without a picture block the package is found with an empty picture stream.
    ASSERT_TRUE(AppendGamePackage(Path("player"), Path("plain"), project, rtl::TMemoryStream()));
    package = ReadGamePackage(Path("plain"));
    EXPECT_TRUE(package.found);
    EXPECT_EQ(package.pictures.Size(), 0);

    // Building from a game replaces its package and picture block.
    rtl::TMemoryStream second(Bytes("second project"));
    // The source here is the game built above, so its old package is dropped before the new one is
    // added.
    ASSERT_TRUE(AppendGamePackage(Path("game"), Path("again"), second, rtl::TMemoryStream()));
    std::vector<uint8_t> expected = program;
    expected.insert(expected.end(), second.Bytes().begin(), second.Bytes().end());
    // Trailer: project length, program length and kPackageMagic, each as 4 little-endian bytes;
    // for "second project" the first is 14.
    for (uint32_t v : {uint32_t(second.Size()), uint32_t(program.size()), kPackageMagic})
        for (int i = 0; i < 4; ++i)
            expected.push_back(static_cast<uint8_t>(v >> (8 * i)));
    EXPECT_EQ(Load(Path("again")), expected);
}

TEST_F(GamePackageTest, FilesWithoutAValidPackage)
{
    rtl::TMemoryStream pictures = PictureBlock({}, false);
    EXPECT_EQ(pictures.Size() - 8, 8); // an empty block: 3240, 3241 and u32 0

    // Ends in 100100, but no package trailer before the block.
    std::vector<uint8_t> orphan = Bytes("program");
    // The picture block sits alone after plain bytes: reading must not take it for a package, and
    // stripping keeps the file as it is.
    orphan.insert(orphan.end(), pictures.Bytes().begin(), pictures.Bytes().end());
    Save(Path("orphan"), orphan);
    EXPECT_FALSE(ReadGamePackage(Path("orphan")).found);
    EXPECT_EQ(StripGamePackage(Path("orphan")), orphan);

    // Trailers whose lengths and offsets point outside the file.
    const std::vector<std::vector<uint8_t>> damaged = {
        {},
        {0xD1, 0xD2, 0x03, 0x00},
        {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xD1, 0xD2, 0x03, 0x00},
        {'a', 'b', 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0xD1, 0xD2, 0x03, 0x00},
        {0xFF, 0xFF, 0xFF, 0xFF, 0x04, 0x87, 0x01, 0x00},
    };
    // Each damaged file must read as no package, and stripping it may never give more bytes than
    // the file has.
    for (const auto& bytes : damaged) {
        Save(Path("bad"), bytes);
        EXPECT_FALSE(ReadGamePackage(Path("bad")).found);
        EXPECT_LE(StripGamePackage(Path("bad")).size(), bytes.size());
    }
    // A missing file is an error, not a file without a package.
    EXPECT_THROW(ReadGamePackage(Path("missing")), rtl::EFOpenError);
}

TEST_F(GamePackageTest, AnEmptyProjectWritesAnEmptyFileAndTheGameKeepsItsPermissions)
{
    Save(Path("player"), Bytes("program"));
    QFile::setPermissions(QString::fromStdString(Path("player")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // An empty project stream writes an empty game file and reports false, even with a picture
    // block given.
    EXPECT_FALSE(AppendGamePackage(Path("player"), Path("game"), rtl::TMemoryStream(), PictureBlock({})));
    EXPECT_TRUE(Load(Path("game")).empty());

    ASSERT_TRUE(AppendGamePackage(Path("player"), Path("game2"), rtl::TMemoryStream(Bytes("p")), rtl::TMemoryStream()));
    // The player's owner-only permissions, execute included, carry over, so the game stays
    // executable.
    EXPECT_TRUE(QFileInfo(QString::fromStdString(Path("game2"))).isExecutable());
}

TEST_F(GamePackageTest, PictureBlockEntries)
{
    rtl::TMemoryStream block = PictureBlock({{5, 0, 1, "jpegdata"}, {0x30000, 1, 0, "bmp"}});
    // Dropping the 8-byte trailer leaves what ReadGamePackage hands over as the picture stream.
    block.SetSize(block.Size() - 8);
    TExtJigsawImages images;
    images.LoadFromStream(block);
    ASSERT_EQ(images.Items.size(), 2u);
    EXPECT_EQ(images.Items[0].ImageID, 5u);
    EXPECT_EQ(images.Items[0].ImgFormat, uint8_t(TImageFormat::ifJPEG));
    EXPECT_EQ(images.Items[0].Stream, Bytes("jpegdata"));
    EXPECT_EQ(images.Items[1].ImgType, uint8_t(TExtJigsawImageType::itWallpaper));

    // The bytes 01 02 read as 0x0201, which is not the block tag: reading gives no items rather
    // than throwing.
    rtl::TMemoryStream wrongTag(std::vector<uint8_t>{0x01, 0x02, 0xAA, 0x0C});
    images.LoadFromStream(wrongTag);
    EXPECT_TRUE(images.Items.empty());

    // The entry's tags, length, id, type and format take 14 bytes, so its data starts at 14 and a
    // cut at 20 lands inside "jpegdata".
    block.SetSize(20); // cut inside the first entry's data
    EXPECT_THROW(images.LoadFromStream(block), rtl::EReadError);
    // An entry claiming 0x7FFFFFFF bytes in a 14-byte stream must throw EReadError.
    rtl::TMemoryStream huge(std::vector<uint8_t>{0xA8, 0x0C, 0xAA, 0x0C, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0, 0, 1});
    EXPECT_THROW(images.LoadFromStream(huge), rtl::EReadError);
}

TEST_F(GamePackageTest, APictureBlockOfTooManyEntriesIsRefused)
{
    // Empty entries of 12 bytes each; three million of them once took 2.4 GiB and 50 s.
    const auto blockOf = [](size_t entries) {
        // Each entry is the entry tag, length 0, id 0, type 0 and format 1: 12 bytes with no data.
        // The block ends with its end tag and a zero length, without a trailer.
        std::vector<uint8_t> bytes{0xA8, 0x0C};
        for (size_t i = 0; i < entries; ++i)
            bytes.insert(bytes.end(), {0xAA, 0x0C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
        bytes.insert(bytes.end(), {0xA9, 0x0C, 0, 0, 0, 0});
        return rtl::TMemoryStream(bytes);
    };
    TExtJigsawImages images;
    rtl::TMemoryStream most = blockOf(TExtJigsawImages::kMaxEntries);
    images.LoadFromStream(most);
    // kMaxEntries entries are still read; one more throws, and the message gives the limit as
    // 10000.
    EXPECT_EQ(images.Items.size(), TExtJigsawImages::kMaxEntries);
    rtl::TMemoryStream tooMany = blockOf(TExtJigsawImages::kMaxEntries + 1);
    try {
        images.LoadFromStream(tooMany);
        FAIL() << "read more than the most pictures";
    } catch (const rtl::EReadError& e) {
        EXPECT_EQ(e.message(), "The picture block holds more than 10000 pictures");
    }
}
