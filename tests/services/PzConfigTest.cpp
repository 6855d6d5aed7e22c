/*
 * Tests the settings store: case-insensitive typed entries saved and loaded through QSettings,
 * recovery from missing, damaged or unwritable stores, and the scoped current configuration. SetUp
 * points the native user-scope QSettings path at a temporary folder, so a key K is stored as
 * Software/K.conf inside it, the path FileOf rebuilds.
 */
#include "services/PzConfig.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

using namespace services;

namespace {

// Every test gets its own settings folder.
class PzConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    }
    QString FileOf(const char* key) const { return dir_.path() + QStringLiteral("/Software/") + QLatin1String(key) + QStringLiteral(".conf"); }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(PzConfigTest, KeyNameIsTheExecutableName)
{
    // Without a name, the key is the test executable's name.
    EXPECT_EQ(TPzConfig().KeyName(), "services_tests");
}

TEST_F(PzConfigTest, TypedValuesSurviveASaveAndLoad)
{
    TPzConfig out("Game");
    out.WriteString("TemporaryFolder", "/tmp/x");
    out.WriteInteger("Volume", -7);
    out.WriteString("Digits", "12"); // a string that looks like a number stays a string
    // Added directly, so an ExpandString entry is saved and loaded too, making four items.
    out.Items().push_back({"%TEMP%\\a", "Expand", TPzConfigItem::ExpandString});
    out.Save();

    TPzConfig in("Game");
    in.Load();
    ASSERT_EQ(in.Items().size(), 4u);
    EXPECT_EQ(in.ReadString("temporaryfolder", "d"), "/tmp/x");
    EXPECT_EQ(in.ReadString("Digits", "d"), "12");
    ASSERT_NE(in.FindTyped("volume", TPzConfigItem::Integer), nullptr);
    EXPECT_EQ(in.Find("VOLUME")->Value, "-7");
    // ReadString answers only string entries and falls back to the default for other types, even
    // when the name matches.
    EXPECT_EQ(in.ReadString("Volume", "d"), "d"); // integers are not strings
    EXPECT_EQ(in.Find("expand")->ValueType, TPzConfigItem::ExpandString);
    EXPECT_EQ(in.ReadString("Expand", "d"), "d");
}

TEST_F(PzConfigTest, NamesDifferingInCaseAreOneEntry)
{
    TPzConfig c("Game");
    c.WriteString("DeleteList", "a");
    c.WriteString("deletelist", "b");
    ASSERT_EQ(c.Items().size(), 1u);
    // The later write replaces the value of the entry already there.
    EXPECT_EQ(c.ReadString("DELETELIST", ""), "b");
}

TEST_F(PzConfigTest, MissingOrCorruptStoreLoadsEmptyAndAnEmptySaveCreatesTheKey)
{
    TPzConfig c("Nothing");
    c.WriteString("kept", "1");
    c.Load(); // a missing key changes nothing
    EXPECT_EQ(c.ReadString("kept", ""), "1");

    TPzConfig empty("Empty");
    empty.Save();
    EXPECT_TRUE(QFile::exists(FileOf("Empty")));

    QDir().mkpath(dir_.path() + QStringLiteral("/Software"));
    QFile corrupt(FileOf("Corrupt"));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    corrupt.write("[General\n\x01\x02=\xff\xfe\n[[[\n");
    corrupt.close();
    TPzConfig broken("Corrupt");
    broken.WriteString("old", "x");
    broken.Load();
    // Loading a damaged store discards the entries held in memory.
    EXPECT_EQ(broken.ReadString("old", "none"), "none");
    // The damaged file is set aside whole, so saving does not destroy it.
    EXPECT_FALSE(QFile::exists(FileOf("Corrupt")));
    QFile aside(FileOf("Corrupt") + QStringLiteral(".damaged"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("[General\n\x01\x02=\xff\xfe\n[[[\n"));
    broken.Save();
    // Saving afterwards leaves the set-aside copy in place.
    EXPECT_TRUE(QFile::exists(FileOf("Corrupt") + QStringLiteral(".damaged")));
}

TEST_F(PzConfigTest, IniStoreReadsAndWritesNothing)
{
    TPzConfig c("Ini");
    c.SetStore(pzIni);
    c.WriteString("a", "b");
    c.Save();
    // With pzIni chosen, nothing is written to the native store.
    EXPECT_FALSE(QFile::exists(FileOf("Ini")));
}

TEST_F(PzConfigTest, UnwritableLocationIsIgnored)
{
    // No folder can be created under this path, so the save cannot succeed, and Save must still
    // not throw.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/proc/no/such/place"));
    TPzConfig c("Game");
    c.WriteString("a", "b");
    EXPECT_NO_THROW(c.Save());
}

TEST_F(PzConfigTest, CurrentConfigLivesInItsScope)
{
    EXPECT_EQ(CurrentConfig(), nullptr);
    {
        CurrentConfigScope scope;
        ASSERT_NE(CurrentConfig(), nullptr);
        CurrentConfig()->WriteString("DeleteFolder", "x");
    }
    EXPECT_EQ(CurrentConfig(), nullptr);
    TPzConfig reread;
    reread.Load();
    // A fresh default config finds the value written inside the scope, so leaving the scope stored
    // it.
    EXPECT_EQ(reread.ReadString("DeleteFolder", ""), "x");
}
