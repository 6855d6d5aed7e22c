/*
 * Checks ReplaceExecutableIcon, which writes an ICO file's image over the matching icon image
 * inside a Windows program, and TResTree, which walks a PE resource directory from raw bytes. Each
 * test works on its own copy of the tiny.exe fixture in a temporary folder and keeps the original
 * bytes to prove what changed. The Error helper turns a refusal into its message, or "patched" on
 * success.
 */
#include "package/ExecutableIcon.h"

#include "rtl/MemoryStream.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

using namespace package;

namespace {

std::vector<uint8_t> Load(const std::string& path)
{
    rtl::TMemoryStream s;
    s.LoadFromFile(path);
    return s.Bytes();
}

std::string Fixture(const char* name)
{
    // PE_FIXTURE_DIR is supplied by the build and names the folder of the fixture programs and
    // icons.
    return std::string(PE_FIXTURE_DIR) + "/" + name;
}

// The image bytes of the n-th entry of an ICO file.
std::vector<uint8_t> IcoImage(const std::vector<uint8_t>& ico, size_t n)
{
    // ICO layout: a 6-byte header, then 16-byte directory entries holding the image length at +8
    // and its file offset at +12, little-endian. For n = 1 the entry starts at 22, so the length
    // is read at 30 and the offset at 34.
    const auto u32 = [&](size_t at) { return uint32_t(ico[at]) | ico[at + 1] << 8 | ico[at + 2] << 16 | uint32_t(ico[at + 3]) << 24; };
    const size_t entry = 6 + n * 16;
    const auto begin = ico.begin() + u32(entry + 12);
    return {begin, begin + u32(entry + 8)};
}

size_t Find(const std::vector<uint8_t>& haystack, const std::vector<uint8_t>& needle)
{
    const auto at = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end());
    // Gives the offset of needle's first occurrence, or npos when it is absent.
    return at == haystack.end() ? std::string::npos : static_cast<size_t>(at - haystack.begin());
}

class ExecutableIconTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        exe_ = dir_.filePath(QStringLiteral("game.exe")).toStdString();
        // Copying first keeps the shared fixture untouched however a test patches the program.
        ASSERT_TRUE(QFile::copy(QString::fromStdString(Fixture("tiny.exe")), QString::fromStdString(exe_)));
        original_ = Load(exe_);
    }

    std::string Error(const std::vector<uint8_t>& ico, uint32_t id)
    {
        try {
            ReplaceExecutableIcon(exe_, ico, id);
        } catch (const EIconPatchError& e) {
            return e.what();
        }
        return "patched";
    }

    QTemporaryDir dir_;
    std::string exe_;
    std::vector<uint8_t> original_;
};

} // namespace

TEST_F(ExecutableIconTest, ReplacesTheImageOfTheSameSizeByteForByte)
{
    const std::vector<uint8_t> oldImage = IcoImage(Load(Fixture("original.ico")), 0);
    // The old image must appear verbatim in the program; its offset is where the new one has to
    // land.
    const size_t at = Find(original_, oldImage);
    ASSERT_NE(at, std::string::npos) << "the fixture should hold its icon image";

    const std::vector<uint8_t> ico = Load(Fixture("same-size.ico"));
    ReplaceExecutableIcon(exe_, ico, 1);
    const std::vector<uint8_t> patched = Load(exe_);
    const std::vector<uint8_t> newImage = IcoImage(ico, 1); // the 16x16 one, listed second
    ASSERT_EQ(patched.size(), original_.size());
    EXPECT_TRUE(std::equal(newImage.begin(), newImage.end(), patched.begin() + static_cast<long>(at)));
    // Putting the old bytes back over the patched ones must give the original, so the patch wrote
    // only that range and kept the file size.
    std::vector<uint8_t> restored = patched;
    std::copy(oldImage.begin(), oldImage.end(), restored.begin() + static_cast<long>(at));
    EXPECT_EQ(restored, original_); // nothing else changed
}

TEST_F(ExecutableIconTest, RefusalsLeaveTheFileAlone)
{
    // other-size.ico has no image of a matching size, id 7 names no icon in the program, and the
    // 4-byte ICO header lists no entries; the check after these three refusals confirms the file
    // was left as it was.
    EXPECT_EQ(Error(Load(Fixture("other-size.ico")), 1), "No matching icon.");
    EXPECT_EQ(Error(Load(Fixture("same-size.ico")), 7), "No matching icon exists in\n" + exe_);
    EXPECT_EQ(Error({0, 0, 1, 0}, 1), "No matching icon.");
    EXPECT_EQ(Load(exe_), original_);

    // Not a Windows program, and a truncated one.
    for (size_t keep : {size_t(100), size_t(300), original_.size() / 2}) {
        rtl::TMemoryStream cut(std::vector<uint8_t>(original_.begin(), original_.begin() + static_cast<long>(keep)));
        cut.SaveToFile(exe_);
        const std::string error = Error(Load(Fixture("same-size.ico")), 1);
        // A program cut at 100 bytes, 300 bytes or half its length must be refused with some
        // message, not patched.
        EXPECT_NE(error, "patched") << keep;
    }
    rtl::TMemoryStream elf(std::vector<uint8_t>{0x7F, 'E', 'L', 'F', 1, 1, 1});
    elf.SaveToFile(exe_);
    EXPECT_EQ(Error(Load(Fixture("same-size.ico")), 1), "No resource section exists in\n" + exe_);
    EXPECT_FALSE(IsPEExecutableFile(exe_));
    EXPECT_TRUE(IsPEExecutableFile(Fixture("tiny.exe")));
}

TEST_F(ExecutableIconTest, ResourceLoopsAndWildOffsetsDoNotHang)
{
    // A resource directory whose entry points back at itself, and one pointing past the end.
    std::vector<uint8_t> bytes(64, 0);
    const auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    // The directory header is 16 bytes, and at 12 lie the named and id entry counts, 0 and 2. Each
    // 8-byte entry is an id and an offset whose high bit marks a subdirectory.
    put32(12, 0x00020000); // two id entries
    put32(16, 3);
    put32(20, 0x80000000); // subdirectory at offset 0: itself
    put32(24, 3);
    put32(28, 0x7FFFFFF0); // data entry far outside
    const TResTree tree(bytes, 0);
    // The self-reference must not be walked forever and the wild offset must not be read, leaving
    // no data entries.
    EXPECT_TRUE(tree.DataEntries.empty());
}

TEST_F(ExecutableIconTest, ABranchSharedByManyEntriesIsReadOnce)
{
    // Every icon entry leads to the same name directory, every name entry to the same language
    // directory: walked per entry, 32 entries a level would make 32^3 data entries.
    constexpr uint32_t n = 32;
    // Each directory is a 16-byte header plus 8 bytes per entry, 272 for n = 32. So the name
    // directory starts at 272, the language directory at 544 and the one data entry at 816.
    constexpr uint32_t dirBytes = 16 + 8 * n;
    constexpr uint32_t names = dirBytes, languages = 2 * dirBytes, data = 3 * dirBytes;
    std::vector<uint8_t> bytes(data + 16, 0);
    const auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    const auto dir = [&](uint32_t at, uint32_t id, uint32_t target) {
        put32(at + 12, n << 16); // n id entries
        for (uint32_t i = 0; i < n; ++i) {
            // id 0 gives the entries ids 1 to n; otherwise every entry carries the same id.
            put32(at + 16 + 8 * i, id == 0 ? i + 1 : id);
            put32(at + 20 + 8 * i, target);
        }
    };
    dir(0, 3, 0x80000000 | names);
    dir(names, 0, 0x80000000 | languages);
    // No high bit here: the language entries point at a data entry, not a directory.
    dir(languages, 0, data);
    put32(data + 4, 4); // a 4-byte image at offset 0

    const TResTree tree(bytes, 0);
    EXPECT_EQ(tree.DataEntries.size(), size_t(n)); // the language directory's, once
}
