// The player given damaged and hostile game files made by code. Each input states what must
// happen: the game plays, the window stays without a game, or the program ends, with the
// message the player sees (or none); no input crashes, hangs or leaves a temporary file behind.
#include "ShellFixture.h"

#include "app/PzCustomJigsawApplication.h"
#include "bgv/PzBGVCommonItem.h"
#include "package/HighScore.h"
#include "package/MenuExRec.h"
#include "package/ProjectStreamWriter.h"
#include "services/PzProjectReflection.h"

#include <QAction>
#include <QDirIterator>
#include <QFile>
#include <QToolBar>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace shelltest;

enum class TOutcome { Plays, NoGame, Ends };

const char* NameOf(TOutcome outcome)
{
    switch (outcome) {
    case TOutcome::Plays: return "plays";
    case TOutcome::NoGame: return "no game";
    case TOutcome::Ends: return "ends";
    }
    return "?";
}

struct THostileCase {
    std::string what;
    QString file;
    TOutcome outcome;
    QString message; // a text the message box shows; empty: no message box at all
    std::function<void(shell::TfrmMain&)> check = {};
    std::function<void()> before = {}; // sets up the user's files
};

std::set<QString> TemporaryFiles()
{
    std::set<QString> files;
    for (QDirIterator it(QDir::tempPath(), QDir::Files); it.hasNext();)
        files.insert(it.next());
    return files;
}

// Starts the player on the case's file, answers every window with Enter (as a player would),
// and checks the outcome and the messages shown.
void StartOn(const THostileCase& c)
{
    SCOPED_TRACE(c.what);
    if (c.before)
        c.before();
    QStringList messages;
    std::vector<ModalAnswers::Handler> answers(6, [&messages](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            messages << box->text();
        QTest::keyClick(modal, Qt::Key_Return);
    });
    ModalAnswers modals(answers);
    auto window = Open({c.file.toStdString()});
    const TOutcome outcome = window->Terminated()                     ? TOutcome::Ends
                             : window->Application().Board() != nullptr ? TOutcome::Plays
                                                                      : TOutcome::NoGame;
    EXPECT_EQ(NameOf(outcome), std::string(NameOf(c.outcome)));
    if (c.message.isEmpty()) {
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QStringLiteral(" / ")).toStdString();
    } else {
        ASSERT_EQ(messages.size(), 1) << messages.join(QStringLiteral(" / ")).toStdString();
        EXPECT_TRUE(messages[0].contains(c.message)) << messages[0].toStdString();
    }
    if (c.check)
        c.check(*window);
    window->Application().Stop();
    window.reset();
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QString Write(ShellEnvironment& env, const std::string& name, const QByteArray& bytes)
{
    const QString path = env.Path(QString::fromStdString(name));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    return path;
}

// A written game, changed after it was read and written again as it stands (no template
// subset, cache or preview computed again), so the change reaches the player untouched.
QString Rewrite(ShellEnvironment& env, const std::string& game, const std::string& name,
                const std::function<void(package::TJigsawProject2&)>& change)
{
    package::TJigsawProject2 project;
    project.Pictures.clear();
    project.LoadFromFile(game);
    change(project);
    const QString path = env.Path(QString::fromStdString(name));
    rtl::TFileStream file(path.toStdString(), rtl::TFileStream::Mode::Create);
    package::TProjectStreamWriter(project).Write(file);
    return path;
}

TEST(HostileGames, EachInputEndsAsStated)
{
    ShellEnvironment env;
    // A temporary folder of its own: other tests write theirs meanwhile.
    QDir().mkpath(env.Path(QStringLiteral("tmp")));
    qputenv("TMPDIR", env.Path(QStringLiteral("tmp")).toUtf8());
    const std::string game = env.WriteProject(nullptr, 1);
    const QByteArray good = ReadAll(QString::fromStdString(game));
    ASSERT_GT(good.size(), 1000);
    const std::set<QString> before = TemporaryFiles();
    const QString readError = QStringLiteral("Stream read error");
    std::vector<THostileCase> cases;

    // Cut at many points, the first bytes most closely: the preview section or the compressed
    // body ends early, which is a read error whatever the place.
    for (int cut : {0, 1, 4, 8, 16, 64, 200})
        cases.push_back({"cut to " + std::to_string(cut), Write(env, "cut" + std::to_string(cut) + ".prj", good.left(cut)),
                         TOutcome::NoGame, readError});
    for (int step = 1; step < 16; ++step) {
        const int cut = good.size() * step / 16;
        cases.push_back({"cut to " + std::to_string(cut), Write(env, "cut" + std::to_string(cut) + ".prj", good.left(cut)),
                         TOutcome::NoGame, readError});
    }
    // Four bytes of the compressed body overwritten with 0xFF (huge lengths) or 0x00: the body
    // no longer inflates (zlib checks its data), a read error again.
    const int body = 8 + int(uint8_t(good[4]) | uint8_t(good[5]) << 8 | uint8_t(good[6]) << 16 | uint8_t(good[7]) << 24);
    for (int i = 1; i < 12; ++i) {
        QByteArray damaged = good;
        const int at = body + int(int64_t(good.size() - body - 4) * i / 12);
        for (int k = 0; k < 4; ++k)
            damaged[at + k] = char(i % 2 ? 0xFF : 0x00);
        cases.push_back({"body damaged at " + std::to_string(at),
                         Write(env, "damaged" + std::to_string(i) + ".prj", damaged), TOutcome::NoGame, readError});
    }

    cases.push_back({"no pictures", QString::fromStdString(env.WriteProject(nullptr, 0, QStringLiteral("none.prj"))),
                     TOutcome::Ends, QStringLiteral("Project doesn't contain any bitmap.")});
    cases.push_back({"a picture that is no JPEG",
                     Rewrite(env, game, "nojpeg.prj", [](package::TJigsawProject2& p) { p.Pictures[0].data = {'G', 'I', 'F', '8'}; }),
                     TOutcome::NoGame, QStringLiteral("JPEG error: not a JPEG file")});

    // A splash animation that claims sixty million items (2.4 GiB once read) is refused.
    const std::string splash = env.WriteProject(
        [](package::TJigsawProject2& p) { p.Splash2.Document.Items.Add(bgv::TPzBGVBaseItem::Create<bgv::TPzBGVShowFrame>()); },
        1, QStringLiteral("splash.prj"));
    cases.push_back({"a splash of sixty million items",
                     Rewrite(env, splash, "splash60m.prj",
                             [](package::TJigsawProject2& p) {
                                 rtl::TMemoryStream small, huge;
                                 p.Splash2.Document.SaveToStream(small);
                                 huge.WriteBuffer(small.Bytes().data(), 13); // version, size, reserved
                                 const uint8_t count[5] = {255, 0x00, 0x87, 0x93, 0x03}; // 60 000 000
                                 huge.WriteBuffer(count, 5);
                                 const std::string from = services::TPzProjectReflection::CompressToText(small.Bytes());
                                 const std::string to = services::TPzProjectReflection::CompressToText(huge.Bytes());
                                 std::string text(p.PublishedPropertiesText.begin(), p.PublishedPropertiesText.end());
                                 const size_t at = text.find(from);
                                 ASSERT_NE(at, std::string::npos);
                                 text.replace(at, from.size(), to);
                                 p.PublishedPropertiesText.assign(text.begin(), text.end());
                             }),
                     TOutcome::NoGame, QStringLiteral("The animation is too large")});

    // A toolbar caption of 4 MiB is shown cut.
    cases.push_back({"a menu caption of 4 MiB",
                     QString::fromStdString(env.WriteProject(
                         [](package::TJigsawProject2& p) {
                             p.Menus.front()->caption = std::string(4 << 20, 'M');
                             p.Menus.front()->children.clear();
                         },
                         1, QStringLiteral("caption.prj"))),
                     TOutcome::Plays, QString(), [](shell::TfrmMain& window) {
                         int longest = 0;
                         for (QAction* action : window.Toolbar().actions())
                             longest = std::max(longest, int(action->text().size()));
                         EXPECT_EQ(longest, int(package::TMenuExRec::kMaxDisplayText) + 3);
                     }});

    // A damaged high-score file of ours is set aside once, with a message, and the game plays.
    const QString scores = QString::fromStdString(env.DocumentsFile("JigsawHighScore.dat"));
    cases.push_back({"a damaged high-score file", QString::fromStdString(game), TOutcome::Plays,
                     QStringLiteral("It was renamed to"),
                     [scores](shell::TfrmMain& window) {
                         EXPECT_FALSE(QFile::exists(scores));
                         EXPECT_TRUE(QFile::exists(scores + QStringLiteral(".damaged")));
                         EXPECT_EQ(window.HighScores().Count(0), 0);
                     },
                     [&env] { Write(env, "Documents/JigsawHighScore.dat", QByteArray("HGSC\xE1\x10\0\0\0\0\xFF\xFF\xFF\x7F", 14)); }});
    cases.push_back({"the next start after it", QString::fromStdString(game), TOutcome::Plays, QString()});

    for (const THostileCase& c : cases)
        StartOn(c);
    EXPECT_EQ(TemporaryFiles(), before);
    qunsetenv("TMPDIR");
}

} // namespace
