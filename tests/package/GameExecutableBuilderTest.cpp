/*
 * Tests BuildGameExecutable, which writes a game file from a player program, the saved project and
 * a picture block made from picture files the player chose, then reads that game back the way it
 * would start. The fixture's project has its own puzzle picture and a wallpaper, with the
 * background set to the wallpaper, and the folder holds four candidate files of different kinds.
 * For Windows players the project's icon is patched in, and a failure is reported after the game
 * is written.
 */
#include "TestPictures.h"

#include "package/ExecutableIcon.h"
#include "package/ExtJigsawImages.h"
#include "package/GameExecutableBuilder.h"
#include "package/GamePackage.h"
#include "package/JigsawProject2.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace package;
using TKind = TJigsawProject2::TPictureKind;

namespace {

class GameExecutableBuilderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TBMPData& puzzle = project_.AddPicture(TKind::Puzzle, 7);
        puzzle.name = "own";
        puzzle.data = testpictures::Jpeg(16, 16);
        project_.AddPicture(TKind::Wallpaper, 0x50000).data = testpictures::Jpeg(8, 8);
        // Index 1 is the wallpaper, the second picture added.
        project_.BackgroundWallpaperIndex = 1;
        project_.SaveToStream(stream_);
        // The tests below expect photo.JPG and scan.bmp to be taken and skip.jpeg and anim.gif to
        // be passed over.
        Write("photo.JPG", testpictures::Jpeg(20, 10));
        Write("scan.bmp", testpictures::Bmp(5, 5));
        Write("skip.jpeg", testpictures::Jpeg(4, 4));
        Write("anim.gif", {'G', 'I', 'F'});
    }
    std::string Path(const std::string& name) const { return dir_.filePath(QString::fromStdString(name)).toStdString(); }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) { rtl::TMemoryStream(bytes).SaveToFile(Path(name)); }

    // Plays the start of a built game: the package's project with the block's pictures put in.
    void Start(const std::string& game, TJigsawProject2& loaded)
    {
        TGamePackage package = ReadGamePackage(game);
        ASSERT_TRUE(package.found);
        loaded.LoadFromStream(package.project);
        TExtJigsawImages images;
        images.LoadFromStream(package.pictures);
        // AssignTo puts the block's pictures into the loaded project; with an empty block the
        // project keeps its own.
        images.AssignTo(loaded);
    }

    QTemporaryDir dir_;
    TJigsawProject2 project_;
    rtl::TMemoryStream stream_;
};

} // namespace

TEST_F(GameExecutableBuilderTest, ABuiltGameShowsThePlayersPicturesAndKeepsItsWallpapers)
{
    Write("player", {'E', 'L', 'F'});
    BuildGameExecutable(stream_, project_, {Path("photo.JPG"), Path("scan.bmp"), Path("skip.jpeg")}, Path("game"),
                        Path("player"));
    TJigsawProject2 game;
    Start(Path("game"), game);
    ASSERT_EQ(game.PuzzlePictureCount(), 2);
    ASSERT_EQ(game.WallpaperCount(), 1);
    std::vector<std::string> names;
    for (const TBMPData& picture : game.Pictures) {
        if (!IsPuzzlePictureID(picture.id))
            continue;
        names.push_back(picture.name);
        EXPECT_EQ(picture.data[0], 0xFF); // JPEG data, also for the BMP file
        EXPECT_EQ(picture.data[1], 0xD8);
        // Each added puzzle picture gets a piece count record of 0 to 24.
        const TPieceCountRecord* record = game.FindPieceCountRecord(picture.id);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->minimum, 0);
        EXPECT_EQ(record->maximum, 24);
    }
    // The added pictures are named by their order, and the project's own puzzle picture is gone.
    EXPECT_EQ(names, (std::vector<std::string>{"Image#0", "Image#1"}));
    // The background index follows the wallpaper to its new place.
    EXPECT_EQ(game.Pictures[static_cast<size_t>(game.BackgroundWallpaperIndex)].id, 0x50000u);
}

TEST_F(GameExecutableBuilderTest, PicturesOfOtherKindsGiveAnEmptyBlockAndTheGameKeepsItsOwn)
{
    Write("player", {'E', 'L', 'F'});
    BuildGameExecutable(stream_, project_, {Path("skip.jpeg"), Path("anim.gif")}, Path("game"), Path("player"));
    TGamePackage package = ReadGamePackage(Path("game"));
    // The empty block is tag 3240, end tag 3241 and a zero u32, with no entries.
    EXPECT_EQ(package.pictures.Bytes(), (std::vector<uint8_t>{0xA8, 0x0C, 0xA9, 0x0C, 0, 0, 0, 0}));
    TJigsawProject2 game;
    Start(Path("game"), game);
    ASSERT_EQ(game.PuzzlePictureCount(), 1);
    EXPECT_EQ(game.Pictures[0].name, "own");
}

TEST_F(GameExecutableBuilderTest, WindowsGamesGetTheProjectsIconOrReportWhyNot)
{
    const std::string player = std::string(PE_FIXTURE_DIR) + "/tiny.exe";
    rtl::TMemoryStream ico;
    ico.LoadFromFile(std::string(PE_FIXTURE_DIR) + "/other-size.ico");
    project_.Icon = ico.Bytes();
    try {
        // The other-size icon can't be patched in, so the build throws EIconPatchError, yet the
        // game file has already been written.
        BuildGameExecutable(stream_, project_, {}, Path("game.exe"), player);
        FAIL() << "an icon of another size cannot be patched in";
    } catch (const EIconPatchError& e) {
        EXPECT_STREQ(e.what(), "No matching icon.");
    }
    EXPECT_TRUE(ReadGamePackage(Path("game.exe")).found); // the game was written all the same

    ico.LoadFromFile(std::string(PE_FIXTURE_DIR) + "/same-size.ico");
    project_.Icon = ico.Bytes();
    // The same-size icon matches the fixture program's icon, so this build goes through without
    // throwing.
    BuildGameExecutable(stream_, project_, {}, Path("game2.exe"), player);
    EXPECT_TRUE(ReadGamePackage(Path("game2.exe")).found);
}
