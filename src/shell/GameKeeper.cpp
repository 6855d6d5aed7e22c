/*
 * Keeps the game in progress on disk under a key. Begin sets the key and clears the touched flag.
 * Each Changed sets the flag and restarts a single-shot 2000 ms timer, so a burst of moves leads
 * to one write 2 s after the last. KeepNow, fired by the timer or at quit, asks the snapshot
 * callback for the game and stores it. Offer returns a kept game only when the player says yes,
 * and Forget drops the kept game.
 */
#include "shell/GameKeeper.h"

#include "app/PzCustomJigsawApplication.h"
#include "engine/JigsawFile.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>

namespace shell {

engine::TJigsawFile GameOnBoard(const app::TPzCustomJigsawApplication& application, uint32_t pictureId)
{
    const gui::TPzJigsawBoard& board = *application.Board();
    engine::TJigsawFile game;
    game.Columns = board.Columns();
    game.Rows = board.Rows();
    // Saved games always carry a scale of 3.
    game.Scale = 3.0f;
    game.GameTime = application.GameTime();
    game.PictureID = static_cast<int32_t>(pictureId);
    game.ProgramPath = QCoreApplication::applicationFilePath().toStdString();
    game.SetPieces(&board.Pieces());
    game.Difficulty = application.DifficultyClass();
    game.Cheats = static_cast<uint16_t>(application.CheatCount());
    return game;
}

TGameKeeper::TGameKeeper(QWidget& window, TSnapshot snapshot, QString folder)
    : window_(window), games_(std::move(folder)), snapshot_(std::move(snapshot))
{
    timer_.setSingleShot(true);
    timer_.setInterval(kDelayMs);
    connect(&timer_, &QTimer::timeout, this, &TGameKeeper::KeepNow);
    // The event loop may end without the window closing (an ended test run, a session logout).
    connect(qApp, &QCoreApplication::aboutToQuit, this, &TGameKeeper::KeepNow);
}

TGameKeeper::~TGameKeeper() = default;

std::unique_ptr<engine::TJigsawFile> TGameKeeper::Offer(const std::string& key)
{
    // The game just left for the same picture is not offered back: the player asked for anew.
    if (key == key_ || !games_.Has(key))
        return nullptr;
    std::string damaged;
    std::unique_ptr<engine::TJigsawFile> game = games_.Load(key, damaged);
    if (!game) {
        if (!damaged.empty())
            QMessageBox::warning(&window_, window_.windowTitle(), QString::fromStdString(damaged));
        return nullptr;
    }
    const auto answer = QMessageBox::question(&window_, window_.windowTitle(), QStringLiteral("Continue the last game?"),
                                              QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        return game;
    // Answering No removes the kept game, so it is not offered again.
    games_.Drop(key);
    return nullptr;
}

void TGameKeeper::Begin(std::string key, QString pictureFile)
{
    // A timer left over from the previous key is stopped; only a change to the new game starts it
    // again.
    timer_.stop();
    key_ = std::move(key);
    pictureFile_ = std::move(pictureFile);
    touched_ = false;
}

void TGameKeeper::Changed()
{
    // Changes before any Begin, or after Forget, are not kept.
    if (key_.empty())
        return;
    touched_ = true;
    timer_.start();
}

void TGameKeeper::Follow()
{
    // Follow only renews games already touched; it never sets the flag itself.
    if (touched_)
        Changed();
}

void TGameKeeper::KeepNow()
{
    timer_.stop();
    // Also reached at quit, where an untouched or keyless game writes nothing.
    if (key_.empty() || !touched_)
        return;
    const std::unique_ptr<engine::TJigsawFile> game = snapshot_();
    if (!game)
        return;
    try {
        games_.Keep(key_, *game, pictureFile_);
    } catch (const std::exception& error) {
        // The game goes on; the next change tries again.
        qWarning("The game could not be kept: %s", error.what());
    }
}

void TGameKeeper::Forget()
{
    timer_.stop();
    if (key_.empty())
        return;
    games_.Drop(key_);
    // Clearing the key stops later Changed and KeepNow calls from writing the ended game back.
    key_.clear();
}

} // namespace shell
