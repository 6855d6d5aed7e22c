// The player: plays the game packed behind this program, or the project or picture file it is
// given.
#include "QuitAfter.h"

#include "app/PzCustomJigsawApplication.h"
#include "gui/PzGR32GraphicEngine.h"
#include "services/PzConfig.h"
#include "shell/MainWindow.h"
#include "shell/ProgramArguments.h"
#include "skins/PzSkinEngine.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

// The game's window once it exists (the options run while it starts, from its dialogs' loops).
shell::TfrmMain* GameWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<shell::TfrmMain*>(widget))
            return window;
    return nullptr;
}

// The screenshot option, for demonstrations and tests: taken once the first game shows; when a
// dialog holds the start up (the picture chooser) for five seconds, the screen is taken as it
// is. It runs from the event loop of whatever window is up.
void ScheduleScreenshot(const shell::TProgramArguments& arguments)
{
    if (!arguments.screenshot.empty()) {
        const QString path = QString::fromStdString(arguments.screenshot);
        auto* poll = new QTimer(qApp);
        auto seen = std::make_shared<bool>(false);
        auto polls = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, path, seen, polls] {
            shell::TfrmMain* window = GameWindow();
            const bool shown = window && window->isVisible() && !QApplication::activeModalWidget() &&
                               window->Application().RunState() == app::rsRunning;
            if (shown && !*seen) {
                *seen = true; // one more period for the first frame to be painted
                return;
            }
            if (!shown && ++*polls < 20)
                return;
            poll->stop();
            poll->deleteLater();
            const bool saved = shown ? window->SaveScreenshot(path)
                                     : QGuiApplication::primaryScreen()->grabWindow(0).save(path, "PNG");
            if (!saved)
                std::fprintf(stderr, "Could not write the screenshot %s\n", qPrintable(path));
        });
        poll->start(250);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // The options are read before the application object exists: --help needs no display.
    QStringList commandLine;
    for (int i = 0; i < argc; ++i)
        commandLine << QString::fromLocal8Bit(argv[i]);
    const shell::TProgramArguments arguments = shell::TProgramArguments::Parse(commandLine);
    if (arguments.help || !arguments.error.empty()) {
        if (!arguments.error.empty())
            std::fprintf(stderr, "%s\n\n", arguments.error.c_str());
        std::fputs(shell::TProgramArguments::Usage(), arguments.help ? stdout : stderr);
        return arguments.help ? 0 : 2;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellacort Jigsaw"));

    services::CurrentConfigScope config;
    skins::CurrentSkinScope skin;
    skins::LoadDefaultSkin(*skins::CurrentSkin());
    gui::CurrentGraphicEngineScope engine;

    ScheduleScreenshot(arguments);
    std::optional<player::TQuitAfter> quitAfter;
    if (arguments.quitAfter)
        quitAfter.emplace(*arguments.quitAfter);
    shell::TfrmMain window(arguments);
    if (window.Terminated() || (quitAfter && quitAfter->Due()))
        return window.ExitCode();
    if (!window.isVisible())
        window.show();
    return QApplication::exec();
}
