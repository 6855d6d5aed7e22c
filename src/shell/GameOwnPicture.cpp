// The player's own picture: loaded once, then played like any of the game's pictures, but cut
// by a piece count.
#include "shell/GameKeeper.h"
#include "shell/GameSession.h"
#include "shell/MainWindow.h"

#include "app/PzCustomJigsawApplication.h"
#include "package/OwnPicture.h"

#include <QFileInfo>

namespace shell {

std::string OwnPictureKey(const TOwnPictureChoice& choice)
{
    return "own\n" + QFileInfo(choice.file).absoluteFilePath().toStdString() + '\n' + std::to_string(choice.pieces) +
           (choice.rotation ? "\nturning" : "\nfixed");
}

void TGameSession::PlayOwnPicture(const TOwnPictureChoice& choice)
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
    ownPicture_ = std::move(own);
    StartOwnPicture();
}

void TGameSession::StartOwnPicture()
{
    playerName_.clear();
    Apply(TGameEvent::Choose);
    window_.Application().Reset();
    window_.hide();
    currentPictureIndex_ = kOwnPicture;
    if (!StartGame(nullptr, kOwnPicture))
        return;
    window_.HideHtmlPage();
    window_.show();
    BeginPlay();
}

} // namespace shell
