/*
 * Checks the temporary-file service: the names it makes in the configured folder or in the system
 * one, the files it writes and lists under DeleteList so they are removed when it goes away, the
 * clean-up at construction of leftover files and folders named in the settings, and its refusal to
 * write through existing links. Each test starts from a fixture that points user settings and the
 * temporary folder at fresh temporary directories.
 */
#include "services/PzConfig.h"
#include "services/PzTemporaryFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

using namespace services;

namespace {

class PzTemporaryFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sends user-scope native settings into a throwaway directory, so the values the tests
        // write never reach the real user settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
        config_.WriteString("TemporaryFolder", folder_.path().toStdString());
    }
    std::string Path(const char* name) const { return folder_.filePath(QLatin1String(name)).toStdString(); }

    QTemporaryDir settings_, folder_;
    // Declared after both directories, so it is built after them and destroyed before them.
    TPzConfig config_{"Game"};
};

} // namespace

TEST_F(PzTemporaryFilesTest, NamingInTheConfiguredFolderWithOrWithoutDot)
{
    TPzTemporaryFiles files(&config_);
    const QRegularExpression pattern(QRegularExpression::escape(folder_.path()) +
                                     QStringLiteral("/0_[0-9]{1,5}\\.wav"));
    // Both spellings must give a name ending in ".wav", so the service adds the dot only when it
    // is missing.
    for (const char* ext : {".wav", "wav"}) {
        const std::string name = files.NewTempFileName(ext);
        EXPECT_TRUE(pattern.match(QString::fromStdString(name)).hasMatch()) << name;
        // The number after the last underscore never goes above 65534, which is also the highest
        // name the link test below fills.
        EXPECT_LE(std::stoi(name.substr(name.rfind('_') + 1)), 65534);
    }

    // An empty folder setting falls back to the system temporary directory.
    config_.WriteString("TemporaryFolder", "");
    const std::string system = files.NewTempFileName("mid");
    EXPECT_EQ(QFileInfo(QString::fromStdString(system)).absolutePath(), QDir(QDir::tempPath()).absolutePath());
}

TEST_F(PzTemporaryFilesTest, WrittenFilesAreRecordedAndDeleted)
{
    std::string path;
    {
        TPzTemporaryFiles files(&config_);
        path = files.WriteTempFile("wav", "RIFF", 4);
        ASSERT_FALSE(path.empty());
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("RIFF"));
        // The key is read in lower case here and in mixed case below, so the test expects the
        // config to treat both spellings as one key.
        EXPECT_EQ(config_.ReadString("deletelist", ""), path);
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    // The default "x" would come back for a missing key, so expecting "" means the destructor
    // writes an empty list instead of removing the key.
    EXPECT_EQ(config_.ReadString("DeleteList", "x"), "");
}

TEST_F(PzTemporaryFilesTest, CleanUpFromTheStoreDropsWhatIsGoneKeepsWhatCannotGo)
{
    const std::string present = Path("present with space.tmp");
    QFile(QString::fromStdString(present)).open(QIODevice::WriteOnly);
    const std::string folder = Path("sub");
    QDir().mkdir(QString::fromStdString(folder));
    const std::string busy = Path("busy");
    QDir().mkdir(QString::fromStdString(busy));
    QFile(QString::fromStdString(busy + "/inside")).open(QIODevice::WriteOnly);

    // The space in the first name checks that CommaText quoting survives the round trip; gone.tmp
    // never exists and must simply be dropped from the list.
    rtl::TStringList files{present, Path("gone.tmp")}, folders{folder, busy};
    config_.WriteString("DeleteList", files.CommaText());
    config_.WriteString("DeleteFolder", folders.CommaText());

    TPzTemporaryFiles temp(&config_);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(present)));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder)));
    EXPECT_EQ(temp.DeleteList.Count(), 0);
    // A folder that is not empty cannot be removed; it waits for a later run.
    EXPECT_EQ(temp.DeleteFolders.Items(), std::vector<std::string>{busy});
    EXPECT_EQ(config_.ReadString("DeleteFolder", ""), busy);
}

TEST_F(PzTemporaryFilesTest, NeverWritesThroughAnExistingLinkAndReportsUnwritableFolders)
{
    config_.WriteString("TemporaryFolder", "/proc/no/such/folder");
    TPzTemporaryFiles files(&config_);
    std::string error;
    files.OnError = [&](const std::string& message) { error = message; };
    EXPECT_EQ(files.WriteTempFile("wav", "x", 1), "");
    EXPECT_EQ(error, "Error creating temporary file");

    // Fill every name with a link to a victim file: nothing may be written through them.
    config_.WriteString("TemporaryFolder", folder_.path().toStdString());
    const QString victim = QString::fromStdString(Path("victim"));
    QFile(victim).open(QIODevice::WriteOnly);
    // Links 0 to 65534 cover every number the name generator can produce, so no free name remains.
    for (int i = 0; i < 65535; ++i)
        QFile::link(victim, folder_.filePath(QStringLiteral("0_%1.lnk").arg(i)));
    error.clear();
    EXPECT_EQ(files.WriteTempFile("lnk", "evil", 4), "");
    EXPECT_EQ(error, "Error creating temporary file");
    // The target stays empty, proving that no attempt wrote through a link.
    EXPECT_EQ(QFileInfo(victim).size(), 0);
}
