#pragma once

#include "package/KeptGames.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace app {
class TPzCustomJigsawApplication;
}
namespace engine {
class TJigsawFile;
}

namespace shell {

// The game on the board as a saved game: pieces and groups, clock, difficulty and help used.
engine::TJigsawFile GameOnBoard(const app::TPzCustomJigsawApplication& application, uint32_t pictureId);

// Keeps the game being played among the user's kept games so that a quit or a crash never
// loses it: shortly after each change of the board, and when the program ends. Starting the
// same game again offers to continue it.
class TGameKeeper : public QObject {
public:
    // The game worth keeping now, or null when none is being played.
    using TSnapshot = std::function<std::unique_ptr<engine::TJigsawFile>()>;

    TGameKeeper(QWidget& window, TSnapshot snapshot, QString folder = package::TKeptGames::DefaultFolder());
    ~TGameKeeper() override;

    // The game kept under key when the player chooses to continue it, else null: "No" drops
    // it, and a damaged one is reported and set aside. The game of this session's last key is
    // never offered: starting its picture again within the session means a new game.
    std::unique_ptr<engine::TJigsawFile> Offer(const std::string& key);
    // The game now played is kept under key from here on; a picture file of the player's own
    // is kept beside it.
    void Begin(std::string key, QString pictureFile = {});
    // The copy of the picture kept with the game of key; empty when there is none.
    QString KeptPicture(const std::string& key) const { return games_.Picture(key); }
    // The board changed: the game is kept once it has rested for a moment.
    void Changed();
    // The board changed without the player (a smaller window brought pieces inside): a game
    // the player has touched is kept again; an untouched one stays untouched and unkept.
    void Follow();
    void KeepNow();
    // The game ended for good (won or lost): nothing is left to continue.
    void Forget();

    static constexpr int kDelayMs = 2000;

private:
    QWidget& window_;
    package::TKeptGames games_;
    TSnapshot snapshot_;
    std::string key_;
    QString pictureFile_;
    // The player moved a piece of this game: a game nobody touched (one started behind a
    // welcome page) is not worth offering.
    bool touched_ = false;
    QTimer timer_;
};

} // namespace shell
