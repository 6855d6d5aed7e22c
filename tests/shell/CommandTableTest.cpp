// The numbered commands as a package sends them, the menus built from its records with their
// keyboard shortcuts, and writing a new game executable from the player's picture.
#include "ShellFixture.h"

#include "app/PzCustomJigsawApplication.h"
#include "package/PackagedProject.h"
#include "shell/GameSession.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QUrl>

#include <algorithm>

namespace {

using namespace shelltest;
using shell::TCommandDispatcher;
using shell::TfrmMain;
using package::AddText;

std::unique_ptr<TfrmMain> OpenProject(const std::string& path)
{
    return Open({path});
}

// Catches the addresses the desktop would open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Routes https addresses given to QDesktopServices to the Open slot of this object instead of
    // a browser; the slot is named by string, so it must match the declaration below.
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Open"); }
    // Unregisters the handler so that no later test sends addresses to a destroyed object.
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QStringList opened;
public Q_SLOTS:
    void Open(const QUrl& url) { opened << url.toString(); }
};

int SelectedPieces(TfrmMain& window)
{
    return static_cast<int>(window.Application().Board()->Model().Selected().Size());
}

// The cases run in order against one running game and build on each other: sound is switched off
// then on, freeze is set, tried while paused, then cleared, and the selection is filled before it
// is cleared.
TEST(CommandTable, EachCommandActsOnlyInTheRunStatesAndWithTheParametersItAccepts)
{
    ShellEnvironment env;
    auto window = OpenProject(env.WriteProject({}));
    app::TPzJigsawApplication& application = window->Application();
    ASSERT_EQ(application.RunState(), app::rsRunning);
    UrlCatcher urls;
    const int pieces = static_cast<int>(application.Board()->Pieces().Count());

    // paused runs the command between Pause and Resume; parameters, when set, fills the script's
    // parameter list; check runs after the game has resumed.
    struct Case {
        const char* what;
        int32_t command;
        bool paused;
        std::function<void(package::TScriptItem&)> parameters;
        std::function<void(QAction& sender)> check;
    };
    const std::vector<Case> cases = {
        {"sound off with a check mark", package::Id(package::TCommandId::Sound), false, {},
         [&](QAction& sender) {
             EXPECT_FALSE(application.SoundOn());
             EXPECT_FALSE(sender.isChecked());
         }},
        {"sound on again", package::Id(package::TCommandId::Sound), false, {},
         [&](QAction& sender) {
             EXPECT_TRUE(application.SoundOn());
             EXPECT_TRUE(sender.isChecked());
         }},
        {"freeze while running", package::Id(package::TCommandId::Freeze), false, {},
         [&](QAction& sender) {
             EXPECT_TRUE(application.Frozen());
             EXPECT_TRUE(sender.isChecked());
         }},
        {"freeze while paused does nothing", package::Id(package::TCommandId::Freeze), true, {},
         [&](QAction& sender) {
             EXPECT_TRUE(application.Frozen());
             // Frozen is still true from the case before; the paused command must not even make
             // its sender checkable.
             EXPECT_FALSE(sender.isCheckable());
         }},
        {"unfreeze", package::Id(package::TCommandId::Freeze), false, {}, [&](QAction&) { EXPECT_FALSE(application.Frozen()); }},
        {"select all while paused does nothing", package::Id(package::TCommandId::SelectAll), true, {},
         [&](QAction&) { EXPECT_EQ(SelectedPieces(*window), 0); }},
        {"select all", package::Id(package::TCommandId::SelectAll), false, {},
         [&](QAction&) { EXPECT_EQ(SelectedPieces(*window), pieces); }},
        {"clear the selection while paused does nothing", package::Id(package::TCommandId::SelectNone), true, {},
         [&](QAction&) { EXPECT_EQ(SelectedPieces(*window), pieces); }},
        {"clear the selection", package::Id(package::TCommandId::SelectNone), false, {},
         [&](QAction&) { EXPECT_EQ(SelectedPieces(*window), 0); }},
        {"ghost picture, checked by name", package::Id(package::TCommandId::Ghost), false, {},
         [&](QAction& sender) {
             ASSERT_NE(application.GhostImage(), nullptr);
             // The check mark follows the ghost picture's visibility rather than a fixed value.
             EXPECT_EQ(sender.isChecked(), application.GhostImage()->Visible());
         }},
        {"edges only, checked by name", package::Id(package::TCommandId::EdgesOnly), false, {},
         [&](QAction& sender) {
             EXPECT_TRUE(application.EdgesOnly());
             EXPECT_TRUE(sender.isChecked());
         }},
        {"open with an integer does nothing", package::Id(package::TCommandId::Open), false,
         [](package::TScriptItem& item) { item.Parameter().AddInteger(5); },
         [&](QAction&) { EXPECT_TRUE(urls.opened.isEmpty()); }},
        {"open with two texts does nothing", package::Id(package::TCommandId::OpenHidden), false,
         [](package::TScriptItem& item) {
             // Two texts for an open command are expected to open nothing, like the integer in the
             // case before.
             AddText(item, "https://example.org/a");
             AddText(item, "https://example.org/b");
         },
         [&](QAction&) { EXPECT_TRUE(urls.opened.isEmpty()); }},
        {"open an address", package::Id(package::TCommandId::Open), false,
         [](package::TScriptItem& item) { AddText(item, "https://example.org/jigsaw"); },
         [&](QAction&) { EXPECT_EQ(urls.opened, QStringList{QStringLiteral("https://example.org/jigsaw")}); }},
        {"the play-again marker does nothing", package::Id(package::TCommandId::PlayAgain), false, {},
         [&](QAction&) { EXPECT_EQ(application.RunState(), app::rsRunning); }},
        {"an unknown number does nothing", 99, false, {},
         [&](QAction& sender) {
             EXPECT_EQ(application.RunState(), app::rsRunning);
             EXPECT_FALSE(sender.isCheckable());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new action for each case, so any check mark comes only from that case's command.
        QAction sender(QStringLiteral("item"));
        if (c.paused)
            application.Pause();
        package::TScriptItem item;
        item.SetID(c.command);
        if (c.parameters)
            c.parameters(item);
        // The command can mark only the action given here as its sender.
        item.SetActualSender(&sender);
        item.Execute();
        // Resuming before the check lets every check see the game running again.
        if (c.paused)
            application.Resume();
        c.check(sender);
    }
}

// A toolbar of: sound in a submenu, a separator, a submenu captioned "-", an item doing
// nothing (-1), pause and new game; the popup menu holds hint and pause again.
void AddMenus(package::TJigsawProject2& project)
{
    // Builds one record from its placement, caption and command id; children are added by the
    // caller.
    auto record = [](uint8_t kind, const std::string& caption, int32_t command) {
        auto r = std::make_unique<package::TMenuExRec>();
        r->placement = kind;
        r->caption = caption;
        r->script.SetID(command);
        return r;
    };
    project.Menus.clear(); // no default menus
    const uint8_t bar = package::TMenuExRec::kToolbar, popup = package::TMenuExRec::kPopupMenu;
    auto options = record(bar, "Options", -1);
    options->children.push_back(record(bar, "Sound", package::Id(package::TCommandId::Sound)));
    project.Menus.push_back(std::move(options));
    // A "-" caption with command 0 and no children becomes a separator, while the "-" record after
    // it has a child and becomes a submenu captioned "-".
    project.Menus.push_back(record(bar, "-", 0));
    auto dashed = record(bar, "-", -1);
    dashed->children.push_back(record(bar, "About", package::Id(package::TCommandId::About)));
    project.Menus.push_back(std::move(dashed));
    project.Menus.push_back(record(bar, "Nothing", -1));
    project.Menus.push_back(record(bar, "Pause", package::Id(package::TCommandId::Pause)));
    project.Menus.push_back(record(bar, "New", package::Id(package::TCommandId::NewGame)));
    project.Menus.push_back(record(popup, "Hint", package::Id(package::TCommandId::Hint)));
    project.Menus.push_back(record(popup, "Pause", package::Id(package::TCommandId::Pause)));
}

// Returns the first action whose text matches exactly, or null; toolbar and popup both hold
// "Pause", so each list is searched on its own.
QAction* FindItem(const QList<QAction*>& actions, const QString& text)
{
    for (QAction* action : actions)
        if (action->text() == text)
            return action;
    return nullptr;
}

TEST(MenusFromRecords, SeparatorsSubmenusSendersAndShortcuts)
{
    ShellEnvironment env;
    auto window = OpenProject(env.WriteProject(AddMenus));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    app::TPzJigsawApplication& application = window->Application();
    const QList<QAction*> items = window->Toolbar().actions();
    // Options, the separator, the "-" submenu, Nothing, Pause and New: six top-level items.
    ASSERT_EQ(items.size(), 6);
    EXPECT_TRUE(items[1]->isSeparator());
    ASSERT_NE(items[2]->menu(), nullptr);
    EXPECT_EQ(items[2]->text(), QStringLiteral("-"));
    EXPECT_EQ(items[2]->menu()->actions().size(), 1);

    // Sound inside a submenu switches the sound but is not its sender: no check mark.
    QAction* sound = items[0]->menu()->actions().value(0);
    ASSERT_NE(sound, nullptr);
    sound->trigger();
    EXPECT_FALSE(application.SoundOn());
    EXPECT_FALSE(sound->isChecked());

    // The item of command -1 is there and does nothing.
    QAction* nothing = FindItem(items, QStringLiteral("Nothing"));
    ASSERT_NE(nothing, nullptr);
    nothing->trigger();
    EXPECT_EQ(application.RunState(), app::rsRunning);

    // Keys only where the package has the command, on the first item of it, shown in the menu.
    QAction* pause = FindItem(items, QStringLiteral("Pause"));
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->shortcuts().contains(QKeySequence(Qt::Key_P)));
    EXPECT_TRUE(pause->shortcuts().contains(QKeySequence(Qt::Key_Pause)));
    // The popup's Pause comes after the toolbar's, so it gets no keys.
    EXPECT_TRUE(FindItem(window->PopupMenu().actions(), QStringLiteral("Pause"))->shortcuts().isEmpty());
    EXPECT_EQ(FindItem(window->PopupMenu().actions(), QStringLiteral("Hint"))->shortcut(), QKeySequence(Qt::Key_H));
    EXPECT_EQ(FindItem(items, QStringLiteral("New"))->shortcut(), QKeySequence(QKeySequence::New));
    for (QAction* action : window->actions())
        EXPECT_NE(action->shortcut(), QKeySequence(QKeySequence::Save)) << "no save item, no save key";

    // The key runs the item's script: the toolbar item is the sender and shows the pause.
    window->activateWindow();
    QTest::keyClick(window.get(), Qt::Key_P);
    EXPECT_EQ(application.RunState(), app::rsPaused);
    EXPECT_TRUE(pause->isChecked());
    QTest::keyClick(window.get(), Qt::Key_P);
    EXPECT_EQ(application.RunState(), app::rsRunning);
    // A key of the popup menu works while the menu is closed.
    const int cheats = application.CheatCount();
    QTest::keyClick(window.get(), Qt::Key_H);
    // The hint counts as a cheat, so the count rises only if the popup's key ran its script.
    EXPECT_GT(application.CheatCount(), cheats);
}

// True once the process has mapped the browser's library.
bool BrowserLoaded()
{
    // Reads the list of files mapped into this process and looks for the web engine library by
    // name.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// Whether a process started by this one still runs (the page program).
bool ChildRuns()
{
    // Each thread's children file lists the ids of processes it started; any non-empty list counts
    // as a running child.
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + QStringLiteral("/children")));
        if (children.open(QIODevice::ReadOnly) && !children.readAll().trimmed().isEmpty())
            return true;
    }
    return false;
}

TEST(CommandTable, ShowPageShowsItInThePageProgramAndHelpShowsTheHowToPage)
{
#ifndef Q_OS_LINUX
    GTEST_SKIP() << "reads the process's maps and children from /proc";
#endif
    // Keeps a value the caller has already set and otherwise turns off GPU drawing.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu"); // draws in software off screen
    ShellEnvironment env;
    QFile page(env.Path(QStringLiteral("hello.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><head><title>Hello page</title></head><body><p>Hello</p></body></html>");
    page.close();
    auto window = OpenProject(env.WriteProject({}));
    ASSERT_EQ(window->Application().RunState(), app::rsRunning);

    package::TScriptItem show;
    show.SetID(package::Id(package::TCommandId::ShowPage));
    AddText(show, "hello.html");
    show.Execute();
    // Showing a page moves the session to PageShown, pauses the game and starts a separate process
    // for the page.
    EXPECT_EQ(window->Session().State(), shell::TGameState::PageShown);
    EXPECT_EQ(window->Application().RunState(), app::rsPaused) << "the game stands still behind its page";
    EXPECT_TRUE(ChildRuns());

    // Help, without a help file, shows the game's how-to page; this one closes itself.
    QFile howTo(env.Path(QStringLiteral("instructions.html")));
    ASSERT_TRUE(howTo.open(QIODevice::WriteOnly));
    // The script clicks the ACT_CLOSE button every 200 ms, so the page closes itself once it has
    // loaded.
    howTo.write("<html><head><title>How to play</title></head><body><button id='b' name='ACT_CLOSE'>x</button>"
                "<script>setInterval(function () { document.getElementById('b').click(); }, 200);</script>"
                "</body></html>");
    howTo.close();
    RunCommand(package::Id(package::TCommandId::Help));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->Session().State() == shell::TGameState::Playing; }, 60000))
        << "the how-to page did not show and close";
    EXPECT_TRUE(QTest::qWaitFor([] { return !ChildRuns(); }, 60000)) << "the page program outlived its page";
    // Both pages were shown by the child process, so this process must never have mapped the
    // browser library.
    EXPECT_FALSE(BrowserLoaded()) << "the game itself never loads the browser";
}

// Picks a file in a file dialog the way a person does: types its path into the name field.
// (selectFile leaves the field alone while it has the focus.)
ModalAnswers::Handler Cancel()
{
    // Rejects the dialog that appears, as pressing Cancel would.
    return [](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); };
}

// A GIF of 2 x 1 pixels (the image library reads GIF but does not write it).
const unsigned char kGif[] = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF,
                              ',', 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x44, 0x0A, 0, ';'};

TEST(GameExecutableCreator, WritesACopyOfTheProgramWithThePackageAndOnlyThePlayersPicture)
{
    ShellEnvironment env;
    auto window = OpenProject(env.WriteProject({}));
    const QString jpeg = env.Path(QStringLiteral("holiday.jpg"));
    ASSERT_TRUE(Gradient(120, 90, 200).AsImage().save(jpeg, "JPEG"));
    const QString gif = env.Path(QStringLiteral("tiny.gif"));
    QFile gifFile(gif);
    ASSERT_TRUE(gifFile.open(QIODevice::WriteOnly));
    gifFile.write(reinterpret_cast<const char*>(kGif), sizeof kGif);
    gifFile.close();
    // Confirms that Qt reads the written bytes as a 2 by 1 picture before the test relies on them.
    ASSERT_EQ(QImage(gif).size(), QSize(2, 1));
    const QString output = env.Path(QStringLiteral("MyJigsaw"));
    // A start-up page, which the new game cannot show where it goes, and another command.
    package::TJigsawProject2& running = *window->Project();
    running.StartupAction.AddScript().SetID(package::Id(package::TCommandId::ShowPage));
    running.StartupAction.AddScript().SetID(package::Id(package::TCommandId::Sound));
    // The default skin file next to the test executable is what the new game must carry inside it.
    QFile skinFile(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(skins::kDefaultSkinFileName)));
    ASSERT_TRUE(skinFile.open(QIODevice::ReadOnly));
    const QByteArray runningSkin = skinFile.readAll();

    // The first round cancels the picture dialog, the second picks a picture and then cancels the
    // save dialog; in both, no output file may appear.
    for (int cancelled = 0; cancelled < 2; ++cancelled) {
        ModalAnswers answers(cancelled == 0 ? std::vector<ModalAnswers::Handler>{Cancel()}
                                            : std::vector<ModalAnswers::Handler>{ChooseFile(jpeg), Cancel()});
        RunCommand(package::Id(package::TCommandId::MakeGame));
        EXPECT_TRUE(answers.AllAnswered()) << answers.Seen();
        EXPECT_FALSE(QFileInfo::exists(output));
    }

    // A GIF is converted so that the new game has it too.
    const std::vector<std::pair<QString, int>> pictures = {{jpeg, 120}, {gif, 2}};
    for (const auto& [picture, width] : pictures) {
        SCOPED_TRACE(picture.toStdString());
        QStringList texts;
        // Three modals answered in order: the image picker, the save dialog, then the message box,
        // whose texts are collected before OK is clicked.
        ModalAnswers answers({ChooseFile(picture), ChooseFile(output), ReadThenClick(texts, QStringLiteral("OK"))});
        RunCommand(package::Id(package::TCommandId::MakeGame));
        ASSERT_TRUE(answers.AllAnswered()) << answers.Seen();
        EXPECT_EQ(answers.Titles()[0], QStringLiteral("Open Image"));
        EXPECT_EQ(answers.Titles()[1], QStringLiteral("Save Executable Output As"));
        EXPECT_TRUE(texts.contains(output + QStringLiteral(" is created successfuly.")))
            << texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(window->Application().RunState(), app::rsRunning);

        QFile program(QCoreApplication::applicationFilePath());
        QFile game(output);
        ASSERT_TRUE(program.open(QIODevice::ReadOnly) && game.open(QIODevice::ReadOnly));
        const QByteArray programBytes = program.readAll();
        const QByteArray gameBytes = game.readAll();
        // The new file is the running program's bytes followed by more bytes, the package added at
        // the end.
        EXPECT_TRUE(gameBytes.startsWith(programBytes));
        EXPECT_GT(gameBytes.size(), programBytes.size());
        EXPECT_TRUE(QFileInfo(output).isExecutable());

        package::TJigsawProject2 packaged;
        ASSERT_TRUE(package::LoadPackagedProject(output.toStdString(), packaged));
        EXPECT_EQ(packaged.Title.text, "Test Jigsaw");
        // Wallpapers are left out of this count; only the player's picture remains, and the loop
        // below checks its name and width.
        ASSERT_EQ(packaged.PuzzlePictureCount(), 1);
        for (const package::TBMPData& entry : packaged.Pictures)
            if (!package::IsWallpaperID(entry.id)) {
                EXPECT_EQ(entry.name, "Image#0");
                EXPECT_EQ(package::DecodeProjectPicture(entry).Width(), width);
            }
        // The new game goes without the page and with the skin of its drawn windows inside
        // it; the running game keeps its own project.
        ASSERT_EQ(packaged.StartupAction.ScriptCount(), 1);
        EXPECT_EQ(packaged.StartupAction.Scripts(0).ID(), package::Id(package::TCommandId::Sound));
        ASSERT_FALSE(runningSkin.isEmpty());
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(packaged.SkinThemeBitmaps.data()),
                             static_cast<qsizetype>(packaged.SkinThemeBitmaps.size())),
                  runningSkin);
        // The skin goes into the package only, not as a file left in the test directory.
        EXPECT_FALSE(QFileInfo::exists(env.Path(QString::fromLatin1(skins::kDefaultSkinFileName))));
        EXPECT_EQ(running.StartupAction.ScriptCount(), 2);
        // The running project itself gains neither the skin nor a changed start-up list.
        EXPECT_TRUE(running.SkinThemeBitmaps.empty());
        // Removed so that the next picture's round writes the output again from nothing.
        QFile::remove(output);
    }
}

} // namespace

#include "CommandTableTest.moc"

TEST(SavePicture, TheTypedExtensionDecidesTheFormatWhateverTheFilter)
{
    ShellEnvironment env;
    auto window = OpenProject(env.WriteProject({}));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    struct Case {
        const char* name;
        QByteArray magic;
    };
    // The typed extension decides the format in any letter case: both JPEG spellings must start
    // with the JPEG start marker, .bmp with "BM".
    for (const Case& c : {Case{"shot.jpg", QByteArray("\xFF\xD8", 2)}, Case{"shot.JPEG", QByteArray("\xFF\xD8", 2)},
                          Case{"shot.bmp", QByteArray("BM")}, Case{"plain", QByteArray("BM")}}) {
        SCOPED_TRACE(c.name);
        const QString path = env.Path(QString::fromLatin1(c.name));
        ModalAnswers answers({ChooseFile(path), Click(QStringLiteral("OK"))});
        RunCommand(package::Id(package::TCommandId::SavePicture));
        EXPECT_TRUE(answers.AllAnswered()) << answers.Seen();
        // A name without an extension gets ".bmp" added and is written as a bitmap.
        QFile file(QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".bmp") : path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.read(c.magic.size()), c.magic);
    }
}

// A top-level Sound item is its own sender, so unlike the submenu item above it carries the check
// mark, which starts on because the sound starts on.
TEST(MenusFromRecords, TheSoundItemShowsTheSoundOnFromTheStart)
{
    ShellEnvironment env;
    auto window = OpenProject(env.WriteProject([](package::TJigsawProject2& project) {
        project.Menus.clear();
        auto sound = std::make_unique<package::TMenuExRec>();
        sound->placement = package::TMenuExRec::kToolbar;
        sound->caption = "Sound";
        sound->script.SetID(package::Id(package::TCommandId::Sound));
        project.Menus.push_back(std::move(sound));
    }));
    QAction* sound = FindItem(window->Toolbar().actions(), QStringLiteral("Sound"));
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(window->Application().SoundOn());
    EXPECT_TRUE(sound->isChecked());
    sound->trigger();
    EXPECT_FALSE(sound->isChecked());
}
