/*
 * Tests memory and file streams: position and size rules, short reads and the wording of their
 * EReadError messages, which files may be opened or loaded, and how NameFileInErrors puts a file
 * name before read errors.
 */
#include "rtl/Exceptions.h"
#include "rtl/FileStream.h"
#include "rtl/MemoryStream.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>

#include <new>
#include <vector>

using namespace rtl;

TEST(MemoryStream, ReadWriteSeekAndShortRead)
{
    TMemoryStream s;
    s.WriteBuffer("abcdef", 6);
    EXPECT_EQ(s.Size(), 6);
    // Writing advances the position to the end of what was written.
    EXPECT_EQ(s.Position(), 6);
    s.SetPosition(2);
    char buf[4] = {};
    s.ReadBuffer(buf, 3);
    EXPECT_EQ(std::string(buf, 3), "cde");
    EXPECT_EQ(s.Remaining(), 1);
    // Only one byte remains after reading three from offset 2, so asking for two fails.
    EXPECT_THROW(s.ReadBuffer(buf, 2), EReadError);
    s.SetPosition(6);
    EXPECT_THROW(s.RequireRemaining(1), EReadError);
    // A negative length is refused as well.
    EXPECT_THROW(s.RequireRemaining(-1), EReadError);
}

TEST(MemoryStream, WritePastEndGrowsAndSetSizeClampsPosition)
{
    TMemoryStream s;
    s.SetPosition(4);
    s.WriteBuffer("x", 1);
    // Writing at offset 4 of an empty stream zero-fills the gap before it.
    EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{0, 0, 0, 0, 'x'}));
    s.SetSize(2);
    // Shrinking below the position pulls the position back to the new size.
    EXPECT_EQ(s.Position(), 2);
}

TEST(FileStream, RoundTripAndOpenErrorNamesTheFile)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("f.bin")).toStdString();
    {
        TFileStream out(path, TFileStream::Mode::Create);
        out.WriteBuffer("hello", 5);
    }
    TMemoryStream in;
    in.LoadFromFile(path);
    EXPECT_EQ(in.Size(), 5);
    // LoadFromFile leaves the position at the start.
    EXPECT_EQ(in.Position(), 0);

    try {
        TFileStream missing(path + ".none", TFileStream::Mode::Read);
        FAIL() << "opened a missing file";
    } catch (const EFOpenError& e) {
        EXPECT_NE(std::string(e.what()).find("f.bin.none"), std::string::npos);
    }
}

TEST(FileStream, OnlyRegularFilesOfBoundedSizeAreRead)
{
    QTemporaryDir dir;
    const std::string fifo = dir.filePath(QStringLiteral("pipe")).toStdString();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string small = dir.filePath(QStringLiteral("small.bin")).toStdString();
    TMemoryStream(std::vector<uint8_t>(100, 1)).SaveToFile(small);

    // Nothing here may block (a pipe without writer) or read for ever (/dev/zero).
    const struct {
        std::string path;
        const char* why;
    } refused[] = {
        {fifo, "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {dir.path().toStdString(), "not a regular file"},
        {small + ".none", "does not exist"},
    };
    for (const auto& c : refused) {
        // Each path is tried both by opening a TFileStream and by loading into a TMemoryStream;
        // both must raise EFOpenError naming the path and the reason.
        for (int how = 0; how < 2; ++how) {
            try {
                if (how == 0)
                    TFileStream(c.path, TFileStream::Mode::Read);
                else
                    TMemoryStream().LoadFromFile(c.path);
                ADD_FAILURE() << c.path << " was opened";
            } catch (const EFOpenError& e) {
                EXPECT_NE(e.message().find(c.path), std::string::npos) << e.message();
                EXPECT_NE(e.message().find(c.why), std::string::npos) << e.message();
            }
        }
    }
    TMemoryStream bounded;
    // The second argument caps the size: the 100-byte file is refused at 99 and accepted at 100.
    EXPECT_THROW(bounded.LoadFromFile(small, 99), EFOpenError);
    bounded.LoadFromFile(small, 100);
    EXPECT_EQ(bounded.Size(), 100);
}

TEST(Stream, ShortReadSaysWhereAndHowMuch)
{
    TMemoryStream s(std::vector<uint8_t>(10));
    s.SetPosition(6);
    char buffer[8];
    try {
        s.ReadBuffer(buffer, 8);
        FAIL() << "read past the end";
    } catch (const EReadError& e) {
        // Reading 8 bytes from offset 6 of a 10-byte stream finds only 4 left.
        EXPECT_EQ(e.message(), "Stream read error: 8 bytes needed at offset 6, 4 left");
    }
    s.SetPosition(2);
    try {
        s.RequireRemaining(-3);
        FAIL() << "accepted a negative length";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.message(), "Stream read error: a negative length at offset 2");
    }
}

TEST(FileStream, ReadErrorsNameTheFile)
{
    EXPECT_THROW(
        {
            try {
                NameFileInErrors("game.prj", [] { TMemoryStream().ReadBuffer(nullptr, 1); });
            } catch (const EReadError& e) {
                // rfind from position 0 checks that the message starts with the file name and a
                // colon.
                EXPECT_EQ(e.message().rfind("game.prj: Stream read error", 0), 0u) << e.message();
                throw;
            }
        },
        EReadError);
    // A bad_alloc inside the call comes out as an EReadError, while an EListError passes through
    // as itself.
    EXPECT_THROW(NameFileInErrors("x", [] { throw std::bad_alloc(); }), EReadError);
    EXPECT_THROW(NameFileInErrors("x", [] { throw EListError("list"); }), EListError);
}
