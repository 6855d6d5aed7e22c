#pragma once

#include <QString>

#include <memory>
#include <string>

class QMainWindow;
class QWidget;

namespace app {
class TPzJigsawApplication;
}
namespace gui {
class TPzGR32GraphicEngine;
}
namespace html {
struct TPageValues;
}
namespace package {
class THighScore;
class TJigsawProject2;
class TScriptParameter;
}

namespace shell {

class TPzBGVFormPlayer;
struct TProgramArguments;

// The pages and cards of the main window as the game and its commands show them.
class IShellDialogs {
public:
    // The show-page command: "page[,width,height]" as the one text parameter.
    virtual void ShowHtmlPage(const package::TScriptParameter& parameters) = 0;
    // Hides the page window when it shows, except during the start-up action.
    virtual void HideHtmlPage() = 0;
    // After every command: a page shown modally ends when a command asked for it.
    virtual void EndHtmlPageAfterCommand() = 0;
    virtual void SetCloseHtmlAfterCommand(bool value) = 0;
    // The folder the game's pages are looked up in, with a trailing separator.
    virtual QString HtmlFolder() const = 0;
    // What the pages show in place of their placeholders.
    virtual html::TPageValues PageValues() const = 0;
    virtual void ShowHelp() = 0;
    virtual void ShowAbout() = 0;
    // The game's splash animation, played while the pieces are cut.
    virtual TPzBGVFormPlayer& SplashPlayer() = 0;

protected:
    ~IShellDialogs() = default;
};

// The program's course as the game and its commands steer it: whether it is still starting,
// its end, and the window dressed for a game.
class IShellControl {
public:
    virtual bool Initialising() const = 0;
    // Ends the program without (or after) showing the window.
    virtual void Terminate() = 0;
    virtual void ExitWithConfirmation() = 0;
    virtual void ExitWithoutConfirmation() = 0;
    virtual void CloseWithoutConfirmation() = 0;
    // The play area's context menu and the toolbar, from the project's menus.
    virtual void RebuildMenus() = 0;
    // The window's theme, look and layout for the project's window style.
    virtual void ApplyWindowStyle() = 0;
    // The clock text in the status bar, on the skin's clocks and the full-screen clock item.
    virtual void ShowClockText(const QString& text) = 0;
    // After a game: the play area in the window colour and the status texts empty.
    virtual void ClearStatusAndPlayArea() = 0;

protected:
    ~IShellControl() = default;
};

// The widget the board is drawn into and takes its input from; none before the surface.
QWidget* BoardWidgetOf(gui::TPzGR32GraphicEngine& engine);

// What the game session and the command table work with in place of the whole main window.
// The window owns everything referred to and outlives the units that hold this.
struct TShellContext {
    QMainWindow& window; // dialogs belong to it; it is hidden while pieces are cut
    const std::unique_ptr<package::TJigsawProject2>& project; // none until the game is loaded
    app::TPzJigsawApplication& application;
    package::THighScore& highScores;
    gui::TPzGR32GraphicEngine& engine;
    const TProgramArguments& arguments;
    const std::string& programFolder; // with a trailing separator
    IShellDialogs& dialogs;
    IShellControl& control;

    package::TJigsawProject2* Project() const { return project.get(); }
    QWidget* BoardWidget() const { return BoardWidgetOf(engine); }
};


} // namespace shell
