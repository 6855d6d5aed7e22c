#include "rtl/SafeFile.h"

#include "rtl/Exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace rtl {

void WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes)
{
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        throw EFOpenError("Cannot create file \"" + path + "\". " + file.errorString().toStdString());
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size || !file.commit())
        throw EWriteError("Cannot write file \"" + path + "\". " + file.errorString().toStdString());
}

std::string SetFileAside(const std::string& path)
{
    const QString from = QString::fromStdString(path);
    const QString base = from + QStringLiteral(".damaged");
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const QString to = attempt == 1 ? base : base + QLatin1Char('-') + QString::number(attempt);
        // rename never replaces an existing file, so an older damaged copy stays too.
        if (QFile::rename(from, to))
            return to.toStdString();
        if (!QFileInfo::exists(to))
            break; // the name was free: the file itself cannot be moved
    }
    throw EFOpenError("Cannot rename file \"" + path + "\".");
}

} // namespace rtl
