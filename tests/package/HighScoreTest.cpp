#include "package/HighScore.h"
#include "rtl/Exceptions.h"
#include "rtl/MemoryStream.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace package;
using rtl::TMemoryStream;
using Bytes = std::vector<uint8_t>;

namespace {

Bytes Save(const THighScore& table)
{
    TMemoryStream s;
    table.SaveToStream(s);
    return s.Bytes();
}

void Load(THighScore& table, const Bytes& bytes)
{
    TMemoryStream s(bytes);
    table.LoadFromStream(s);
}

std::vector<int32_t> Times(const THighScore& table, int level)
{
    std::vector<int32_t> times;
    for (int i = 0; i < table.Count(level); ++i)
        times.push_back(table.GetEntry(level, i).time);
    return times;
}

} // namespace

TEST(HighScore, FileBytes)
{
    THighScore table;
    EXPECT_EQ(Save(table), (Bytes{'H', 'G', 'S', 'C', 0xE0, 0x10}));
    table.AddEntry({"Ann", 75, 0});
    EXPECT_EQ(Save(table), (Bytes{'H', 'G', 'S', 'C', 0xE1, 0x10, 16, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 'A', 'n',
                                  'n', 0x4B, 0, 0, 0, 0, 0xE0, 0x10}));
}

TEST(HighScore, InsertsByTimeKeepingEqualTimesInArrivalOrder)
{
    THighScore table;
    EXPECT_FALSE(table.Changed());
    table.AddEntry({"first", 50, 2});
    table.AddEntry({"fast", 40, 2});
    table.AddEntry({"second", 50, 2});
    table.AddEntry({"nowhere", 1, 4});
    EXPECT_TRUE(table.Changed());
    EXPECT_EQ(Times(table, 2), (std::vector<int32_t>{40, 50, 50}));
    EXPECT_EQ(table.GetEntry(2, 1).name, "first");
    EXPECT_EQ(table.GetEntry(2, 2).name, "second");
    EXPECT_EQ(table.GetEntry(2, 3), THighScoreData());
    EXPECT_EQ(table.GetEntry(4, 0).time, -1);
    for (int level : {0, 1, 3})
        EXPECT_EQ(table.Count(level), 0);
}

TEST(HighScore, QualifyingLooksAtTheFirstTen)
{
    THighScore table;
    int position = 0;
    EXPECT_TRUE(table.Qualifies(1, 500, &position));
    EXPECT_EQ(position, 0);
    for (int t = 10; t <= 100; t += 10)
        table.AddEntry({"p", t, 1});
    EXPECT_FALSE(table.Qualifies(1, 100, &position));
    EXPECT_EQ(position, -1);
    EXPECT_TRUE(table.Qualifies(1, 99, &position));
    EXPECT_EQ(position, 9);
    EXPECT_TRUE(table.Qualifies(1, 5, &position));
    EXPECT_EQ(position, 0);

    // An eleventh entry is kept and stored, though only ten are shown; reading takes those ten.
    table.AddEntry({"late", 99, 1});
    EXPECT_EQ(table.Count(1), 11);
    const Bytes file = Save(table);
    EXPECT_EQ(file.size(), 4 + 10 + (10 * 10 + 13) + 2u); // all eleven stored
    THighScore read;
    Load(read, file);
    EXPECT_EQ(Times(read, 1), (std::vector<int32_t>{10, 20, 30, 40, 50, 60, 70, 80, 90, 99}));
    EXPECT_EQ(read.GetEntry(1, 9).name, "late");
}

TEST(HighScore, ReadingTakesTablesAsStored)
{
    // Two tables in descending order with an odd level byte, and a stray word between them.
    Bytes file{'H', 'G', 'S', 'C'};
    auto table = [&](uint16_t tag, std::vector<std::pair<int32_t, uint8_t>> entries) {
        file.push_back(static_cast<uint8_t>(tag)), file.push_back(static_cast<uint8_t>(tag >> 8));
        for (int i = 0; i < 4; ++i)
            file.push_back(0); // S is not relied on
        file.push_back(static_cast<uint8_t>(entries.size())), file.insert(file.end(), {0, 0, 0});
        for (auto [time, level] : entries) {
            file.insert(file.end(), {1, 0, 0, 0, 'x'});
            for (int i = 0; i < 4; ++i)
                file.push_back(static_cast<uint8_t>(time >> (8 * i)));
            file.push_back(level);
        }
    };
    table(4324, {{30, 7}, {20, 3}});
    file.insert(file.end(), {0x34, 0x12});
    table(4322, {{5, 1}});
    file.insert(file.end(), {0xE0, 0x10});

    THighScore read;
    read.AddEntry({"old", 1, 3});
    Load(read, file);
    EXPECT_FALSE(read.Changed());
    EXPECT_EQ(Times(read, 3), (std::vector<int32_t>{30, 20}));
    EXPECT_EQ(read.GetEntry(3, 0).level, 7);
    EXPECT_EQ(Times(read, 1), (std::vector<int32_t>{5}));
}

TEST(HighScore, BadFiles)
{
    THighScore table;
    table.AddEntry({"kept", 9, 0});
    Load(table, {'H', 'G', 'S', 'X', 0xE0, 0x10});
    Load(table, {'H', 'G'});
    EXPECT_EQ(table.Count(0), 1);

    table.AddEntry({"Bob", 12, 3});
    const Bytes good = Save(table);
    for (size_t cut = 4; cut < good.size(); ++cut) {
        THighScore target;
        EXPECT_THROW(Load(target, Bytes(good.begin(), good.begin() + cut)), rtl::EReadError) << cut;
    }
    // A huge entry count is refused before anything is reserved.
    THighScore target;
    EXPECT_THROW(Load(target, {'H', 'G', 'S', 'C', 0xE1, 0x10, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}),
                 rtl::EReadError);
}

TEST(HighScore, OnlyTheFirstTenOfALevelAreRead)
{
    // 100000 entries in one level (a few hundred KiB; three million took 2 GiB), then a
    // second level: only ten are kept of the first, and reading goes on past the rest.
    Bytes file{'H', 'G', 'S', 'C', 0xE1, 0x10, 0, 0, 0, 0, 0xA0, 0x86, 0x01, 0x00};
    for (int i = 0; i < 100000; ++i)
        file.insert(file.end(), {2, 0, 0, 0, 'a', 'b', static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8),
                                 static_cast<uint8_t>(i >> 16), 0, 0});
    file.insert(file.end(), {0xE3, 0x10, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 'z', 9, 0, 0, 0, 2, 0xE0, 0x10});
    THighScore table;
    Load(table, file);
    EXPECT_EQ(Times(table, 0), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(table.GetEntry(0, 9).name, "ab");
    EXPECT_EQ(Times(table, 2), (std::vector<int32_t>{9}));
    EXPECT_EQ(table.GetEntry(2, 0).name, "z");
    // The entries passed over must still be whole.
    file.resize(file.size() - 40);
    EXPECT_THROW(Load(table, file), rtl::EReadError);
}

TEST(HighScore, FileIsReplacedWhole)
{
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath(QStringLiteral("JigsawHighScore.dat")).toStdString();
    THighScore table;
    table.AddEntry({"Ann", 75, 0});
    table.SaveToFile(path);
    table.AddEntry({"Bob", 70, 0});
    table.SaveToFile(path);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary left

    THighScore read;
    read.AddEntry({"x", 1, 1});
    read.LoadFromFile(path);
    EXPECT_FALSE(read.Changed());
    EXPECT_EQ(Times(read, 0), (std::vector<int32_t>{70, 75}));

    EXPECT_THROW(table.SaveToFile(dir.path().toStdString() + "/missing/folder/x.dat"), rtl::EFOpenError);
    EXPECT_THROW(read.LoadFromFile(dir.path().toStdString() + "/none.dat"), rtl::EFOpenError);
}

namespace {

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A damaged file of ours in the user's folder must not stop every start: it is set aside
// (renamed, never deleted) once, with a message, and the game starts with empty tables.
TEST(HighScore, DamagedFilesAreSetAsideOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("JigsawHighScore.dat"));
    TMemoryStream good;
    {
        THighScore table;
        table.AddEntry({"Ann", 75, 0});
        table.SaveToStream(good);
    }
    const QByteArray valid(reinterpret_cast<const char*>(good.Bytes().data()), int(good.Bytes().size()));
    // An entry count of 2^31 - 1: "19327352823 bytes needed".
    const QByteArray damaged = QByteArray("HGSC\xE1\x10\0\0\0\0\xFF\xFF\xFF\x7F", 14);
    const struct {
        const char* what;
        QByteArray bytes;
        bool setAside; // renamed, with a message
        int entries;   // in the Easy table afterwards (one was there before)
    } cases[] = {
        {"valid file", valid, false, 1},
        {"damaged", damaged, true, 0},
        {"cut short", valid.left(valid.size() - 3), true, 0},
        {"not a high-score file: the user's, left alone", "Dear diary", false, 1},
        {"empty file: not ours", "", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(name));
        WriteFile(path, c.bytes);
        THighScore table;
        table.AddEntry({"before", 5, 0});
        const auto message = LoadHighScoreFile(table, path.toStdString());
        EXPECT_EQ(message.has_value(), c.setAside);
        EXPECT_EQ(table.Count(0), c.entries);
        EXPECT_EQ(QFile::exists(path), !c.setAside);
        if (c.setAside) {
            EXPECT_EQ(ReadFile(path + QStringLiteral(".damaged")), c.bytes);
            EXPECT_NE(message->find("Stream read error"), std::string::npos) << *message;
            EXPECT_NE(message->find(path.toStdString() + ".damaged\""), std::string::npos) << *message;
            // Said once: the next start finds no file and says nothing.
            EXPECT_EQ(LoadHighScoreFile(table, path.toStdString()), std::nullopt);
        }
    }

    // Older damaged copies are kept too.
    WriteFile(path, damaged);
    WriteFile(path + QStringLiteral(".damaged"), "oldest");
    WriteFile(path + QStringLiteral(".damaged-2"), "older");
    THighScore table;
    ASSERT_TRUE(LoadHighScoreFile(table, path.toStdString()));
    EXPECT_EQ(ReadFile(path + QStringLiteral(".damaged-3")), damaged);
    EXPECT_EQ(ReadFile(path + QStringLiteral(".damaged-2")), QByteArray("older"));
    EXPECT_EQ(ReadFile(path + QStringLiteral(".damaged")), QByteArray("oldest"));
    EXPECT_EQ(LoadHighScoreFile(table, dir.filePath(QStringLiteral("missing.dat")).toStdString()), std::nullopt);
}

// The file name comes from the package: it names a file in the folder or none.
TEST(HighScore, PackageNamesOnlyAFileInTheFolder)
{
    EXPECT_EQ(HighScoreFilePath("/home/a/Documents", "JigsawHighScore.dat"), "/home/a/Documents/JigsawHighScore.dat");
    EXPECT_EQ(HighScoreFilePath("/home/a/Documents", "my scores..dat"), "/home/a/Documents/my scores..dat");
    for (const char* name : {"", ".", "..", "../.bashrc", "sub/x.dat", "..\\x.dat", "C:x.dat", "/etc/passwd"})
        EXPECT_EQ(HighScoreFilePath("/home/a/Documents", name), "") << name;

    // Nor is a file of the user's under the chosen name written over.
    QTemporaryDir dir;
    const QString letter = dir.filePath(QStringLiteral("letter.txt"));
    WriteFile(letter, "Dear diary");
    THighScore table;
    table.AddEntry({"Ann", 75, 0});
    EXPECT_THROW(table.SaveToFile(letter.toStdString()), rtl::EFOpenError);
    EXPECT_EQ(ReadFile(letter), QByteArray("Dear diary"));
}
