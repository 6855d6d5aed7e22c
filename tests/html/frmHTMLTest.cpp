/*
 * Drives a real TfrmHTML window on screen through its QWebEngineView. Each test writes pages into
 * a temporary folder, loads them, clicks elements with the mouse or through script, and reads the
 * DOM back with runJavaScript. Every command the window gives to the game is recorded through the
 * script-command hook. SetUp installs the hook first, then creates the window with its page folder
 * and waits until the window is exposed, so every test starts with a visible, empty window. The
 * tests cover link and button commands, placeholder filling, window sizing, the error page,
 * confinement to the page folder, and the THighScoreEntry dialog that returns a typed name.
 */
#include "html/HTMLPage.h"
#include "html/HighScoreEntry.h"
#include "html/PageRequest.h"
#include "html/frmHTML.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <vector>

namespace {

using package::TScriptParam;
using package::TScriptParameter;

// A loaded 2-core machine starts Chromium slowly.
constexpr int kTimeout = 60000;

// One recorded command. The parameters are copied with Assign, so the record still holds them
// after the hook returns.
struct TRecorded {
    int32_t id;
    TScriptParameter params;
};

// Uses EXPECT rather than ASSERT because the function returns a value. When the file cannot be
// opened, the test is marked failed but the path is still returned.
QString WritePage(const QTemporaryDir& dir, const QString& name, const QString& html)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(html.toUtf8());
    return path;
}

// runJavaScript answers asynchronously. qWaitFor keeps the event loop running until the callback
// has stored the value, and on timeout an empty QVariant is returned. The script runs in
// THTMLPage::kScriptWorld, not in the world the page's own scripts use.
QVariant Evaluate(html::TfrmHTML& window, const QString& script)
{
    QVariant result;
    bool done = false;
    window.Page().runJavaScript(script, html::THTMLPage::kScriptWorld, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kTimeout)) << script.toStdString();
    return result;
}

// The spy is created before Navigate, so an OnComplete emitted quickly is still counted. The
// function returns false if no OnComplete arrives within kTimeout.
bool LoadAndWait(html::TfrmHTML& window, const QString& path)
{
    QSignalSpy complete(&window, &html::TfrmHTML::OnComplete);
    window.Navigate(path);
    return complete.wait(kTimeout);
}

class PageWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        package::SetScriptCommandHook(
            [this](QObject*, int32_t id, const TScriptParameter& params) {
                TRecorded entry{id, {}};
                entry.params.Assign(params);
                commands.push_back(std::move(entry));
            });
        window = std::make_unique<html::TfrmHTML>();
        window->SetPageFolder(dir.path() + QLatin1Char('/'));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Only the hook is cleared here; the window is destroyed afterwards together with the fixture.
    void TearDown() override { package::SetScriptCommandHook({}); }

    bool WaitForCommands(size_t count)
    {
        return QTest::qWaitFor([&] { return commands.size() >= count; }, kTimeout);
    }

    // The centre comes from getBoundingClientRect and is used as widget coordinates for a real
    // mouse click. A missing element makes toList empty, which returns a null point; the caller
    // asserts against that.
    QPoint CentreOf(const QString& id)
    {
        const auto rect = Evaluate(*window, QStringLiteral(
            "(function () { var r = document.getElementById('%1').getBoundingClientRect();"
            " return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)]; })()")
            .arg(id)).toList();
        return rect.size() == 2 ? QPoint(rect[0].toInt(), rect[1].toInt()) : QPoint();
    }

    QTemporaryDir dir;
    std::vector<TRecorded> commands;
    std::unique_ptr<html::TfrmHTML> window;
};

struct Expected {
    QString element;
    // Mouse clicks go through the view's input path, while script clicks call click() on the
    // element. Both must give the same command.
    bool mouse; // clicked with the real mouse, otherwise through script
    int32_t id;
    std::optional<int32_t> integer;
    std::optional<std::string> text;
};

TEST_F(PageWindowTest, ClickedLinksAndButtonsRunTheirCommandsWithoutNavigating)
{
    const QString page = WritePage(dir, QStringLiteral("links.html"), QStringLiteral(R"(
<html><head><title>Links</title><style>a, button { display: block; margin: 2px; }</style></head>
<body>
<a id="new" href="ACT_NEW_GAME">new</a>
<a id="play2" href="ACT_PLAY_2">play two</a>
<a id="playx" href="ACT_PLAY_x">play x</a>
<a id="exec" href="ACT_EXECUTE_APP" target="notes.txt">notes</a>
<a id="web" href="https://example.org/pictures/index.html">web</a>
<a id="img" href="ACT_ABOUT_DLG"><img id="picture" width="40" height="20" style="background:#c60"></a>
<a id="exit" href="ACT_EXIT_APP">exit</a>
<a id="exitnow" href="ACT_EXIT_APP_NO_CONFIRM">exit now</a>
<a id="load" href="ACT_LOAD_GAME">load</a>
<a id="none" href="ACT_NONE">none</a>
<button id="button" name="ACT_PLAY_1">one</button>
<button id="buttonexec" name="ACT_EXECUTE_APP" type="readme.txt">readme</button>
<form action="elsewhere.html"><input id="submit" type="submit" value="Go"></form>
<a id="close" href="ACT_CLOSE">close</a>
</body></html>)"));
    // The address and the loadStarted spy are taken after the load, so any later navigation caused
    // by a click will show up in either of them.
    ASSERT_TRUE(LoadAndWait(*window, page));
    const QUrl url = window->Page().url();
    QSignalSpy loads(&window->Page(), &QWebEnginePage::loadStarted);

    // The same mapping as LinkCommand, seen through the DOM. A link's target attribute and a
    // button's type attribute carry the text for ACT_EXECUTE_APP. A button's name is its command,
    // and an image inside a link takes that link's command. A submit on a form whose action is not
    // the entry form gives 0.
    const std::vector<Expected> expected = {
        {QStringLiteral("new"), true, 15, {}, {}},
        {QStringLiteral("play2"), true, 14, 2, {}},
        {QStringLiteral("playx"), true, 0, {}, {}},
        {QStringLiteral("exec"), true, 17, {}, std::string("notes.txt")},
        {QStringLiteral("web"), true, 11, {}, std::string("https://example.org/pictures/index.html")},
        {QStringLiteral("picture"), true, 5, {}, {}},
        {QStringLiteral("exit"), false, 3, {}, {}},
        {QStringLiteral("exitnow"), false, 16, {}, {}},
        {QStringLiteral("load"), false, 1, {}, {}},
        {QStringLiteral("none"), false, 0, {}, {}},
        {QStringLiteral("button"), false, 14, 1, {}},
        {QStringLiteral("buttonexec"), false, 17, {}, std::string("readme.txt")},
        {QStringLiteral("submit"), false, 0, {}, {}}, // not the entry form
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.element.toStdString());
        const size_t before = commands.size();
        if (e.mouse) {
            const QPoint at = CentreOf(e.element);
            ASSERT_FALSE(at.isNull());
            // focusProxy is the child widget that receives the view's mouse and key input, so the
            // event is sent there rather than to the view itself.
            QTest::mouseClick(window->View().focusProxy(), Qt::LeftButton, {}, at);
        } else {
            Evaluate(*window, QStringLiteral("document.getElementById('%1').click()").arg(e.element));
        }
        // Waiting for one more command and then asserting the exact size proves that each click
        // runs exactly one command.
        ASSERT_TRUE(WaitForCommands(before + 1));
        ASSERT_EQ(commands.size(), before + 1);
        const auto& got = commands.back();
        EXPECT_EQ(got.id, e.id);
        if (e.integer) {
            ASSERT_EQ(got.params.Count(), 1);
            EXPECT_EQ(got.params.Items(0).kind, TScriptParam::kInteger);
            EXPECT_EQ(got.params.Items(0).AsInteger(), *e.integer);
        } else if (e.text) {
            ASSERT_EQ(got.params.Count(), 1);
            EXPECT_EQ(got.params.Items(0).AsText(), *e.text);
        } else {
            EXPECT_EQ(got.params.Count(), 0);
        }
    }
    // No click started a load or changed the address; the commands ran without leaving the page.
    EXPECT_EQ(loads.count(), 0);
    EXPECT_EQ(window->Page().url(), url);

    // ACT_CLOSE closes the window instead of running a command.
    const size_t before = commands.size();
    // The window closes asynchronously after the click, so visibility is awaited rather than
    // checked at once.
    Evaluate(*window, QStringLiteral("document.getElementById('close').click()"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, kTimeout));
    EXPECT_EQ(commands.size(), before);
}

TEST_F(PageWindowTest, PlaceholdersAreReplacedInTextOnly)
{
    package::THighScore scores;
    // With level 2, the times sort to slot 0 Ann at 65 seconds (00:01:05), slot 1 Bob and slot 2
    // Cy at 7200 seconds (02:00:00); slots 3 to 9 stay empty.
    scores.AddEntry({"Ann", 65, 2});
    scores.AddEntry({"Bob", 3725, 2});
    scores.AddEntry({"Cy", 7200, 2});
    html::TPageValues values;
    values.highScore = &scores;
    values.level = 2;
    values.timerCount = 59;
    values.currentName = "Zoe";
    values.currentBitmapName = "Lake";
    // The values are set before the load so that the page's text is filled in when it is shown.
    window->SetValues(values);
    const QString page = WritePage(dir, QStringLiteral("scores.html"), QStringLiteral(R"(
<html><body>
<p id="first">HIGHSCORE_NAME_0 and again HIGHSCORE_NAME_0 in HIGHSCORE_TIME_0</p>
<p id="third">[HIGHSCORE_NAME_2|HIGHSCORE_TIME_2]</p>
<p id="rest">[HIGHSCORE_NAME_3|HIGHSCORE_TIME_3][HIGHSCORE_NAME_9|HIGHSCORE_TIME_9]</p>
<p id="current"><span title="CURRENT_NAME">CURRENT_NAME</span> on CURRENT_BITMAP_NAME after CURRENT_TIME</p>
</body></html>)"));
    ASSERT_TRUE(LoadAndWait(*window, page));
    auto text = [&](const char* id) {
        return Evaluate(*window, QStringLiteral("document.getElementById('%1').textContent")
                                     .arg(QLatin1String(id))).toString();
    };
    // Every occurrence of a placeholder in the text is replaced, not only the first one.
    EXPECT_EQ(text("first"), QStringLiteral("Ann and again Ann in 00:01:05"));
    EXPECT_EQ(text("third"), QStringLiteral("[Cy|02:00:00]"));
    // Empty slots become a single space, which leaves the brackets and bars around them.
    EXPECT_EQ(text("rest"), QStringLiteral("[ | ][ | ]"));
    EXPECT_EQ(text("current"), QStringLiteral("Zoe on Lake after 00:00:59"));
    // The attribute keeps its placeholder, because only text is replaced.
    EXPECT_EQ(Evaluate(*window, QStringLiteral("document.querySelector('span').title")).toString(),
              QStringLiteral("CURRENT_NAME"));
}

TEST_F(PageWindowTest, WindowFitsThePageWithinTheScreen)
{
    const QString small = WritePage(dir, QStringLiteral("small.html"), QStringLiteral(
        "<html><head><title>Small page</title></head><body><p>short</p></body></html>"));
    ASSERT_TRUE(LoadAndWait(*window, small));
    // A short page leaves the window at 600 by 400 and takes the window title from the page's
    // title element.
    EXPECT_EQ(window->size(), QSize(600, 400));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Small page"));
    const auto overflow = Evaluate(*window, QStringLiteral(
        "[document.body.style.overflowX, document.body.style.overflowY,"
        " window.innerWidth - document.documentElement.clientWidth,"
        " window.innerHeight - document.documentElement.clientHeight]")).toList();
    ASSERT_EQ(overflow.size(), 4);
    // When the page fits, both overflow directions on body are hidden, so no scroll bar takes room
    // from the page.
    EXPECT_EQ(overflow[0].toString(), QStringLiteral("hidden"));
    EXPECT_EQ(overflow[1].toString(), QStringLiteral("hidden"));
    EXPECT_EQ(overflow[2].toInt(), 0); // no vertical scroll bar takes room
    EXPECT_EQ(overflow[3].toInt(), 0);

    // The wide page's content is twice the screen's available width, so it cannot fit.
    const int screenWidth = window->screen()->availableGeometry().width();
    const QString wide = WritePage(dir, QStringLiteral("wide.html"), QStringLiteral(
        "<html><head><title>Wide</title></head><body><div style=\"width:%1px;height:50px\">w</div>"
        "</body></html>").arg(screenWidth * 2));
    ASSERT_TRUE(LoadAndWait(*window, wide));
    // The width is capped at the available screen width, and the page can scroll sideways because
    // overflowX is no longer hidden.
    EXPECT_EQ(window->width(), screenWidth);
    EXPECT_EQ(window->height(), 400); // never shrinks
    EXPECT_EQ(Evaluate(*window, QStringLiteral("document.body.style.overflowX")).toString(), QString());
}

TEST_F(PageWindowTest, MissingPageShowsTheErrorPageWithTheAddressAsText)
{
    // A page file that does not exist still emits OnComplete, with an error page in its place.
    // That page shows the file's URL inside a b element.
    const QString missing = dir.filePath(QStringLiteral("missing.html"));
    ASSERT_TRUE(LoadAndWait(*window, missing));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Error Loading"));
    EXPECT_EQ(Evaluate(*window, QStringLiteral("document.querySelector('b').textContent")).toString(),
              QUrl::fromLocalFile(missing).toString());

    // An address carrying markup is shown as text and adds no element.
    QSignalSpy complete(window.get(), &html::TfrmHTML::OnComplete);
    // The address is loaded straight through the view. The markup in its query must appear in the
    // error page as literal text, and no i or img element may be created from it.
    window->View().load(QUrl(QStringLiteral("https://example.org/?q=<i>x</i><img src=y>")));
    ASSERT_TRUE(complete.wait(kTimeout));
    const auto parts = Evaluate(*window, QStringLiteral(
        "[document.querySelectorAll('i, img').length, document.querySelector('b').textContent]")).toList();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].toInt(), 0);
    EXPECT_TRUE(parts[1].toString().contains(QStringLiteral("<i>x</i>"))) << parts[1].toString().toStdString();
}

// A game's pages come from anyone: they may use the files of their own folder and nothing else.
TEST_F(PageWindowTest, PagesReachNothingOutsideTheirFolder)
{
    // A second temporary folder stands for the rest of the disk. The secret files and a link to
    // them test each way out of the page folder.
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString secret = WritePage(outside, QStringLiteral("secret.txt"), QStringLiteral("first line\nsecond"));
    const QString secretPage = WritePage(outside, QStringLiteral("secret.html"),
                                         QStringLiteral("<html><head><title>Secret</title></head></html>"));
    ASSERT_TRUE(QFile::link(secret, dir.filePath(QStringLiteral("link.txt"))));
    WritePage(dir, QStringLiteral("own.txt"), QStringLiteral("own words"));
    // The demo game's style sheet is copied in, to show that the page's own resources still load.
    QFile::copy(QStringLiteral(JIGSAW_PAGES_DIR "/style.css"), dir.filePath(QStringLiteral("style.css")));
    // A local listener catches any network attempt: a request that reaches it leaves a pending
    // connection.
    QTcpServer remote;
    ASSERT_TRUE(remote.listen(QHostAddress::LocalHost));
    const QString remoteUrl = QStringLiteral("http://127.0.0.1:%1/").arg(remote.serverPort());

    // Each request is made synchronously by the page's own script; the answer is what it read.
    const QString page = WritePage(dir, QStringLiteral("reader.html"), QStringLiteral(R"(
<html><head><title>Reader</title><link rel="stylesheet" href="style.css"></head><body>
<script>
function read(url) {
    try { var x = new XMLHttpRequest(); x.open('GET', url, false); x.send(); return 'read:' + x.responseText; }
    catch (e) { return 'refused'; }
}
</script></body></html>)"));
    ASSERT_TRUE(LoadAndWait(*window, page));
    struct Case {
        QString url;
        QString expected;
    };
    // Only the file in the page's own folder may be read. An absolute file URL, a relative climb,
    // a symbolic link whose target lies outside, and a network address must all make the request
    // throw.
    const std::vector<Case> cases = {
        {QStringLiteral("own.txt"), QStringLiteral("read:own words")},               // its own folder
        {QUrl::fromLocalFile(secret).toString(), QStringLiteral("refused")},          // another folder
        {QStringLiteral("../") + QFileInfo(outside.path()).fileName() + QStringLiteral("/secret.txt"),
         QStringLiteral("refused")},                                                  // climbing out
        {QStringLiteral("link.txt"), QStringLiteral("refused")},                      // a link leading out
        {remoteUrl, QStringLiteral("refused")},                                       // the network
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        // The page's own world, as a page's script would run it.
        QVariant result;
        bool done = false;
        // runJavaScript without a world argument runs in the page's main world, where read() is
        // defined, unlike Evaluate.
        window->Page().runJavaScript(QStringLiteral("read('%1')").arg(c.url), [&](const QVariant& value) {
            result = value;
            done = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kTimeout));
        EXPECT_EQ(result.toString(), c.expected);
    }
    // Not even a connection reached the listener, so the network refusal happens before anything
    // is sent.
    EXPECT_FALSE(remote.hasPendingConnections());
    // The page's own style sheet loaded.
    EXPECT_EQ(Evaluate(*window, QStringLiteral("document.styleSheets.length")).toInt(), 1);
    EXPECT_GT(Evaluate(*window, QStringLiteral("document.styleSheets[0].cssRules.length")).toInt(), 0);

    // A script that moves the window to a file elsewhere gets the error page, not the file.
    QSignalSpy complete(window.get(), &html::TfrmHTML::OnComplete);
    // The navigation ends with OnComplete on the error page, with the title Error Loading, so the
    // outside file is never shown.
    window->Page().runJavaScript(QStringLiteral("window.location.href = '%1'")
                                     .arg(QUrl::fromLocalFile(secretPage).toString()));
    ASSERT_TRUE(complete.wait(kTimeout));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Error Loading"));

    // A page name that leaves the folder is refused before anything loads.
    window->hide();
    // Both a climbing name and an absolute path are refused by ShowPage before anything loads, and
    // the hidden window stays hidden.
    EXPECT_THROW(window->ShowPage("../secret.html", {}, false), html::ERefusedPage);
    EXPECT_THROW(window->ShowPage(secretPage.toStdString(), {}, false), html::ERefusedPage);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(PageWindowTest, ShowPageWithAnInvalidSizeShowsNothing)
{
    window->hide();
    // The size error is thrown before the window is shown, so a bad request leaves the window
    // hidden.
    EXPECT_THROW(window->ShowPage("small.html,wide,300", {}, false), html::EConvertError);
    EXPECT_FALSE(window->isVisible());
}

class HighScoreEntryTest : public PageWindowTest {
protected:
    void SetUp() override
    {
        // The base SetUp provides the folder and the hook. Its window is then dropped, because
        // each THighScoreEntry creates a window of its own.
        PageWindowTest::SetUp();
        window.reset();
        page = WritePage(dir, QStringLiteral("entry.html"), QStringLiteral(R"(
<html><head><title>New record</title></head><body>
<p id="who">CURRENT_NAME solved CURRENT_BITMAP_NAME in CURRENT_TIME</p>
<a id="close" href="ACT_CLOSE">close</a>
<form action="ACT_NEW_HIGHSCORE_ENTRY">
<input id="name" type="text" name="HIGHSCORE_ENTRY_NAME"><input id="ok" type="submit" value="OK">
</form></body></html>)"));
    }

    std::unique_ptr<html::THighScoreEntry> Open()
    {
        html::TPageValues values;
        values.currentName = "Zoe";
        values.currentBitmapName = "Lake";
        values.timerCount = 125;
        // These values have no high score table, so only the current placeholders are filled;
        // timerCount 125 gives 00:02:05.
        auto entry = std::make_unique<html::THighScoreEntry>(page, QSize(500, 300), html::Placeholders(values));
        // The spy is created before show, so an OnComplete emitted during show is not missed.
        QSignalSpy complete(&entry->Window(), &html::TfrmHTML::OnComplete);
        entry->Window().show();
        EXPECT_TRUE(complete.wait(kTimeout));
        return entry;
    }

    QString page;
};

TEST_F(HighScoreEntryTest, SubmittingTheFormGivesTheTypedName)
{
    auto entry = Open();
    html::TfrmHTML& entryWindow = entry->Window();
    EXPECT_EQ(Evaluate(entryWindow, QStringLiteral("document.getElementById('who').textContent")).toString(),
              QStringLiteral("Zoe solved Lake in 00:02:05"));

    // ACT_CLOSE does nothing here.
    Evaluate(entryWindow, QStringLiteral("document.getElementById('close').click()"));
    // ACT_CLOSE is ignored in the entry window, so after a short wait the window must still be
    // visible.
    QTest::qWait(500);
    EXPECT_TRUE(entryWindow.isVisible());

    Evaluate(entryWindow, QStringLiteral("document.getElementById('name').focus()"));
    // Real key presses go to the focus proxy. The field's value is then awaited, because the keys
    // reach the page asynchronously.
    QTest::keyClicks(entryWindow.View().focusProxy(), QStringLiteral("Ann"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return Evaluate(entryWindow, QStringLiteral("document.getElementById('name').value")).toString() ==
               QStringLiteral("Ann");
    }, kTimeout));
    // The entry window is a QDialog, and submitting the form ends it with finished.
    QSignalSpy finished(&entryWindow, &QDialog::finished);
    Evaluate(entryWindow, QStringLiteral("document.getElementById('ok').click()"));
    ASSERT_TRUE(finished.wait(kTimeout));
    EXPECT_EQ(entry->Result(), std::optional<std::string>("Ann"));
    EXPECT_TRUE(commands.empty()); // nothing went to the game's commands
}

TEST_F(HighScoreEntryTest, ClosingTheWindowGivesNoName)
{
    auto entry = Open();
    Evaluate(entry->Window(), QStringLiteral("document.getElementById('name').value = 'Ann'"));
    QSignalSpy finished(&entry->Window(), &QDialog::finished);
    entry->Window().close();
    // close emits finished before it returns, so no wait is needed. The text typed into the field
    // is discarded, and the result stays empty.
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(entry->Result(), std::nullopt);
}

} // namespace

namespace {

// The demo game's own pages: they lead to each other inside the window and their links run
// the game's commands.
TEST_F(PageWindowTest, DemoPagesLeadToEachOtherAndRunCommands)
{
    package::THighScore scores;
    // Ann's 754 seconds show as 00:12:34 in the high score page.
    scores.AddEntry({"Ann", 754, 0});
    html::TPageValues values;
    values.highScore = &scores;
    values.currentBitmapName = "Dune";
    window->SetValues(values);
    // The window is pointed at the demo game's own page folder instead of the temporary one.
    window->SetPageFolder(QStringLiteral(JIGSAW_PAGES_DIR "/"));
    QSignalSpy complete(window.get(), &html::TfrmHTML::OnComplete);
    window->ShowPage("welcome.html", values, false);
    ASSERT_TRUE(complete.wait(kTimeout));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Welcome to Vellacort Jigsaw"));

    // The demo's play link gives command 14 with the integer 2, just as the hand-written pages do.
    Evaluate(*window, QStringLiteral("document.querySelector('a[href=\"ACT_PLAY_2\"]').click()"));
    ASSERT_TRUE(WaitForCommands(1));
    EXPECT_EQ(commands.back().id, 14);
    EXPECT_EQ(commands.back().params.Items(0).AsInteger(), 2);

    // A data-page element moves the window to another page, so the same spy sees a second
    // OnComplete.
    Evaluate(*window, QStringLiteral("document.querySelector('[data-page=\"highscores.html\"]').click()"));
    ASSERT_TRUE(complete.wait(kTimeout));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Best times"));
    const QString table = Evaluate(*window, QStringLiteral("document.querySelector('table').innerText")).toString();
    EXPECT_TRUE(table.contains(QStringLiteral("Ann"))) << table.toStdString();
    EXPECT_TRUE(table.contains(QStringLiteral("00:12:34")));
    // Every HIGHSCORE_ placeholder in the table was replaced, including the empty slots.
    EXPECT_FALSE(table.contains(QStringLiteral("HIGHSCORE_")));
    EXPECT_EQ(commands.size(), 1u); // moving between pages runs no command
}

} // namespace
