/*
 * Keeps unfinished games as files in one folder. Each game is named by the SHA-1 hex of its key
 * plus ".jsw", with an optional picture copy named "hash-picture.suffix" beside it. Keep copies
 * the picture once, saves the game and then trims the folder to the newest kLimit games. Load
 * reads a game back; a file that fails to read is set aside, and the reason is reported. The
 * picture is found again by listing the folder for the hash's prefix, so the files themselves are
 * the only state the methods share.
 */
#include "package/KeptGames.h"

#include "rtl/SafeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace package {

namespace {

const QString kGameSuffix = QStringLiteral(".jsw");
const QString kPictureInfix = QStringLiteral("-picture");

// Forty lowercase hex digits, so a name built from it never holds a separator or dot, whatever the
// key contains.
QString HashOf(const std::string& key)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::fromStdString(key), QCryptographicHash::Sha1).toHex());
}

} // namespace

TKeptGames::TKeptGames(QString folder) : folder_(std::move(folder)) {}

QString TKeptGames::DefaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/kept-games");
}

QString TKeptGames::GamePath(const std::string& key) const
{
    return folder_ + QLatin1Char('/') + HashOf(key) + kGameSuffix;
}

QString TKeptGames::PicturePath(const std::string& key, const QString& suffix) const
{
    return folder_ + QLatin1Char('/') + HashOf(key) + kPictureInfix + QLatin1Char('.') + suffix;
}

bool TKeptGames::Has(const std::string& key) const
{
    return QFileInfo(GamePath(key)).isFile();
}

void TKeptGames::Keep(const std::string& key, engine::TJigsawFile& game, const QString& pictureFile)
{
    QDir().mkpath(folder_);
    // The picture is copied only while none is kept for the key, so a later Keep with another
    // picture file keeps the first copy.
    if (!pictureFile.isEmpty() && Picture(key).isEmpty()) {
        // Copied under a temporary name first, so a half-copied picture is never taken for one.
        const QString target = PicturePath(key, QFileInfo(pictureFile).suffix().toLower());
        const QString partial = target + QStringLiteral(".part");
        // A leftover ".part" from an interrupted copy goes first, because QFile::copy does not
        // overwrite an existing file.
        QFile::remove(partial);
        if (QFile::copy(pictureFile, partial))
            QFile::rename(partial, target);
    }
    // A failed save throws from here, so the trim below then does not run.
    game.Save(GamePath(key).toStdString());
    // The trim runs after the save, so the game just kept counts as the newest.
    DropOldest();
}

std::unique_ptr<engine::TJigsawFile> TKeptGames::Load(const std::string& key, std::string& damaged)
{
    damaged.clear();
    const QString path = GamePath(key);
    if (!QFileInfo(path).isFile())
        return nullptr;
    auto game = std::make_unique<engine::TJigsawFile>();
    try {
        game->Load(path.toStdString());
        return game;
    } catch (const engine::EJigsawFileError& e) {
        // The error's Cause is preferred; what() is used only when Cause is empty.
        damaged = "The kept game could not be read (" + (e.Cause().empty() ? std::string(e.what()) : e.Cause()) + ")";
        try {
            damaged += " and was set aside as " + rtl::SetFileAside(path.toStdString()) + ".";
        } catch (const std::exception&) {
            damaged += ".";
        }
        return nullptr;
    }
}

QString TKeptGames::Picture(const std::string& key) const
{
    return PictureOfHash(HashOf(key));
}

QString TKeptGames::PictureOfHash(const QString& hash) const
{
    // The pattern also matches the "hash-picture.ext.part" temporary left by a copy that never
    // finished, which the loop skips.
    const QStringList found = QDir(folder_).entryList({hash + kPictureInfix + QStringLiteral(".*")}, QDir::Files);
    for (const QString& name : found) {
        if (!name.endsWith(QStringLiteral(".part")))
            return folder_ + QLatin1Char('/') + name;
    }
    return {};
}

void TKeptGames::Drop(const std::string& key)
{
    DropHash(HashOf(key));
}

void TKeptGames::DropHash(const QString& hash)
{
    QFile::remove(folder_ + QLatin1Char('/') + hash + kGameSuffix);
    if (const QString picture = PictureOfHash(hash); !picture.isEmpty())
        QFile::remove(picture);
}

void TKeptGames::DropOldest()
{
    const QFileInfoList games =
        QDir(folder_).entryInfoList({QStringLiteral("*") + kGameSuffix}, QDir::Files, QDir::Time);
    // QDir::Time lists the newest first, so with 23 games, indexes 20 to 22 are dropped.
    // completeBaseName strips ".jsw" to give back the hash that DropHash expects.
    for (qsizetype i = kLimit; i < games.size(); ++i)
        DropHash(games[i].completeBaseName());
}

} // namespace package
