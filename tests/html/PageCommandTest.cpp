/*
 * Checks the page helpers that need no browser. SetLinkCommand and SetSubmitCommand turn a clicked
 * address or a form submit into a command id and parameters on a TScriptItem. ParsePageRequest
 * splits a page request into a name and an optional size. PageFolder and ResolvePage choose the
 * page folder and keep page names inside it, while IsFileInFolder checks real files on disk.
 * Placeholders turns TPageValues into the key and text pairs that fill a page's text. Each test
 * calls these functions directly and compares their results with fixed tables.
 */
#include "html/LinkCommand.h"
#include "html/PageRequest.h"
#include "html/PageValues.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>

namespace {

using package::TScriptItem;
using package::TScriptParam;

// One expected outcome of a link: the command id and at most one parameter, either an integer or a
// text. When both are empty, the item must have no parameters at all.
struct LinkCase {
    std::string link;
    int32_t id;
    std::optional<int32_t> integer;
    std::optional<std::string> text;
};

TEST(LinkCommand, MapsTheLastPathSegmentToItsCommand)
{
    // The table fixes the mapping. A known segment gives its id even when there is no path
    // (ACT_LOAD_GAME), and ACT_EXECUTE_APP takes the third argument of SetLinkCommand as its text.
    // ACT_PLAY_ followed by a number gives 14 with that number, even after a prefix, as in
    // xACT_PLAY_17. A play number that is missing, not made of digits, negative or beyond int32
    // (99999999999) gives 0 with no parameter.
    const std::vector<LinkCase> cases = {
        {"file:///games/demo/ACT_CLOSE", -1, {}, {}},
        {"file:///games/demo/ACT_NONE", 0, {}, {}},
        {"file:///games/demo/ACT_EXIT_APP", 3, {}, {}},
        {"file:///games/demo/ACT_EXIT_APP_NO_CONFIRM", 16, {}, {}},
        {"file:///games/demo/ACT_ABOUT_DLG", 5, {}, {}},
        {"file:///games/demo/ACT_NEW_GAME", 15, {}, {}},
        {"ACT_LOAD_GAME", 1, {}, {}},
        {"file:///games/demo/ACT_EXECUTE_APP", 17, {}, std::string("notes.txt")},
        {"file:///games/demo/ACT_PLAY_2", 14, 2, {}},
        {"file:///games/demo/xACT_PLAY_17", 14, 17, {}},
        {"file:///games/demo/ACT_PLAY_x", 0, {}, {}},
        {"file:///games/demo/ACT_PLAY_", 0, {}, {}},
        {"file:///games/demo/ACT_PLAY_-1", 0, {}, {}},
        {"file:///games/demo/ACT_PLAY_99999999999", 0, {}, {}},
        // Exact and case-sensitive: anything else opens the whole link.
        {"file:///games/demo/act_new_game", 11, {}, std::string("file:///games/demo/act_new_game")},
        {"file:///games/ACT_NEW_GAME/x", 11, {}, std::string("file:///games/ACT_NEW_GAME/x")},
        {"https://example.org/a/b.html", 11, {}, std::string("https://example.org/a/b.html")},
    };
    // The same item is reused for every case. Each case checks the exact parameter count, so this
    // text, and whatever the previous case left behind, must be gone after every call.
    TScriptItem item;
    package::AddText(item, "left over");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        // The third argument is the text that ACT_EXECUTE_APP passes on; no other case in the
        // table ends up with it as a parameter.
        html::SetLinkCommand(item, c.link, "notes.txt");
        EXPECT_EQ(item.ID(), c.id);
        const auto& params = item.Parameter();
        if (c.integer) {
            ASSERT_EQ(params.Count(), 1);
            EXPECT_EQ(params.Items(0).kind, TScriptParam::kInteger);
            EXPECT_EQ(params.Items(0).AsInteger(), *c.integer);
        } else if (c.text) {
            ASSERT_EQ(params.Count(), 1);
            EXPECT_EQ(params.Items(0).kind, TScriptParam::kText);
            EXPECT_EQ(params.Items(0).AsText(), *c.text);
        } else {
            EXPECT_EQ(params.Count(), 0);
        }
    }
}

TEST(LinkCommand, SubmitIsCommand17OnlyOnTheEntryForm)
{
    TScriptItem item;
    // This first gives id 11 with the address as a text parameter, so the next call must replace
    // both the id and the parameter.
    html::SetLinkCommand(item, "https://example.org/", "");
    html::SetSubmitCommand(item, true);
    EXPECT_EQ(item.ID(), 17);
    EXPECT_EQ(item.Parameter().Count(), 0); // the earlier address is not opened again
    // The flag alone chooses between 17 and 0; the command set earlier by the link plays no part.
    html::SetSubmitCommand(item, false);
    EXPECT_EQ(item.ID(), 0);
}

TEST(PageRequest, SplitsCommaTextIntoPageAndSize)
{
    auto plain = html::ParsePageRequest("welcome.html");
    EXPECT_EQ(plain.page, "welcome.html");
    EXPECT_FALSE(plain.size);

    // The quotes around the page name are removed and the space inside it is kept; the two
    // trailing items become width 640 and height 480.
    auto sized = html::ParsePageRequest("\"high scores.html\",640,480");
    EXPECT_EQ(sized.page, "high scores.html");
    EXPECT_EQ(sized.size, QSize(640, 480));

    // Two items are not a size; only exactly three are.
    EXPECT_FALSE(html::ParsePageRequest("a.html 640").size);

    // A size item that is not an integer throws EConvertError, and the message quotes the bad item
    // as it was written.
    try {
        html::ParsePageRequest("a.html,wide,480");
        FAIL() << "a width that is not a number must end the command";
    } catch (const html::EConvertError& error) {
        EXPECT_STREQ(error.what(), "'wide' is not a valid integer value");
    }
    // A number followed by other characters is refused as a whole; its leading digits are not read
    // on their own.
    EXPECT_THROW(html::ParsePageRequest("a.html,640,48x"), html::EConvertError);
}

TEST(PageRequest, PageFolderFollowsHowTheGameWasStarted)
{
    const QString exe = QStringLiteral("/opt/game/jigsaw");
    // With the flag true, the folder is the one that holds the executable.
    EXPECT_EQ(html::PageFolder(exe, {}, true), QStringLiteral("/opt/game/"));
    // Otherwise the folder of the first argument is used, here the project file's folder.
    EXPECT_EQ(html::PageFolder(exe, {QStringLiteral("/p/demo.prj")}, false), QStringLiteral("/p/"));
    // A path given after -T replaces that with the folder of the given page.
    EXPECT_EQ(html::PageFolder(exe, {QStringLiteral("/p/demo.prj"), QStringLiteral("-T"),
                                     QStringLiteral("/pages/index.html")},
                               false),
              QStringLiteral("/pages/"));
    // A -T that comes last, with nothing after it, falls back to the project file's folder.
    EXPECT_EQ(html::PageFolder(exe, {QStringLiteral("/p/demo.prj"), QStringLiteral("-T")}, false),
              QStringLiteral("/p/"));

    EXPECT_EQ(html::ResolvePage(QStringLiteral("/opt/game/"), QStringLiteral("welcome.html")),
              QStringLiteral("/opt/game/welcome.html"));
    // Only a whole .. segment climbs out of a folder; a name that merely contains two dots is
    // joined as it is.
    EXPECT_EQ(html::ResolvePage(QStringLiteral("/opt/game/"), QStringLiteral("help/a..b.html")),
              QStringLiteral("/opt/game/help/a..b.html"));
}

TEST(PageRequest, NamesOutsideThePageFolderAreRefused)
{
    // Each kind of escape is covered: .. segments with either kind of slash, a bare .., absolute
    // Unix and network paths, drive letters with and without a backslash, and a file URL. Each one
    // must throw ERefusedPage, and the message quotes the name as it was given.
    for (const char* name : {"../secret.html", "help/../../x.html", "..", "help\\..\\..\\x.html",
                             "/etc/passwd", "\\\\server\\share\\a.html", "C:\\pages\\a.html", "C:a.html",
                             "file:///etc/passwd"}) {
        SCOPED_TRACE(name);
        try {
            html::ResolvePage(QStringLiteral("/opt/game/"), QString::fromUtf8(name));
            FAIL() << "must be refused";
        } catch (const html::ERefusedPage& error) {
            EXPECT_EQ(error.what(), "The page \"" + std::string(name) + "\" is not in the game's page folder.");
        }
    }
}

TEST(PageRequest, OnlyRegularFilesInsideTheFolderCount)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString game = dir.filePath(QStringLiteral("game"));
    const QString other = dir.filePath(QStringLiteral("game-other"));
    // The sibling folder game-other begins with the same text as game, so a plain prefix
    // comparison of the two paths would wrongly accept the file inside it.
    QDir().mkpath(game + QStringLiteral("/sub"));
    QDir().mkpath(other);
    for (const QString& path : {game + QStringLiteral("/a.html"), game + QStringLiteral("/sub/b.html"),
                                other + QStringLiteral("/c.html")}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A symbolic link inside the folder whose target lies in the sibling folder. The link's own
    // path is inside the folder, but the file it leads to is not.
    ASSERT_TRUE(QFile::link(other + QStringLiteral("/c.html"), game + QStringLiteral("/link.html")));
    const struct {
        QString path;
        bool inside;
    } cases[] = {
        {game + QStringLiteral("/a.html"), true},
        {game + QStringLiteral("/sub/b.html"), true},
        {game + QStringLiteral("/sub/../a.html"), true},
        {game + QStringLiteral("/missing.html"), false},
        {game + QStringLiteral("/sub"), false},                   // a folder
        {game + QStringLiteral("/../game-other/c.html"), false},  // a sibling whose name starts alike
        {game + QStringLiteral("/link.html"), false},             // a link leading out
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Each case is checked both with and without a trailing slash on the folder, and both
        // forms must give the same answer.
        EXPECT_EQ(html::IsFileInFolder(game + QLatin1Char('/'), c.path), c.inside);
        EXPECT_EQ(html::IsFileInFolder(game, c.path), c.inside);
    }
    // An empty folder accepts no file at all.
    EXPECT_FALSE(html::IsFileInFolder(QString(), game + QStringLiteral("/a.html")));
}

TEST(PageValues, HighScorePlaceholdersFillEmptyEntriesWithABlank)
{
    package::THighScore scores;
    // Times are in seconds. The slots are ordered by time, fastest first, not by the order of
    // adding: slot 0 holds the 90-second entry, slot 1 Ann's 3725 and slot 2 Bob's 360000.
    scores.AddEntry({"Ann", 3725, 1});
    scores.AddEntry({"", 90, 1});
    scores.AddEntry({"Bob", 360000, 1});
    scores.AddEntry({"Eve", 5, 0}); // another level

    html::TPageValues values;
    values.highScore = &scores;
    // Only entries of this level fill the slots, so Eve's entry does not appear anywhere.
    values.level = 1;
    values.timerCount = 61;
    values.currentName = "Zoe";
    values.currentBitmapName = "Lake";
    std::map<QString, QString> map;
    for (const auto& [key, value] : html::Placeholders(values))
        map[key] = value;

    EXPECT_EQ(map[QStringLiteral("HIGHSCORE_NAME_0")], QStringLiteral(" ")); // no name
    // 90 seconds split into 0 hours, 1 minute and 30 seconds.
    EXPECT_EQ(map[QStringLiteral("HIGHSCORE_TIME_0")], QStringLiteral("00:01:30"));
    EXPECT_EQ(map[QStringLiteral("HIGHSCORE_NAME_1")], QStringLiteral("Ann"));
    EXPECT_EQ(map[QStringLiteral("HIGHSCORE_TIME_1")], QStringLiteral("01:02:05"));
    // 360000 seconds make 100 hours; the hour field grows past two digits instead of wrapping
    // around.
    EXPECT_EQ(map[QStringLiteral("HIGHSCORE_TIME_2")], QStringLiteral("100:00:00"));
    // Every slot up to 9 that has no entry gets a single space for both its name and its time, so
    // the page shows a blank rather than the placeholder text.
    for (int n = 3; n <= 9; ++n) {
        EXPECT_EQ(map[QStringLiteral("HIGHSCORE_NAME_%1").arg(n)], QStringLiteral(" "));
        EXPECT_EQ(map[QStringLiteral("HIGHSCORE_TIME_%1").arg(n)], QStringLiteral(" "));
    }
    // The running timer uses the same format: 61 seconds give 00:01:01.
    EXPECT_EQ(map[QStringLiteral("CURRENT_TIME")], QStringLiteral("00:01:01"));
    EXPECT_EQ(map[QStringLiteral("CURRENT_NAME")], QStringLiteral("Zoe"));
    EXPECT_EQ(map[QStringLiteral("CURRENT_BITMAP_NAME")], QStringLiteral("Lake"));

    // A null table is allowed and drops all HIGHSCORE_ keys.
    values.highScore = nullptr;
    EXPECT_EQ(html::Placeholders(values).size(), 3u); // only the current values
}

} // namespace
