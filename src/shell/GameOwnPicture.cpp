// The player's own picture: loaded once, then played like any of the game's pictures, but cut
// by a piece count.
#include "shell/GameSession.h"

#include "app/PzCustomJigsawApplication.h"
#include "package/OwnPicture.h"
#include "shell/GameKeeper.h"
#include "shell/dialogs/FrmOwnPicture.h"
#include "shell/dialogs/ModalResult.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>

namespace shell {

// Joins "own", the absolute path, the piece count and "turning" or "fixed" with newlines. For
// example, /p/a.jpg at 100 pieces without rotation gives "own\n/p/a.jpg\n100\nfixed". Another
// count or rotation choice therefore makes a different key, so it has a separate kept game.
std::string OwnPictureKey(const TOwnPictureChoice& choice)
{
    return "own\n" + QFileInfo(choice.file).absoluteFilePath().toStdString() + '\n' + std::to_string(choice.pieces) +
           (choice.rotation ? "\nturning" : "\nfixed");
}

// Only an EOwnPictureError from the chosen file falls back to the copy kept under the same key,
// and source records which file was read. With no kept copy, the first error is rethrown. An error
// from the copy itself propagates.
std::unique_ptr<TGameSession::TOwnPicture> TGameSession::ReadOwnPicture(const TOwnPictureChoice& choice) const
{
    auto own = std::make_unique<TOwnPicture>();
    own->choice = choice;
    own->key = OwnPictureKey(choice);
    own->name = package::OwnPictureName(choice.file);
    own->source = choice.file;
    try {
        own->picture = package::LoadOwnPicture(choice.file);
    } catch (const package::EOwnPictureError&) {
        // The game kept a copy of its picture: it goes on when the original is gone.
        own->source = keeper_->KeptPicture(own->key);
        if (own->source.isEmpty())
            throw;
        own->picture = package::LoadOwnPicture(own->source);
    }
    return own;
}

void TGameSession::PlayOwnPicture(const TOwnPictureChoice& choice)
{
    // ownPicture_ changes only if reading succeeds, so a throw leaves the game in progress and the
    // last own picture as they were.
    ownPicture_ = ReadOwnPicture(choice);
    StartPicture(kOwnPicture);
}

void TGameSession::ChooseOwnPicture(const QString& file)
{
    TOwnPictureChoice choice{file};
    // The last own picture's piece count and rotation become the dialog's defaults. The first time
    // round, the choice's defaults apply.
    if (ownPicture_)
        choice = {file, ownPicture_->choice.pieces, ownPicture_->choice.rotation};
    {
        // The game stands still while the file loads and the dialog is open. Every early return
        // closes the pause through the scope's destructor.
        TPauseScope paused(*this);
        std::unique_ptr<TOwnPicture> own;
        try {
            own = ReadOwnPicture(choice);
        } catch (const package::EOwnPictureError& error) {
            // After a refusal, an HTML page that asked for this stays open.
            context_.dialogs.SetCloseHtmlAfterCommand(false);
            QMessageBox::critical(&context_.window, context_.window.windowTitle(), QString::fromStdString(error.what()));
            return;
        }
        TfrmOwnPicture dialog(own->picture, context_.application.CuttingTemplates().SizeClasses, choice.pieces,
                              choice.rotation, &context_.window);
        if (!dialog.CanCut()) {
            QMessageBox::critical(&context_.window, context_.window.windowTitle(),
                                  QStringLiteral("The picture \"%1\" cannot be cut into pieces.").arg(QDir::toNativeSeparators(file)));
            return;
        }
        if (dialog.exec() != mrOk)
            return;
        own->choice.pieces = dialog.Pieces();
        own->choice.rotation = dialog.Rotation();
        // The key is rebuilt because it includes the count and rotation the dialog may have
        // changed.
        own->key = OwnPictureKey(own->choice);
        // The own picture is replaced only after OK. On a cancel, the previous one stays for later
        // games.
        ownPicture_ = std::move(own);
    }
    // StartPicture runs after the pause scope has ended.
    StartPicture(kOwnPicture);
}

void TGameSession::PlayPictureOfYourOwn()
{
    QString file;
    {
        TPauseScope paused(*this);
        file = QFileDialog::getOpenFileName(&context_.window, QStringLiteral("Play a picture of your own"), {},
                                            package::OwnPictureFilter());
    }
    // An empty name means the file dialog was cancelled, and an asking page stays open.
    if (file.isEmpty())
        context_.dialogs.SetCloseHtmlAfterCommand(false);
    else
        ChooseOwnPicture(file);
}

} // namespace shell
