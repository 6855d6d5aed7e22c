#include "shell/GameSession.h"

#include "app/PzCustomJigsawApplication.h"
#include "engine/JigsawFile.h"
#include "gui/PzGR32GraphicEngine.h"
#include "html/PageEngine.h"
#include "html/PageRequest.h"
#include "package/JigsawProject2.h"
#include "package/PackagedProject.h"
#include "rtl/Exceptions.h"
#include "services/ClockText.h"
#include "services/PzFunc.h"
#include "shell/MainWindow.h"
#include "shell/animation/PzBGVFormPlayer.h"
#include "shell/dialogs/FmBestTopTen.h"
#include "shell/dialogs/FrmChooseBitmap.h"
#include "shell/dialogs/FrmProgressInfo.h"
#include "shell/dialogs/ModalResult.h"

#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>

namespace shell {

namespace {

QString ToQt(const std::string& text)
{
    return QString::fromStdString(text);
}

// The window icon of a project's icon file, when it decodes.
QIcon IconOf(const package::TBytes& ico)
{
    QPixmap pixmap;
    if (ico.empty() || !pixmap.loadFromData(ico.data(), static_cast<uint>(ico.size()), "ICO"))
        return {};
    return QIcon(pixmap);
}

} // namespace

TGameSession::TGameSession(TfrmMain& window) : window_(window)
{
    winTimer_.setSingleShot(true);
    winTimer_.setInterval(100);
    connect(&winTimer_, &QTimer::timeout, this, &TGameSession::GameWon);
    AskHighScoreName = [this]() -> std::optional<std::string> {
        const package::TCustomHighscoreEntryDlg& page = window_.Project()->HighscoreEntryPage;
        if (page.enabled) {
            QString error;
            try {
                if (html::TPageEngine* engine = html::LoadPageEngine(error)) {
                    const QString file = html::ResolvePage(window_.HtmlFolder(), ToQt(page.pageFile));
                    return engine->EnterHighScoreName(file, QSize(page.width, page.height), window_.PageValues());
                }
            } catch (const html::ERefusedPage& refused) {
                error = ToQt(refused.what());
            }
            qWarning("%s", qPrintable(error)); // the name is asked in the dialog instead
        }
        TfmBestTopTen entry(&window_);
        entry.SetName(ToQt(playerName_));
        entry.exec();
        return entry.Name().toStdString();
    };
}

TGameSession::~TGameSession() = default;

void TGameSession::RebuildPuzzlePictures()
{
    puzzlePictures_.clear();
    const package::TJigsawProject2* project = window_.Project();
    if (!project)
        return;
    for (int i = 0; i < static_cast<int>(project->Pictures.size()); ++i)
        if (package::IsPuzzlePictureID(project->Pictures[static_cast<size_t>(i)].id))
            puzzlePictures_.push_back(i);
}

int TGameSession::ChoosePicture()
{
    const package::TJigsawProject2& project = *window_.Project();
    int chosen = -1; // a picture-list index
    switch (project.PictureOrder) {
    case 0:
        if (puzzlePictures_.size() == 1) {
            chosen = puzzlePictures_.front();
        } else if (!puzzlePictures_.empty()) {
            TfrmChooseBitmap chooser(project, &window_);
            const bool played = chooser.exec() == mrOk;
            if (played || window_.Initialising())
                chosen = chooser.BitmapIndex();
        }
        break;
    case 1:
        if (sequencePosition_ >= static_cast<int>(puzzlePictures_.size()))
            sequencePosition_ = 0;
        if (!puzzlePictures_.empty())
            chosen = puzzlePictures_[static_cast<size_t>(sequencePosition_)];
        break;
    case 2:
        if (!puzzlePictures_.empty())
            chosen = puzzlePictures_[static_cast<size_t>(services::StandardFunc().Random(static_cast<int>(puzzlePictures_.size())))];
        break;
    default: break;
    }
    if (chosen < 0 || chosen >= static_cast<int>(project.Pictures.size()))
        return -1;
    // The first entry with the chosen picture's ID.
    const uint32_t id = project.Pictures[static_cast<size_t>(chosen)].id;
    for (int i = 0; i < static_cast<int>(project.Pictures.size()); ++i)
        if (project.Pictures[static_cast<size_t>(i)].id == id)
            return i;
    return -1;
}

void TGameSession::StartNewGame()
{
    if (!window_.Project())
        return;
    // A project without puzzle pictures (or a file that held no project) can start no game;
    // it ends here instead of leaving an empty window.
    if (puzzlePictures_.empty()) {
        QMessageBox::critical(&window_, window_.windowTitle(), QStringLiteral("Project doesn't contain any bitmap."));
        window_.Terminate();
        return;
    }
    const int index = ChoosePicture();
    if (index == -1)
        return;
    currentPictureIndex_ = index;
    playerName_.clear();
    window_.Application().Reset();
    PlayPicture();
}

void TGameSession::PlayPicture()
{
    window_.hide();
    if (currentPictureIndex_ != -1 && !StartGame(nullptr, currentPictureIndex_))
        return;
    window_.HideHtmlPage();
    window_.show();
    window_.Application().Run();
}

uint8_t TGameSession::DifficultyClass() const
{
    const package::TJigsawProject2& project = *window_.Project();
    if (project.PieceCountRecords.empty()) {
        const int m = project.PieceCountMin, M = project.PieceCountMax;
        if (m >= 0 && M < 25)
            return 0;
        if (m >= 25 && M <= 50)
            return 1;
        if (m >= 50 && M <= 100)
            return 2;
        if (m > 100 && M <= 150)
            return 3;
        if (m > 150 && M <= 200)
            return 4;
        return 5;
    }
    const package::TPieceCountRecord* record = nullptr;
    for (const package::TPieceCountRecord& r : project.PieceCountRecords)
        if (r.pictureId == pictureId_) {
            record = &r;
            break;
        }
    if (!record)
        return 0;
    const int m = record->minimum, M = record->maximum;
    if (m == 0 && M == 24)
        return 0;
    if (m == 25 && M == 50)
        return 1;
    if (m == 51 && M == 100)
        return 2;
    if (m > 100 && M <= 150)
        return 3;
    if (m > 150 && M <= 200)
        return 4;
    if (m > 200)
        return 5;
    return 0;
}

bool TGameSession::StartGame(engine::TJigsawFile* savedGame, int pictureIndex)
{
    package::TJigsawProject2& project = *window_.Project();
    app::TPzJigsawApplication& application = window_.Application();
    try {
        window_.RebuildMenus();
        const QString title = ToQt(project.Title.text);
        QCoreApplication::setApplicationName(title);
        window_.setWindowTitle(title);
        if (const QIcon icon = IconOf(project.Icon); !icon.isNull())
            window_.setWindowIcon(icon);
        if (project.Pictures.empty()) {
            QMessageBox::critical(&window_, title, QStringLiteral("Project doesn't contain any bitmap."));
            window_.Terminate();
            return false;
        }
        window_.ApplyWindowStyle();

        const size_t entry = project.Pictures.size() == 1 ? 0 : static_cast<size_t>(pictureIndex);
        const package::TBMPData& picture = project.Pictures.at(entry);
        application.Picture() = package::DecodeProjectPicture(picture);
        application.SetPictureName(picture.name);
        pictureId_ = picture.id;

        if (savedGame) {
            application.PassSavedGame(savedGame);
            application.SetCheatCount(savedGame->Cheats);
        } else if (project.StoredGame.columns != 0 || project.StoredGame.rows != 0) {
            // The stored game is offered, but a new game starts either way.
            QMessageBox::information(&window_, title, QStringLiteral("Project contains saved game data. Play saved game?"),
                                     QMessageBox::Yes | QMessageBox::No);
        } else {
            application.SetDifficultyClass(DifficultyClass());
        }
        application.Prepare();
    } catch (const rtl::EReadError&) {
        window_.Engine().Clear(graphics::clAppWorkSpace);
        QMessageBox::critical(&window_, window_.windowTitle(), QStringLiteral("Project doesn't contain valid data."));
        window_.Terminate();
        return false;
    }
    return true;
}

void TGameSession::PlayPictureNumber(int n)
{
    sequencePosition_ = n;
    playerName_.clear();
    window_.Application().Reset();
    const int index = n >= 0 && n < static_cast<int>(puzzlePictures_.size()) ? puzzlePictures_[static_cast<size_t>(n)] : -1;
    if (index < 0 || index >= static_cast<int>(window_.Project()->Pictures.size())) {
        QMessageBox::critical(&window_, window_.windowTitle(), QStringLiteral("Invalid picture index."));
        return;
    }
    window_.hide();
    currentPictureIndex_ = index;
    if (!StartGame(nullptr, index))
        return;
    window_.HideHtmlPage();
    window_.SetCloseHtmlAfterCommand(true);
    window_.show();
    window_.Application().Run();
}

void TGameSession::ProgressHandler(int kind, const std::string& text, int percent)
{
    const package::TJigsawProject2& project = *window_.Project();
    switch (kind) {
    case app::pkStart:
        if (project.Splash2.Document.Empty()) {
            progress_ = new TfrmProgressInfo(&window_);
            progress_->SetText(ToQt(text));
            progress_->SetPercent(0);
            progress_->show();
        } else {
            window_.SplashPlayer().SetDocument(&window_.Project()->Splash2.Document);
            window_.SplashPlayer().Play();
        }
        break;
    case app::pkStep:
        if (progress_) {
            progress_->SetText(ToQt(text));
            progress_->SetPercent(percent);
        }
        break;
    case app::pkEnd:
        if (progress_) {
            progress_->close();
            delete progress_;
            progress_ = nullptr;
        } else {
            window_.SplashPlayer().Stop();
        }
        break;
    default: break;
    }
}

void TGameSession::ClockHandler()
{
    app::TPzJigsawApplication& application = window_.Application();
    if (application.RunState() != app::rsRunning)
        return;
    window_.ShowClockText(ToQt(services::ClockText(application.GameTime())));
}

} // namespace shell
