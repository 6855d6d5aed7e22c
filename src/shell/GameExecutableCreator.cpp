#include "shell/GameExecutableCreator.h"

#include "package/GameExecutableBuilder.h"
#include "package/JigsawProject2.h"
#include "package/ProjectStreamWriter.h"
#include "rtl/MemoryStream.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>

namespace shell {

QString TGameExecutableCreator::ExecutableSuffix()
{
#ifdef Q_OS_WIN
    return QStringLiteral(".exe");
#else
    return {};
#endif
}

QString TGameExecutableCreator::ChoosePicture()
{
    QFileDialog dialog(&parent_, QStringLiteral("Open Image"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Windows Bitmap (*.bmp)"), QStringLiteral("JPEG Image (*.jpg)"),
                           QStringLiteral("GIF Image (*.gif)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString TGameExecutableCreator::ChooseOutput()
{
    QFileDialog dialog(&parent_, QStringLiteral("Save Executable Output As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
#ifdef Q_OS_WIN
    dialog.setNameFilter(QStringLiteral("Windows Executable (*.exe)"));
    dialog.setDefaultSuffix(QStringLiteral("exe"));
#else
    dialog.setNameFilter(QStringLiteral("Game (*)"));
#endif
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool TGameExecutableCreator::CreateGameExecutable()
{
    QString picture = ChoosePicture();
    if (picture.isEmpty())
        return false;
    const QString output = ChooseOutput();
    if (output.isEmpty())
        return false;
    try {
        // A GIF is packed as a JPEG: the picture block holds only BMP and JPEG pictures.
        QTemporaryDir converted;
        if (QFileInfo(picture).suffix().compare(QLatin1String("gif"), Qt::CaseInsensitive) == 0) {
            const QString jpeg = converted.filePath(QFileInfo(picture).completeBaseName() + QStringLiteral(".jpg"));
            const QImage image(picture);
            if (image.isNull() || !image.convertToFormat(QImage::Format_RGB32).save(jpeg, "JPEG", 90))
                throw std::runtime_error("The picture " + picture.toStdString() + " could not be read.");
            picture = jpeg;
        }
        rtl::TMemoryStream stream;
        package::TProjectStreamWriter(project_).Write(stream);
        package::BuildGameExecutable(stream, project_, {picture.toStdString()}, output.toStdString(), source_);
    } catch (const std::exception& error) {
        QMessageBox::critical(&parent_, parent_.windowTitle(), QString::fromStdString(error.what()));
        return true;
    }
    QMessageBox::information(&parent_, parent_.windowTitle(), output + QStringLiteral(" is created successfuly."));
    return true;
}

} // namespace shell
