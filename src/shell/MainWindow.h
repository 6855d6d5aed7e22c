#pragma once

#include "app/ApplicationHost.h"
#include "shell/ProgramArguments.h"
#include "shell/ShellContext.h"

#include <QMainWindow>
#include <QPointer>

#include <array>

#include <memory>
#include <string>

class QLabel;
class QMenu;
class QToolBar;

namespace app {
class TPzJigsawApplication;
}
namespace gui {
class TPzGR32GraphicEngine;
}
namespace html {
class TPageWindow;
struct TPageValues;
}
namespace package {
class TActionItem;
class THighScore;
class TJigsawProject2;
class TScriptParameter;
}

namespace shell {

class TCommandDispatcher;
class TGameSession;
class TPlayAreaHost;
class TBannerPlaces;
class TPzBGVFormPlayer;
class TWindowStyles;
class TfmCurtain;

// The program's one long-lived window. It owns the project, the puzzle application, the
// high-score table, the animation players and the window's parts, and wires them together;
// the game flow, the commands and the window styles live in units of their own and reach the
// window only through the context it hands them. Creating it loads the game and starts the
// first one; destroying it runs the exit action and keeps the high scores.
class TfrmMain : public QMainWindow, public app::TApplicationHost, public IShellDialogs, public IShellControl {
    Q_OBJECT

public:
    static constexpr int kStatusPanels = 4;
    static constexpr int kClockPanel = 2;

    explicit TfrmMain(TProgramArguments arguments);
    ~TfrmMain() override;

    // Set when the program must end without (or after) showing the window.
    bool Terminated() const { return terminated_; }
    // What the program ends with: 0, or 1 when the start-up picture could not be played.
    int ExitCode() const { return exitCode_; }

    package::TJigsawProject2* Project() const { return project_.get(); }
    app::TPzJigsawApplication& Application() { return *application_; }
    package::THighScore& HighScores() { return *highScores_; }
    TGameSession& Session() { return *session_; }
    gui::TPzGR32GraphicEngine& Engine();
    // The widget the board is drawn into and takes its input from; none before the surface.
    QWidget* BoardWidget();
    TPlayAreaHost& PlayArea() { return *playArea_; }
    QToolBar& Toolbar() { return *toolbar_; }
    QMenu& PopupMenu() { return *popupMenu_; }
    TfmCurtain& Curtain();
    TWindowStyles& Styles() { return *styles_; }
    TBannerPlaces& Banners();
    const TProgramArguments& Arguments() const { return arguments_; }
    const std::string& ProgramFolder() const { return programFolder_; }
    bool PackageInExecutable() const { return packageInExecutable_; }
    bool InStartupAction() const { return inStartupAction_; }
    bool CloseHtmlAfterCommand() const { return closeHtmlAfterCommand_; }
    void SetStatusText(int panel, const QString& text);

    // The pages and cards, for the game and its commands. The page window is made on first
    // use and is modal while the start-up action runs.
    void ShowHtmlPage(const package::TScriptParameter& parameters) override;
    void HideHtmlPage() override;
    void EndHtmlPageAfterCommand() override;
    void SetCloseHtmlAfterCommand(bool value) override { closeHtmlAfterCommand_ = value; }
    QString HtmlFolder() const override;
    html::TPageValues PageValues() const override;
    void ShowHelp() override;
    void ShowAbout() override;
    TPzBGVFormPlayer& SplashPlayer() override { return *splashPlayer_; }

    // The program's course, for the game and its commands.
    bool Initialising() const override { return initialising_; }
    void Terminate() override;
    void ExitWithConfirmation() override;
    void ExitWithoutConfirmation() override;
    void CloseWithoutConfirmation() override;
    void RebuildMenus() override;
    void ApplyWindowStyle() override;
    void ShowClockText(const QString& text) override;
    void ClearStatusAndPlayArea() override;

    // The application's host.
    void CloseMainWindow() override;
    void SetPlayAreaCursor(Qt::CursorShape shape) override;
    void FocusPlayArea() override;

    // Writes the window to a PNG file; false when it could not be written.
    bool SaveScreenshot(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    // A picture file dropped on the window goes to the own-picture dialog.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateParts();
    void LoadPackage();
    // Ends the program without (or after) showing the window, with this exit code.
    void EndProgram(int exitCode);
    // The picture named first is played rather than read as a project.
    bool PictureNamed() const;
    // The bare player's frame for a picture: the demo game found beside the program, or an
    // empty project, with the template library.
    std::unique_ptr<package::TJigsawProject2> OwnPictureFrame();
    void OpenProject(const std::string& source, bool packaged);
    void LoadHighScores();
    void SaveHighScores();
    void RunStartupAction();
    // The close question of the project's language list, or "Quit <title> ?".
    std::string QuitQuestion() const;
    std::string HighScorePath() const;

    TProgramArguments arguments_;
    std::string programFolder_;
    bool packageInExecutable_ = false;
    bool terminated_ = false;
    int exitCode_ = 0;
    // The project file the game came from (its pages lie beside it); empty for a package.
    std::string projectFile_;
    bool initialising_ = false;
    bool inStartupAction_ = false;
    bool closeWithoutConfirmation_ = false;
    bool exitRequested_ = false;
    bool closeHtmlAfterCommand_ = false;

    // Declared in the order they are made; freed in reverse.
    std::unique_ptr<TPzBGVFormPlayer> splashPlayer_;
    std::unique_ptr<TPzBGVFormPlayer> aboutPlayer_;
    QPointer<TfmCurtain> curtain_;
    std::unique_ptr<app::TPzJigsawApplication> application_;
    QToolBar* toolbar_ = nullptr;      // a child
    QMenu* popupMenu_ = nullptr;       // a child
    std::unique_ptr<package::THighScore> highScores_;
    TPlayAreaHost* playArea_ = nullptr; // a child
    std::unique_ptr<TWindowStyles> styles_;
    std::array<QLabel*, kStatusPanels> statusPanels_{};
    std::unique_ptr<package::TJigsawProject2> project_;
    std::unique_ptr<html::TPageWindow> htmlWindow_; // made when a page is first shown
    std::unique_ptr<TGameSession> session_;
    std::unique_ptr<TCommandDispatcher> dispatcher_;
};

} // namespace shell
