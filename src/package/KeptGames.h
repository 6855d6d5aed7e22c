#pragma once

#include "engine/JigsawFile.h"

#include <QString>

#include <memory>
#include <string>

namespace package {

// The games the player left unfinished, kept as saved games in a folder of the user's data so
// a game is never lost to a quit or a crash. A game is known by a key its starter makes (the
// game package and picture, or the player's own picture); files are named by a hash of the key,
// so no key can name a path. A game of the player's own picture keeps a copy of the picture
// beside it. Only the most recently kept games stay.
class TKeptGames {
public:
    static constexpr int kLimit = 20;

    explicit TKeptGames(QString folder);
    // The user's data folder's "kept-games".
    static QString DefaultFolder();

    bool Has(const std::string& key) const;
    // Writes the game atomically: a crash at any moment leaves the previous or the new file.
    // A picture file given is copied beside it the first time. Drops the oldest games beyond
    // the limit. Raises the file layer's errors.
    void Keep(const std::string& key, engine::TJigsawFile& game, const QString& pictureFile = {});
    // The kept game, or null when there is none. A file that does not read is set aside under
    // a ".damaged" name (never deleted) and damaged names why.
    std::unique_ptr<engine::TJigsawFile> Load(const std::string& key, std::string& damaged);
    // The kept copy of the game's picture; empty when the game has none.
    QString Picture(const std::string& key) const;
    // Forgets the game and its picture.
    void Drop(const std::string& key);

private:
    QString GamePath(const std::string& key) const;
    QString PicturePath(const std::string& key, const QString& suffix) const;
    QString PictureOfHash(const QString& hash) const;
    void DropHash(const QString& hash);
    void DropOldest();

    QString folder_;
};

} // namespace package
