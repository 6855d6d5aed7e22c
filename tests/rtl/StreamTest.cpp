#include "rtl/Exceptions.h"
#include "rtl/FileStream.h"
#include "rtl/MemoryStream.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace rtl;

TEST(MemoryStream, ReadWriteSeekAndShortRead)
{
    TMemoryStream s;
    s.WriteBuffer("abcdef", 6);
    EXPECT_EQ(s.Size(), 6);
    EXPECT_EQ(s.Position(), 6);
    s.SetPosition(2);
    char buf[4] = {};
    s.ReadBuffer(buf, 3);
    EXPECT_EQ(std::string(buf, 3), "cde");
    EXPECT_EQ(s.Remaining(), 1);
    EXPECT_THROW(s.ReadBuffer(buf, 2), EReadError);
    s.SetPosition(6);
    EXPECT_THROW(s.RequireRemaining(1), EReadError);
    EXPECT_THROW(s.RequireRemaining(-1), EReadError);
}

TEST(MemoryStream, WritePastEndGrowsAndSetSizeClampsPosition)
{
    TMemoryStream s;
    s.SetPosition(4);
    s.WriteBuffer("x", 1);
    EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{0, 0, 0, 0, 'x'}));
    s.SetSize(2);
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
    EXPECT_EQ(in.Position(), 0);

    try {
        TFileStream missing(path + ".none", TFileStream::Mode::Read);
        FAIL() << "opened a missing file";
    } catch (const EFOpenError& e) {
        EXPECT_NE(std::string(e.what()).find("f.bin.none"), std::string::npos);
    }
}
