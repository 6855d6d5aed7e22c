#include "shell/MainWindow.h"

#include "app/PzCustomJigsawApplication.h"
#include "graphics/IcoCodec.h"
#include "gui/PzGR32GraphicEngine.h"
#include "html/PageEngine.h"
#include "html/PageRequest.h"
#include "package/HighScore.h"
#include "package/JigsawProject2.h"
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

constexpr int kPanelWidths[TfrmMain::kStatusPanels] = {50, 50, 100, 50};

QString ToQt(const std::string& text)
{
    return QString::fromStdString(text);
}

// Takes the items off a menu or toolbar. They go once control is back in the event loop: the
// command that rebuilds the menus may have come from one of them.
void DropItems(QWidget& widget)
{
    for (QAction* action : widget.actions()) {
        widget.removeAction(action);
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
        if (dispatcher_)
            dispatcher_->Execute(sender, command, parameters);
    });
    setWindowTitle(QStringLiteral("Vellacort Jigsaw"));
    resize(608, 430);
    CreateParts();
    initialising_ = true;
    programFolder_ = QDir(QCoreApplication::applicationDirPath()).absolutePath().toStdString() + "/";
    try {
        LoadPackage();
        if (terminated_ || !project_)
            return;
        application_->SetClientArea(Engine().PaintBox());
        application_->BindProject(project_.get());
        LoadHighScores();
        session_->StartNewGame();
    } catch (const std::exception& error) {
        // The window stays, without a game.
        initialising_ = false;
        QMessageBox::critical(this, windowTitle(), ToQt(error.what()));
        return;
    }
    initialising_ = false;
    RunStartupAction();
}

void TfrmMain::CreateParts()
{
    splashPlayer_ = std::make_unique<TPzBGVFormPlayer>();
    aboutPlayer_ = std::make_unique<TPzBGVFormPlayer>();
    curtain_ = new TfmCurtain(this);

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

    services::StandardFunc().RandomSource().Randomize();
    highScores_ = std::make_unique<package::THighScore>();

    // The banner panel above the play area.
    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    playArea_ = new TPlayAreaHost(client);
    styles_ = std::make_unique<TWindowStyles>(*this);
    column->addWidget(&styles_->Banners().Panel());
    column->addWidget(playArea_, 1);
    setCentralWidget(client);
    for (int i = 0; i < kStatusPanels; ++i) {
        statusPanels_[i] = new QLabel(this);
        statusPanels_[i]->setMinimumWidth(kPanelWidths[i]);
        statusBar()->addWidget(statusPanels_[i]);
    }
    Engine().CreateSurface(playArea_);
    Engine().SetAlign(platform::TAlign::Client);

    session_ = std::make_unique<TGameSession>(*this);
    dispatcher_ = std::make_unique<TCommandDispatcher>(*this);
    application_->OnProgress = [this](app::TPzCustomGamesApplication*, app::TProgressKind kind,
                                      const std::string& text, int percent) {
        session_->ProgressHandler(kind, text, percent);
    };
    application_->OnFinished = [this](app::TPzCustomJigsawApplication*) { session_->PuzzleFinished(); };
    application_->OnTimeOut = [this](app::TPzCustomJigsawApplication*) { session_->GameLost(); };
    application_->OnClock = [this](app::TPzCustomJigsawApplication*) { session_->ClockHandler(); };
    application_->OnBoardPopupMenu = [](gui::TPzCustomJigsawBoard*, QObject* menu, graphics::TPoint point) {
        if (auto* popup = qobject_cast<QMenu*>(menu))
            popup->popup(QPoint(point.X, point.Y));
    };
    application_->OnBoardConfirm = [this](const std::string& question) {
        return QMessageBox::question(this, windowTitle(), ToQt(question)) == QMessageBox::Yes;
    };
    application_->OnFatalError = [this](const std::string& message) {
        QMessageBox::critical(this, windowTitle(), ToQt(message));
    };
}

TfrmMain::~TfrmMain()
{
    session_->KeepGame(); // while its board exists
    if (project_)
        RunAction(project_->ExitAction);
    SaveHighScores();
    styles_->SavePlacement();
    application_->Reset();
    application_->SetClientArea(nullptr);
    htmlWindow_.reset();
    dispatcher_.reset();
    session_.reset();
    Engine().DestroySurface();
    application_.reset();
    // The players hold the project's animations, which go with the project.
    splashPlayer_.reset();
    aboutPlayer_.reset();
    package::SetScriptCommandHook(nullptr);
}

QWidget* TfrmMain::BoardWidget()
{
    platform::TPzSurface* surface = Engine().PaintBox();
    return surface ? qobject_cast<QWidget*>(surface->Control()) : nullptr;
}

gui::TPzGR32GraphicEngine& TfrmMain::Engine()
{
    return static_cast<gui::TPzGR32GraphicEngine&>(*gui::CurrentGraphicEngine());
}

void TfrmMain::Terminate()
{
    terminated_ = true;
    closeWithoutConfirmation_ = true;
    // Before the event loop runs (during start-up) the program ends when the window is made;
    // telling a loop that has not started to quit would end every later loop at once.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

void TfrmMain::LoadPackage()
{
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    auto project = std::make_unique<package::TJigsawProject2>();
    if (package::LoadPackagedProject(self, *project)) {
        packageInExecutable_ = true;
        project_ = std::move(project);
        OpenProject(self, true);
        return;
    }
    if (arguments_.positional.empty()) {
        Terminate();
        return;
    }
    const std::string& file = arguments_.positional.front();
    project->LoadFromFile(file);
    project_ = std::move(project);
    OpenProject(file, false);
    if (arguments_.positional.size() >= 2 && arguments_.positional[1] == "-T")
        QFile::remove(ToQt(file));
}

void TfrmMain::OpenProject(const std::string&, bool)
{
    session_->ClearPlayerName();
    application_->Reset();
    if (!project_->SkinThemeBitmaps.empty() && skins::CurrentSkin()) {
        rtl::TMemoryStream theme(project_->SkinThemeBitmaps);
        skins::CurrentSkin()->Bitmaps().LoadFromStream(theme);
    }
    session_->RebuildPuzzlePictures();
}

QString TfrmMain::HtmlFolder() const
{
    QStringList arguments;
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
    if (parameters.Count() != 1)
        return;
    closeHtmlAfterCommand_ = true;
    const package::TScriptParam& page = parameters.Items(0);
    if (page.kind != package::TScriptParam::kText)
        return;
    if (!htmlWindow_) {
        QString error;
        html::TPageEngine* engine = html::LoadPageEngine(error);
        if (!engine) {
            QMessageBox::critical(this, windowTitle(), error);
            return;
        }
        htmlWindow_ = engine->CreateWindow(this, HtmlFolder());
        htmlWindow_->OnShownChanged = [this](bool shown, bool modal) { session_->PageShown(shown, modal); };
    }
    try {
        htmlWindow_->ShowPage(page.AsText(), PageValues(), inStartupAction_);
    } catch (const std::exception& error) {
        QMessageBox::critical(this, windowTitle(), ToQt(error.what()));
    }
}

void TfrmMain::HideHtmlPage()
{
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
    if (!project_ || project_->HighScoreFileName.empty())
        return {};
    return package::HighScoreFilePath(services::TPzStandardFunc::DocumentsFolder(), project_->HighScoreFileName);
}

void TfrmMain::LoadHighScores()
{
    const std::string path = HighScorePath();
    if (const auto setAside = path.empty() ? std::nullopt : package::LoadHighScoreFile(*highScores_, path))
        QMessageBox::warning(this, windowTitle(), ToQt(*setAside));
}

void TfrmMain::SaveHighScores()
{
    if (!project_ || (project_->OptionFlags & package::TPzCustomJigsawProject::kHighScoresOff) || !highScores_->Changed())
        return;
    const std::string path = HighScorePath();
    if (path.empty())
        return;
    try {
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
    hide();
    inStartupAction_ = true;
    RunAction(project_->StartupAction);
    if (exitRequested_)
        Terminate();
    inStartupAction_ = false;
}

void TfrmMain::RunAction(const package::TActionItem& action)
{
    action.Run();
}

void TfrmMain::SetStatusText(int panel, const QString& text)
{
    if (panel >= 0 && panel < kStatusPanels)
        statusPanels_[static_cast<size_t>(panel)]->setText(text);
}

void TfrmMain::LayOutNow()
{
    // Styled sizes (the toolbar theme's padding) count only once the widgets are polished.
    ensurePolished();
    for (QWidget* child : findChildren<QWidget*>())
        child->ensurePolished();
    // Every layout afresh: a hidden window gets no resize events that would redo them.
    layout()->invalidate();
    layout()->activate();
    centralWidget()->layout()->invalidate();
    centralWidget()->layout()->activate();
}

void TfrmMain::ShowClockText(const QString& text)
{
    SetStatusText(kClockPanel, text);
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
    DropItems(*popupMenu_);
    BuildMenuItems(*popupMenu_, package::TMenuExRec::kPopupMenu, project_->Menus);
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

void TfrmMain::closeEvent(QCloseEvent* event)
{
    if (!project_ || application_->RunState() != app::rsRunning) {
        event->accept();
        return;
    }
    TGameSession::TPauseScope paused(*session_);
    closeHtmlAfterCommand_ = true;
    const std::string question = closeWithoutConfirmation_ ? std::string() : QuitQuestion();
    if (question.empty()) {
        event->accept();
    } else {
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
    closeWithoutConfirmation_ = true;
    close();
}

void TfrmMain::ShowHelp()
{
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
