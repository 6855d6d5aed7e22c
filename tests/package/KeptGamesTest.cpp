/*
 * Exercises TKeptGames, a store in a folder that keeps game records under arbitrary string keys,
 * reads them back, drops them, copies an optional picture beside each one, sets damaged files
 * aside and trims old entries. Each case builds a fresh store over the fixture's temporary folder.
 * Game supplies a small record whose fields can be compared after a round trip.
 */
#include "package/KeptGames.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <string>

using package::TKeptGames;

namespace {

// Builds a 2x1 game in which only the clock varies; Cheats, KeepRecords and the second record's
// TopEdge are fixed so that a reload can be checked field by field.
engine::TJigsawFile Game(int32_t clock)
{
    engine::TJigsawFile game;
    game.Columns = 2;
    game.Rows = 1;
    game.GameTime = clock;
    game.Cheats = 3;
    game.KeepRecords = true;
    game.Records.resize(2);
    game.Records[1].TopEdge = 7;
    return game;
}

// ASSERT_TRUE in a void helper returns only from the helper, so a failed open marks the test
// failed but the caller keeps running.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class KeptGamesTest : public ::testing::Test {
protected:
    // QTemporaryDir removes itself and its contents when the fixture is destroyed, so each test
    // starts with an empty folder.
    QTemporaryDir dir;
    // The store lives one level below dir.path(), so a file written outside the store would land
    // in a place the path test can check.
    QString Folder() const { return dir.path() + QStringLiteral("/kept"); }
};

} // namespace

TEST_F(KeptGamesTest, KeepsReadsAndDropsAGameByItsKey)
{
    TKeptGames kept(Folder());
    std::string damaged;
    EXPECT_FALSE(kept.Has("game:1"));
    EXPECT_EQ(kept.Load("game:1", damaged), nullptr);

    auto game = Game(42);
    kept.Keep("game:1", game);
    auto again = Game(43);
    // Keeping under the same key again replaces the record, so the load below must see clock 43,
    // not 42.
    kept.Keep("game:1", again);
    auto other = Game(7);
    kept.Keep("game:2", other);

    auto back = kept.Load("game:1", damaged);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(damaged.empty());
    EXPECT_EQ(back->GameTime, 43);
    EXPECT_EQ(back->Cheats, 3);
    ASSERT_EQ(back->Records.size(), 2u);
    EXPECT_EQ(back->Records[1].TopEdge, 7);

    kept.Drop("game:1");
    EXPECT_FALSE(kept.Has("game:1"));
    EXPECT_TRUE(kept.Has("game:2"));
}

TEST_F(KeptGamesTest, KeysNeverNamePaths)
{
    TKeptGames kept(Folder());
    auto game = Game(1);
    kept.Keep("../../escape", game);
    EXPECT_TRUE(kept.Has("../../escape"));
    // The key contains path separators; if it were used as a file name, the record would end up at
    // this path outside the store.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/../escape.jsw")));
    // A single file in the store means the key became one flat file name, and no picture or other
    // file was written.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files).size(), 1);
}

TEST_F(KeptGamesTest, OwnPictureIsCopiedBesideTheGameAndOutlivesTheOriginal)
{
    const QString original = dir.path() + QStringLiteral("/holiday.JPG");
    WriteBytes(original, "picture bytes");
    TKeptGames kept(Folder());
    auto game = Game(5);
    kept.Keep("own:holiday", game, original);
    // Deleting the original shows that Picture returns the store's own copy, not the source path.
    QFile::remove(original);

    const QString copy = kept.Picture("own:holiday");
    ASSERT_FALSE(copy.isEmpty());
    // The copy's extension is lower-cased: .JPG becomes .jpg.
    EXPECT_TRUE(copy.endsWith(QStringLiteral(".jpg")));
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("picture bytes"));

    kept.Drop("own:holiday");
    EXPECT_TRUE(kept.Picture("own:holiday").isEmpty());
}

TEST_F(KeptGamesTest, ADamagedGameIsSetAsideNotDeleted)
{
    TKeptGames kept(Folder());
    auto game = Game(9);
    kept.Keep("game:1", game);
    const QStringList files = QDir(Folder()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString path = Folder() + QLatin1Char('/') + files[0];
    // Overwrites the record with twelve bytes that Load must reject.
    WriteBytes(path, QByteArray("\xAF\x39\x01\x00\x06\x00\x00\x00\xFF\xFF\x00\x00", 12));

    std::string damaged;
    EXPECT_EQ(kept.Load("game:1", damaged), nullptr);
    EXPECT_NE(damaged.find("set aside"), std::string::npos) << damaged;
    EXPECT_FALSE(kept.Has("game:1"));
    // The damaged file is renamed with a .damaged suffix rather than deleted, and Has then reports
    // the key as absent.
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral(".damaged")));

    // A new game of the same key is kept again; a second damage takes a free name.
    kept.Keep("game:1", game);
    WriteBytes(path, "broken");
    EXPECT_EQ(kept.Load("game:1", damaged), nullptr);
    // The plain .damaged name is already taken, so the second damaged file gets the -2 suffix.
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral(".damaged-2")));
}

TEST_F(KeptGamesTest, OnlyTheMostRecentGamesStay)
{
    TKeptGames kept(Folder());
    const QString picture = dir.path() + QStringLiteral("/p.png");
    WriteBytes(picture, "png");
    // Keeps kLimit + 3 games. The 10 ms pause gives each file a distinct modification time, so the
    // three oldest (keys 0 to 2) are the ones trimmed.
    for (int i = 0; i < TKeptGames::kLimit + 3; ++i) {
        auto game = Game(i);
        kept.Keep("game:" + std::to_string(i), game, i == 0 ? picture : QString());
        QThread::msleep(10); // modification times a clock tick apart
    }
    EXPECT_EQ(QDir(Folder()).entryList({QStringLiteral("*.jsw")}, QDir::Files).size(), TKeptGames::kLimit);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(kept.Has("game:" + std::to_string(i))) << i;
    EXPECT_TRUE(kept.Has("game:3"));
    // Trimming game 0 also removed the picture that was copied beside it.
    EXPECT_TRUE(kept.Picture("game:0").isEmpty());
}
