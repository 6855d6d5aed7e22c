#include "rtl/SafeFile.h"

#include "rtl/Exceptions.h"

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

} // namespace rtl
