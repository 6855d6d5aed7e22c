// The page windows as the game uses them: each page shows in the page program, whose clicked
// commands run in the game, and which ends with its page.
#include "html/PageEngine.h"
#include "html/PageRequest.h"
#include "package/ScriptItem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <vector>

namespace {

constexpr int kTimeout = 60000; // a loaded 2-core machine starts Chromium slowly

// Processes this one started that still run (the page program and the browser's helpers).
int ChildProcesses()
{
    // Each thread of this process has an entry under /proc/self/task. The entry's children file
    // lists, separated by spaces, the ids of the processes that thread started directly.
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + QStringLiteral("/children")));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        // simplified trims the final newline and collapses runs of spaces, so the number of spaces
        // plus one is the count. For example, "812 815\n" becomes "812 815": one space, so two
        // processes.
        const QByteArray pids = children.readAll().simplified();
        if (!pids.isEmpty())
            count += static_cast<int>(pids.count(' ')) + 1;
    }
    return count;
}

// Each test gets a freshly loaded engine and a hook. The hook records every game command as its
// id, plus its single integer parameter or -1 when the command does not have exactly one
// parameter. It then calls OnCommand, so a test can act while the command is running.
class PageEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifndef Q_OS_LINUX
        // Skipping inside SetUp also skips the test body; without /proc the process counts would
        // mean nothing.
        GTEST_SKIP() << "reads the process tree from /proc";
#endif
        QString error;
        engine = html::LoadPageEngine(error);
        ASSERT_NE(engine, nullptr) << error.toStdString();
        package::SetScriptCommandHook([this](QObject*, int32_t id, const package::TScriptParameter& params) {
            commands.push_back({id, params.Count() == 1 ? params.Items(0).AsInteger() : -1});
            if (OnCommand)
                OnCommand();
        });
    }
    // Removing the hook keeps later code from calling a lambda that still captures this fixture
    // after it is destroyed.
    void TearDown() override { package::SetScriptCommandHook(nullptr); }

    // A page in the test's folder whose own script keeps clicking its one button (a click
    // counts once the page is complete and its buttons are hooked).
    void WritePage(const QString& name, const QByteArray& body)
    {
        QFile page(dir.filePath(name));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><head><title>Test page</title></head><body>" + body + "</body></html>");
    }
    // The button's name carries the command text. The script clicks it every 200 ms for as long as
    // the page lives, so the tests look only at the first recorded command.
    static QByteArray ClickingButton(const QByteArray& name)
    {
        return "<button id='b' name='" + name + "'>go</button>"
               "<script>setInterval(function () { document.getElementById('b').click(); }, 200);</script>";
    }
    QString Folder() const { return dir.path() + QLatin1Char('/'); }

    struct TCommand {
        int32_t id;
        int32_t value;
    };
    QTemporaryDir dir;
    html::TPageEngine* engine = nullptr;
    std::vector<TCommand> commands;
    std::function<void()> OnCommand;
};

TEST_F(PageEngineTest, ClicksRunInTheGameAndTheProgramEndsWithItsPage)
{
    WritePage(QStringLiteral("play.html"), ClickingButton("ACT_PLAY_2"));
    const std::unique_ptr<html::TPageWindow> window = engine->CreateWindow(nullptr, Folder());
    std::vector<std::pair<bool, bool>> shownChanges;
    window->OnShownChanged = [&](bool shown, bool modal) { shownChanges.emplace_back(shown, modal); };

    // Non-modal ShowPage returns at once: the window already reports itself shown and the page
    // program is already running before any click arrives.
    window->ShowPage("play.html", {}, false);
    EXPECT_TRUE(window->Shown());
    EXPECT_GT(ChildProcesses(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !commands.empty(); }, kTimeout)) << "no click reached the game";
    EXPECT_EQ(commands.front().id, 14);
    EXPECT_EQ(commands.front().value, 2);

    // Hiding the window ends the page program, but its process exits some time later, so the test
    // waits for the count to drop rather than checking it at once.
    window->Hide();
    EXPECT_FALSE(window->Shown());
    EXPECT_TRUE(QTest::qWaitFor([] { return ChildProcesses() == 0; }, kTimeout)) << ChildProcesses() << " left";
    const std::vector<std::pair<bool, bool>> expected{{true, false}, {false, false}};
    // Exactly one change is reported in each direction, and neither of them is modal.
    EXPECT_EQ(shownChanges, expected);

    // Both errors come from checking the request, so the window stays hidden and no process
    // starts.
    EXPECT_THROW(window->ShowPage("play.html,wide,300", {}, false), html::EConvertError);
    EXPECT_THROW(window->ShowPage("../play.html", {}, false), html::ERefusedPage);
    EXPECT_FALSE(window->Shown());
    EXPECT_EQ(ChildProcesses(), 0) << "a refused page starts no program";
}

TEST_F(PageEngineTest, AModalPageReturnsWhenACommandEndsIt)
{
    WritePage(QStringLiteral("modal.html"), ClickingButton("ACT_NEW_GAME"));
    const std::unique_ptr<html::TPageWindow> window = engine->CreateWindow(nullptr, Folder());
    // As the game's dispatcher does after each command of a modal page.
    OnCommand = [&] { window->EndModal(); };
    // Modal ShowPage blocks until EndModal is called, which happens here from the hook during the
    // first command. A command is therefore already recorded when ShowPage returns, and the test
    // needs no wait.
    window->ShowPage("modal.html", {}, true);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front().id, 15);
    EXPECT_FALSE(window->Shown());
    EXPECT_TRUE(QTest::qWaitFor([] { return ChildProcesses() == 0; }, kTimeout)) << ChildProcesses() << " left";
}

TEST_F(PageEngineTest, TheEntryPageGivesTheSubmittedName)
{
    WritePage(QStringLiteral("entry.html"),
              "<form action='ACT_NEW_HIGHSCORE_ENTRY'><input type='text' name='HIGHSCORE_ENTRY_NAME'>"
              "<input id='ok' type='submit' value='OK'></form>"
              "<script>setInterval(function () {"
              " document.querySelector('input[type=text]').value = 'Ann';"
              " document.getElementById('ok').click(); }, 200);</script>");
    html::TPageValues values;
    // EnterHighScoreName blocks until the form is submitted and returns the typed name. The form's
    // action is handled by the entry itself and never reaches the command hook.
    const std::optional<std::string> name =
        engine->EnterHighScoreName(nullptr, dir.filePath(QStringLiteral("entry.html")), QSize(400, 300), values);
    EXPECT_EQ(name, std::optional<std::string>("Ann"));
    EXPECT_TRUE(commands.empty()) << "the entry runs no command of the game";
    EXPECT_TRUE(QTest::qWaitFor([] { return ChildProcesses() == 0; }, kTimeout)) << ChildProcesses() << " left";
}

} // namespace
