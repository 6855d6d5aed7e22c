/*
 * Builds and runs the program's main window. The constructor makes the parts, then loads the game
 * in one of three ways: from a package inside this executable, from a named picture played in a
 * frame, or from a project file. It then binds the project to the puzzle application, reads the
 * high scores, starts a game and runs the project's start-up action. Script commands, application
 * events and page events are all forwarded to the session and the dispatcher. Closing asks the
 * project's quit question while a game runs. The destructor takes the parts down in a fixed order.
 */
#include "shell/MainWindow.h"

#include "app/PzCustomJigsawApplication.h"
#include "graphics/IcoCodec.h"
#include "gui/PzGR32GraphicEngine.h"
#include "html/PageEngine.h"
#include "html/PageRequest.h"
#include "package/HighScore.h"
#include "package/JigsawProject2.h"
#include "package/OwnPicture.h"
#include "package/PackagedProject.h"
#include "package/ScriptItem.h"
#include "rtl/MemoryStream.h"
#include "services/PzFunc.h"
#include "shell/CommandDispatcher.h"
#include "shell/GameSession.h"
#include "shell/Banners.h"
#include "shell/ImageButton.h"
#include "shell/MenuBuilder.h"
#include "shell/MenuShortcuts.h"
#include "shell/PlayAreaHost.h"
#include "shell/WindowStyles.h"
#include "shell/animation/PzBGVFormPlayer.h"
#include "shell/dialogs/FmCurtain.h"
#include "shell/dialogs/FrmAbout.h"
#include "skins/PzSkinEngine.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QMessageBox>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QUrl>

#include <cctype>

namespace shell {

namespace {

// Minimum widths of the status panels, in panel order. Index 2 is kClockPanel.
constexpr int kPanelWidths[TfrmMain::kStatusPanels] = {50, 50, 100, 50};

QString ToQt(const std::string& text)
{
    return QString::fromStdString(text);
}

// Takes the items off a menu or toolbar. They go once control is back in the event loop: the
// command that rebuilds the menus may have come from one of them.
void DropItems(QWidget& widget)
{
    // actions() hands back a list by value, so removing actions inside the loop does not disturb
    // the iteration.
    for (QAction* action : widget.actions()) {
        widget.removeAction(action);
        // A submenu is freed in place of its action. Other actions are freed only when this widget
        // is their parent; the rest just leave the widget.
        if (QMenu* submenu = action->menu())
            submenu->deleteLater();
        else if (action->parent() == &widget)
            action->deleteLater();
    }
}

} // namespace

TfrmMain::TfrmMain(TProgramArguments arguments) : arguments_(std::move(arguments))
{
    // Every script item of the game, from its menus, skin, banners, actions and pages, runs
    // through this window's commands while it lives.
    package::SetScriptCommandHook([this](QObject* sender, int32_t command, const package::TScriptParameter& parameters) {
        // dispatcher_ is null until CreateParts makes it and after the destructor resets it;
        // commands that arrive then are dropped.
        if (dispatcher_)
            dispatcher_->Execute(sender, command, parameters);
    });
    setWindowTitle(QStringLiteral("Vellacort Jigsaw"));
    resize(608, 430);
    setAcceptDrops(true);
    CreateParts();
    // Set only after the parts exist, so Initialising() reports true while the package loads and
    // the first game starts.
    initialising_ = true;
    // Ends with "/" so file names can be appended directly.
    programFolder_ = QDir(QCoreApplication::applicationDirPath()).absolutePath().toStdString() + "/";
    try {
        LoadPackage();
        // LoadPackage ends the program when there is neither a package nor an argument; nothing
        // else is set up then.
        if (terminated_ || !project_)
            return;
        application_->SetClientArea(Engine().PaintBox());
        application_->BindProject(project_.get());
        LoadHighScores();
        if (PictureNamed()) {
            // Without a piece count on the command line the default from app::kDefaultPieces is
            // used.
            const TOwnPictureChoice choice{ToQt(arguments_.positional.front()), arguments_.pieces.value_or(app::kDefaultPieces),
                                           arguments_.rotation};
            session_->PlayOwnPicture(choice);
            initialising_ = false;
            return; // a package's start-up action would ask for a picture of its own
        }
        session_->StartNewGame();
    } catch (const package::EOwnPictureError& error) {
        initialising_ = false;
        QMessageBox::critical(this, windowTitle(), ToQt(error.what()));
        EndProgram(1);
        return;
    } catch (const std::exception& error) {
        // The window stays, without a game.
        initialising_ = false;
        QMessageBox::critical(this, windowTitle(), ToQt(error.what()));
        return;
    }
    // The start-up action runs only after a normal start. The own-picture path and both error
    // paths return before it.
    initialising_ = false;
    RunStartupAction();
}

void TfrmMain::CreateParts()
{
    splashPlayer_ = std::make_unique<TPzBGVFormPlayer>();
    aboutPlayer_ = std::make_unique<TPzBGVFormPlayer>();
    curtain_ = new TfmCurtain(this);

    // The application is told this window is both its owner and its host.
    application_ = std::make_unique<app::TPzJigsawApplication>();
    application_->SetOwnerWindow(this);
    application_->SetHost(this);

    toolbar_ = new QToolBar(QStringLiteral("Game"), this);
    toolbar_->setObjectName(QStringLiteral("GameToolbar"));
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addToolBar(Qt::TopToolBarArea, toolbar_);
    popupMenu_ = new QMenu(this);

    // Seeds the shared random source once per window.
    services::StandardFunc().RandomSource().Randomize();
    highScores_ = std::make_unique<package::THighScore>();

    // The banner panel above the play area.
    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    playArea_ = new TPlayAreaHost(client);
    // The styles' commands call dispatcher_ without a null check, and dispatcher_ is made further
    // down, so no style command may run before CreateParts returns.
    styles_ = std::make_unique<TWindowStyles>(TWindowParts{
        *this, project_, *application_, Engine(), *playArea_, *toolbar_, *curtain_,
        [this](QObject* sender, int32_t command, const package::TScriptParameter& parameters) {
            dispatcher_->Run(sender, command, parameters);
        }});
    column->addWidget(&styles_->Banners().Panel());
    // The stretch factor of 1 gives the play area all the height the banner panel does not use.
    column->addWidget(playArea_, 1);
    setCentralWidget(client);
    for (int i = 0; i < kStatusPanels; ++i) {
        statusPanels_[i] = new QLabel(this);
        statusPanels_[i]->setMinimumWidth(kPanelWidths[i]);
        statusBar()->addWidget(statusPanels_[i]);
    }
    // The drawing surface lives inside the play area and then fills it.
    Engine().CreateSurface(playArea_);
    Engine().SetAlign(platform::TAlign::Client);

    // The session and the dispatcher share one context. The window appears in it several times,
    // once for each interface it serves.
    const TShellContext context{*this, project_, *application_, *highScores_, Engine(), arguments_, programFolder_, *this, *this};
    session_ = std::make_unique<TGameSession>(context);
    // Made after the session, because it is given the session.
    dispatcher_ = std::make_unique<TCommandDispatcher>(context, *session_, *styles_);
    application_->OnProgress = [this](app::TPzCustomGamesApplication*, app::TProgressKind kind,
                                      const std::string& text, int percent) {
        session_->ProgressHandler(kind, text, percent);
    };
    application_->OnFinished = [this](app::TPzCustomJigsawApplication*) { session_->PuzzleFinished(); };
    application_->OnTimeOut = [this](app::TPzCustomJigsawApplication*) { session_->GameLost(); };
    application_->OnClock = [this](app::TPzCustomJigsawApplication*) { session_->ClockHandler(); };
    // The board's point is passed to QMenu::popup as it is, and popup reads it in global screen
    // coordinates.
    application_->OnBoardPopupMenu = [](gui::TPzCustomJigsawBoard*, QObject* menu, graphics::TPoint point) {
        if (auto* popup = qobject_cast<QMenu*>(menu))
            popup->popup(QPoint(point.X, point.Y));
    };
    // Only a Yes answer counts as confirmed.
    application_->OnBoardConfirm = [this](const std::string& question) {
        return QMessageBox::question(this, windowTitle(), ToQt(question)) == QMessageBox::Yes;
    };
    application_->OnFatalError = [this](const std::string& message) {
        QMessageBox::critical(this, windowTitle(), ToQt(message));
    };
}

TfrmMain::~TfrmMain()
{
    // The session still exists here, so the game can be kept before anything is torn down.
    session_->KeepGame(); // while its board exists
    // The exit action runs while the session, the styles and the dispatcher still exist to carry
    // out its commands.
    if (project_)
        project_->ExitAction.Run();
    SaveHighScores();
    styles_->SavePlacement();
    // The application is reset and loses its client area before the session goes and before the
    // engine surface is destroyed.
    application_->Reset();
    application_->SetClientArea(nullptr);
    htmlWindow_.reset();
    dispatcher_.reset();
    session_.reset();
    // The surface is destroyed after the session and before the application.
    Engine().DestroySurface();
    application_.reset();
    // The players hold the project's animations, which go with the project.
    splashPlayer_.reset();
    aboutPlayer_.reset();
    package::SetScriptCommandHook(nullptr);
}

QWidget* TfrmMain::BoardWidget()
{
    return BoardWidgetOf(Engine());
}

gui::TPzGR32GraphicEngine& TfrmMain::Engine()
{
    // The current engine is assumed to be a TPzGR32GraphicEngine; the cast does not check it.
    return static_cast<gui::TPzGR32GraphicEngine&>(*gui::CurrentGraphicEngine());
}

void TfrmMain::Terminate()
{
    EndProgram(0);
}

void TfrmMain::EndProgram(int exitCode)
{
    // The flags are set in every case, so a later close does not ask the quit question.
    terminated_ = true;
    exitCode_ = exitCode;
    closeWithoutConfirmation_ = true;
    // Before the event loop runs (during start-up) the program ends when the window is made;
    // telling a loop that has not started to quit would end every later loop at once.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(exitCode);
}

void TfrmMain::LoadPackage()
{
    // The package inside this executable wins over any command-line argument.
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    auto project = std::make_unique<package::TJigsawProject2>();
    if (package::LoadPackagedProject(self, *project)) {
        packageInExecutable_ = true;
        project_ = std::move(project);
        OpenProject(self, true);
        return;
    }
    // With no package and no argument there is nothing to play, so the program ends with code 0.
    if (arguments_.positional.empty()) {
        Terminate();
        return;
    }
    if (PictureNamed()) {
        project_ = OwnPictureFrame();
        OpenProject(projectFile_, false);
        return;
    }
    const std::string& file = arguments_.positional.front();
    project->LoadFromFile(file);
    project_ = std::move(project);
    projectFile_ = file;
    OpenProject(file, false);
    // With "-T" as the second argument, for example "game.prj -T", the project file is deleted
    // once it has been read.
    if (arguments_.positional.size() >= 2 && arguments_.positional[1] == "-T")
        QFile::remove(ToQt(file));
}

bool TfrmMain::PictureNamed() const
{
    // A piece count or a rotation option makes the first argument count as a picture even when its
    // name is not a picture file name.
    return !arguments_.positional.empty() &&
           (arguments_.pieces || arguments_.rotation || package::IsPictureFile(ToQt(arguments_.positional.front())));
}

std::unique_ptr<package::TJigsawProject2> TfrmMain::OwnPictureFrame()
{
    auto project = std::make_unique<package::TJigsawProject2>();
    const QDir folder(ToQt(programFolder_));
    // Installed, the demo game's files lie beside the player; in the build, in its own folder.
    for (const QString& demo : {QStringLiteral("VellacortDemo.prj"), QStringLiteral("demo/VellacortDemo.prj")}) {
        const QString path = folder.filePath(demo);
        if (QFileInfo(path).isFile()) {
            try {
                project->LoadFromFile(path.toStdString());
                projectFile_ = path.toStdString();
                break;
            } catch (const std::exception& error) {
                qWarning("The demo game's look is not used: %s", error.what());
                project = std::make_unique<package::TJigsawProject2>();
            }
        }
    }
    package::MakeOwnPictureFrame(*project, folder.filePath(QStringLiteral("all.pzkt")).toStdString());
    return project;
}

void TfrmMain::OpenProject(const std::string&, bool)
{
    session_->ClearPlayerName();
    application_->Reset();
    // The project's theme bitmaps are loaded only when it carries some and a skin is active.
    if (!project_->SkinThemeBitmaps.empty() && skins::CurrentSkin()) {
        rtl::TMemoryStream theme(project_->SkinThemeBitmaps);
        skins::CurrentSkin()->Bitmaps().LoadFromStream(theme);
    }
    session_->RebuildPuzzlePictures();
}

QString TfrmMain::HtmlFolder() const
{
    QStringList arguments;
    // When a picture is played, projectFile_ is the demo frame's file, if one was found.
    if (!projectFile_.empty() && PictureNamed())
        arguments << ToQt(projectFile_); // the frame's pages, not the picture's folder
    else
        for (const std::string& argument : arguments_.positional)
            arguments << ToQt(argument);
    return html::PageFolder(QCoreApplication::applicationFilePath(), arguments, packageInExecutable_);
}

html::TPageValues TfrmMain::PageValues() const
{
    html::TPageValues values;
    values.highScore = highScores_.get();
    values.level = session_->Level();
    values.timerCount = application_->GameTime();
    values.currentBitmapName = application_->PictureName();
    values.currentName = session_->PlayerName();
    return values;
}

void TfrmMain::ShowHtmlPage(const package::TScriptParameter& parameters)
{
    if (htmlWindow_)
        htmlWindow_->Hide();
    // Any page already shown is hidden first, even when the request is then rejected for not
    // having exactly one parameter or not being text.
    if (parameters.Count() != 1)
        return;
    // Set before the text check, so a rejected page request still marks the page to close after
    // the command.
    closeHtmlAfterCommand_ = true;
    const package::TScriptParam& page = parameters.Items(0);
    if (page.kind != package::TScriptParam::kText)
        return;
    if (!htmlWindow_) {
        QString error;
        html::TPageEngine* engine = html::LoadPageEngine(error);
        // On failure htmlWindow_ stays null, so the next page request tries to load the engine
        // again.
        if (!engine) {
            QMessageBox::critical(this, windowTitle(), error);
            return;
        }
        htmlWindow_ = engine->CreateWindow(this, HtmlFolder());
        htmlWindow_->OnShownChanged = [this](bool shown, bool modal) { session_->PageShown(shown, modal); };
    }
    try {
        // A page that fails to show is reported, and the window is kept for later pages.
        htmlWindow_->ShowPage(page.AsText(), PageValues(), inStartupAction_);
    } catch (const std::exception& error) {
        QMessageBox::critical(this, windowTitle(), ToQt(error.what()));
    }
}

void TfrmMain::HideHtmlPage()
{
    // Pages are not hidden while the start-up action runs.
    if (htmlWindow_ && htmlWindow_->Shown() && !inStartupAction_)
        htmlWindow_->Hide();
}

void TfrmMain::EndHtmlPageAfterCommand()
{
    if (htmlWindow_ && htmlWindow_->Shown() && closeHtmlAfterCommand_)
        htmlWindow_->EndModal();
}

std::string TfrmMain::HighScorePath() const
{
    // An empty path means the project keeps no high scores; loading and saving both skip it.
    if (!project_ || project_->HighScoreFileName.empty())
        return {};
    return package::HighScoreFilePath(services::TPzStandardFunc::DocumentsFolder(), project_->HighScoreFileName);
}

void TfrmMain::LoadHighScores()
{
    const std::string path = HighScorePath();
    // A returned message reports a score file that was set aside; it is shown as a warning and
    // play goes on.
    if (const auto setAside = path.empty() ? std::nullopt : package::LoadHighScoreFile(*highScores_, path))
        QMessageBox::warning(this, windowTitle(), ToQt(*setAside));
}

void TfrmMain::SaveHighScores()
{
    // Nothing is written when scores are switched off for the project or nothing changed since
    // loading.
    if (!project_ || (project_->OptionFlags & package::TPzCustomJigsawProject::kHighScoresOff) || !highScores_->Changed())
        return;
    const std::string path = HighScorePath();
    if (path.empty())
        return;
    try {
        // The folder is created first, because the score file may be the first file in it.
        QDir().mkpath(QFileInfo(ToQt(path)).absolutePath());
        highScores_->SaveToFile(path);
    } catch (const std::exception& error) {
        qWarning("High scores not saved: %s", error.what());
    }
}

void TfrmMain::RunStartupAction()
{
    if (!project_ || project_->StartupAction.ScriptCount() == 0)
        return;
    // The window stays hidden while the start-up action runs.
    hide();
    inStartupAction_ = true;
    project_->StartupAction.Run();
    // An exit asked for from inside the start-up action ends the program once the action returns.
    if (exitRequested_)
        Terminate();
    inStartupAction_ = false;
}

void TfrmMain::SetStatusText(int panel, const QString& text)
{
    // Panel numbers outside 0 to 3 are ignored.
    if (panel >= 0 && panel < kStatusPanels)
        statusPanels_[static_cast<size_t>(panel)]->setText(text);
}

void TfrmMain::ShowClockText(const QString& text)
{
    SetStatusText(kClockPanel, text);
    // The clock text goes both to its status panel and to the window style.
    styles_->ShowClock(text);
}

TfmCurtain& TfrmMain::Curtain()
{
    return *curtain_;
}

TBannerPlaces& TfrmMain::Banners()
{
    return styles_->Banners();
}

void TfrmMain::ClearStatusAndPlayArea()
{
    Engine().Clear(graphics::clBtnFace);
    Engine().Invalidate();
    SetStatusText(0, {});
    SetStatusText(1, {});
}

void TfrmMain::RebuildMenus()
{
    if (!project_)
        return;
    // The popup menu is rebuilt every time. The toolbar is rebuilt only when the project has
    // menus, and otherwise keeps its items.
    DropItems(*popupMenu_);
    BuildMenuItems(*popupMenu_, package::TMenuExRec::kPopupMenu, project_->Menus);
    // An empty popup is not handed to the engine, so the board then has no context menu.
    Engine().SetPopupMenu(popupMenu_->actions().isEmpty() ? nullptr : popupMenu_);
    if (!project_->Menus.empty()) {
        DropItems(*toolbar_);
        BuildMenuItems(*toolbar_, package::TMenuExRec::kToolbar, project_->Menus);
    }
    AssignShortcuts(*this, *toolbar_, *popupMenu_);
    // The sound items show from the start that the sound is on.
    for (QAction* action : toolbar_->actions() + popupMenu_->actions())
        if (action->property(kCommandProperty).toInt() == package::Id(package::TCommandId::Sound)) {
            action->setCheckable(true);
            action->setChecked(application_->SoundOn());
        }
}

void TfrmMain::ApplyWindowStyle()
{
    styles_->ApplyTheme();
    styles_->ApplyWindowStyle();
}

std::string TfrmMain::QuitQuestion() const
{
    std::string question = "Quit " + windowTitle().toStdString() + " ?";
    // The "quit=" prefix is matched without regard to case, and the last matching line wins. For
    // example, "QUIT=Leave the game?" gives "Leave the game?". At most 255 characters after the
    // prefix are kept.
    for (int i = 0; i < project_->Language.Count(); ++i) {
        const std::string& line = project_->Language[i];
        std::string head = line.substr(0, 5);
        for (char& c : head)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (head == "quit=")
            question = line.substr(5, 255);
    }
    return question;
}

namespace {

// The one local picture file a drag carries; empty for anything else.
QString DroppedPicture(const QMimeData* data)
{
    // Accepts exactly one URL, and only one that is a local file.
    if (!data || data->urls().size() != 1 || !data->urls().front().isLocalFile())
        return {};
    const QString file = data->urls().front().toLocalFile();
    return package::IsPictureFile(file) ? file : QString();
}

} // namespace

void TfrmMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (project_ && !DroppedPicture(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event)
{
    const QString file = DroppedPicture(event->mimeData());
    if (!project_ || file.isEmpty())
        return;
    event->acceptProposedAction();
    // Once the drag has ended: the dialog runs a loop of its own.
    QTimer::singleShot(0, this, [this, file] { session_->ChooseOwnPicture(file); });
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // With no project, or no game running, the window closes without a question.
    if (!project_ || application_->RunState() != app::rsRunning) {
        event->accept();
        return;
    }
    // The game stays paused until this handler returns.
    TGameSession::TPauseScope paused(*session_);
    closeHtmlAfterCommand_ = true;
    // closeWithoutConfirmation_ gives an empty question, and an empty question closes at once.
    const std::string question = closeWithoutConfirmation_ ? std::string() : QuitQuestion();
    if (question.empty()) {
        event->accept();
    } else {
        // The close is refused for now. The callback stops and resets the game, sets
        // closeWithoutConfirmation_ and calls close() again, and the second pass accepts without
        // asking.
        event->ignore();
        application_->ShowMessageBox("Confirm", question, [this](int) {
            session_->Apply(TGameEvent::Stop);
            application_->Stop();
            application_->Reset();
            closeWithoutConfirmation_ = true;
            close();
        });
    }
}

void TfrmMain::ExitWithConfirmation()
{
    closeWithoutConfirmation_ = false;
    // exitRequested_ lets RunStartupAction end the program when this is called from the start-up
    // action.
    exitRequested_ = true;
    close();
}

void TfrmMain::ExitWithoutConfirmation()
{
    closeWithoutConfirmation_ = true;
    exitRequested_ = true;
    close();
}

void TfrmMain::CloseWithoutConfirmation()
{
    // Unlike the exit variants, this leaves exitRequested_ alone, so the start-up action is not
    // cut short.
    closeWithoutConfirmation_ = true;
    close();
}

void TfrmMain::ShowHelp()
{
    // A help file beside the program is opened by whatever the desktop uses for that file type.
    const QString help = QDir(ToQt(programFolder_)).filePath(QStringLiteral("jigsawhelp.hlp"));
    if (QFileInfo(help).isFile()) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(help));
        return;
    }
    // A game without a help file has its how-to page for help, when it carries one.
    const QString page = QStringLiteral("instructions.html");
    if (QFileInfo(QDir(HtmlFolder()).filePath(page)).isFile()) {
        package::TScriptItem item;
        package::AddText(item, page.toStdString());
        ShowHtmlPage(item.Parameter());
    }
}

void TfrmMain::ShowAbout()
{
    // The project's own about animation takes precedence. Otherwise the plain about dialog is
    // shown without its picture.
    if (project_ && !project_->About2.Document.Empty()) {
        aboutPlayer_->SetDocument(&project_->About2.Document);
        aboutPlayer_->PlayModal();
        return;
    }
    TfrmAbout about(this);
    about.SetPictureShown(false);
    about.exec();
}

void TfrmMain::CloseMainWindow()
{
    // After the input event that asked for it: closing may free what handles that event.
    QTimer::singleShot(0, this, [this] { close(); });
}

void TfrmMain::SetPlayAreaCursor(Qt::CursorShape shape)
{
    // BoardWidget is null before the surface exists; then the call does nothing.
    if (QWidget* board = BoardWidget())
        board->setCursor(shape);
}

void TfrmMain::FocusPlayArea()
{
    if (QWidget* board = BoardWidget())
        board->setFocus();
}

bool TfrmMain::SaveScreenshot(const QString& path)
{
    // From the screen where there is one, so a skin's shape and the windows over this one show.
    if (QGuiApplication::platformName() != QLatin1String("offscreen") && screen())
        return screen()->grabWindow(0, x(), y(), width(), height()).save(path, "PNG");
    return grab().save(path, "PNG");
}

} // namespace shell
