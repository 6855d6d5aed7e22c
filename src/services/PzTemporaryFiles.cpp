#include "services/PzTemporaryFiles.h"

#include "services/PzConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace services {

namespace {

constexpr int kMaxCreateAttempts = 1000;

// Removes every entry that is gone or could be removed; entries that cannot be removed stay.
template <typename Exists, typename Remove>
void Sweep(rtl::TStringList& list, Exists exists, Remove remove)
{
    for (int i = 0; i < list.Count();) {
        const QString path = QString::fromStdString(list[i]);
        if (!exists(path) || remove(path))
            list.Delete(i);
        else
            ++i;
    }
}

// A name is taken by any file, also by a link whose target is gone.
bool Taken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

TPzTemporaryFiles::TPzTemporaryFiles(TPzCustomConfig* config)
{
    // Names are drawn from a generator of our own, so that temporary files never disturb the
    // sequence of the game's recorded random source.
    random_.Randomize();
    AttachConfig(config);
}

TPzTemporaryFiles::~TPzTemporaryFiles()
{
    CleanUp();
}

void TPzTemporaryFiles::AttachConfig(TPzCustomConfig* config)
{
    config_ = config;
    if (config_) {
        DeleteList.SetCommaText(config_->ReadString("deletelist", ""));
        DeleteFolders.SetCommaText(config_->ReadString("deletefolder", ""));
    }
    CleanUp();
}

void TPzTemporaryFiles::CleanUp()
{
    Sweep(
        DeleteList, [](const QString& p) { return QFileInfo(p).isFile() || QFileInfo(p).isSymLink(); },
        [](const QString& p) { return QFile::remove(p); });
    Sweep(
        DeleteFolders, [](const QString& p) { return QFileInfo(p).isDir(); },
        [](const QString& p) { return QDir().rmdir(p); });
    StoreLists();
}

std::string TPzTemporaryFiles::Folder() const
{
    std::string folder = config_ ? config_->ReadString("TemporaryFolder", "") : std::string();
    if (folder.empty())
        folder = QDir::tempPath().toStdString();
    if (folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder;
}

std::string TPzTemporaryFiles::DrawName(const std::string& extension)
{
    const std::string ext = !extension.empty() && extension[0] == '.' ? extension.substr(1) : extension;
    return Folder() + "0_" + std::to_string(random_.Next(65535)) + "." + ext;
}

std::string TPzTemporaryFiles::NewTempFileName(const std::string& extension)
{
    std::string path;
    for (int attempt = 0; attempt < kMaxCreateAttempts; ++attempt) {
        path = DrawName(extension);
        if (!Taken(QString::fromStdString(path)))
            break;
    }
    return path;
}

std::string TPzTemporaryFiles::WriteTempFile(const std::string& extension, const void* data, size_t size)
{
    for (int attempt = 0; attempt < kMaxCreateAttempts; ++attempt) {
        const std::string path = DrawName(extension);
        QFile file(QString::fromStdString(path));
        // NewOnly creates exclusively: an existing file or link of that name is never opened.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (Taken(file.fileName()))
                continue;
            break;
        }
        const bool written = file.write(static_cast<const char*>(data), static_cast<qint64>(size)) ==
                             static_cast<qint64>(size);
        file.close();
        if (!written) {
            QFile::remove(file.fileName());
            break;
        }
        DeleteList.Add(path);
        StoreLists();
        return path;
    }
    if (OnError)
        OnError("Error creating temporary file");
    return {};
}

void TPzTemporaryFiles::StoreLists()
{
    if (!config_)
        return;
    config_->WriteString("DeleteList", DeleteList.CommaText());
    config_->WriteString("DeleteFolder", DeleteFolders.CommaText());
}

} // namespace services
