// The player given damaged and hostile game files made by code: each start ends with the
// program's message or plays on, and none crashes, hangs or leaves a temporary file behind.
#include "ShellFixture.h"

#include "app/PzCustomJigsawApplication.h"

#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace shelltest;

std::set<QString> TemporaryFiles()
{
    std::set<QString> files;
    for (QDirIterator it(QDir::tempPath(), QDir::Files); it.hasNext();)
        files.insert(it.next());
    return files;
}

// Answers every window the start opens with its default button, as a player pressing Enter.
ModalAnswers::Handler PressEnter()
{
    return [](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); };
}

// Starts the player on the file, answers what it asks, and closes it again.
void StartOn(ShellEnvironment&, const QString& file)
{
    SCOPED_TRACE(file.toStdString());
    ModalAnswers answers(std::vector<ModalAnswers::Handler>(6, PressEnter()));
    auto window = Open({file.toStdString()});
    // It ended, or shows a window with or without a game.
    EXPECT_TRUE(window->Terminated() || window->isVisible() || window->Application().Board() == nullptr);
    window->Application().Stop();
    window.reset();
}

QByteArray ReadAll(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QString Write(ShellEnvironment& env, const QString& name, const QByteArray& bytes)
{
    const QString path = env.Path(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    return path;
}

TEST(HostileGames, TruncatedAndDamagedProjectsEndWithAMessageOrPlay)
{
    ShellEnvironment env;
    // A temporary folder of its own: other tests write theirs meanwhile.
    QDir().mkpath(env.Path(QStringLiteral("tmp")));
    qputenv("TMPDIR", env.Path(QStringLiteral("tmp")).toUtf8());
    const QByteArray good = ReadAll(env.WriteProject(nullptr, 2));
    ASSERT_GT(good.size(), 1000);
    const std::set<QString> before = TemporaryFiles();

    // Cut at many points, the first bytes most closely.
    for (int cut : {0, 1, 4, 8, 16, 64, 200})
        StartOn(env, Write(env, QStringLiteral("cut.prj"), good.left(cut)));
    for (int step = 1; step < 16; ++step)
        StartOn(env, Write(env, QStringLiteral("cut.prj"), good.left(good.size() * step / 16)));
    // Bytes overwritten with 0xFF (huge lengths) and 0x00 at spread-out places.
    for (int i = 1; i < 24; ++i) {
        QByteArray damaged = good;
        const int at = int(int64_t(damaged.size()) * i / 24);
        for (int k = 0; k < 4 && at + k < damaged.size(); ++k)
            damaged[at + k] = char(i % 2 ? 0xFF : 0x00);
        StartOn(env, Write(env, QStringLiteral("damaged.prj"), damaged));
    }
    EXPECT_EQ(TemporaryFiles(), before);
    qunsetenv("TMPDIR");
}

} // namespace
