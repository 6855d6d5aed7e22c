/*
 * Builds a new game from the running one. The player chooses a picture, then an output path, and
 * cancelling either ends the call with false. A GIF is first converted to a JPEG in a temporary
 * folder. The project is written to a memory stream while a TSelfContained guard removes the
 * ShowPage scripts from the start-up action and puts a skin inside. BuildGameExecutable then
 * writes the output from that stream, the picture and the source program. Any exception is shown
 * as an error message, and the call still returns true.
 */
#include "shell/GameExecutableCreator.h"

#include "package/CommandId.h"
#include "package/GameExecutableBuilder.h"
#include "package/JigsawProject2.h"
#include "package/ProjectStreamWriter.h"
#include "rtl/MemoryStream.h"
#include "skins/PzSkinEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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

namespace {

// The skin the running game's drawn windows have: the project's own, else the program's.
package::TBytes RunningSkin(const package::TJigsawProject2& project)
{
    // A project with its own skin keeps it; otherwise the default skin file beside the program is
    // read.
    if (!project.SkinThemeBitmaps.empty())
        return project.SkinThemeBitmaps;
    QFile skin(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(skins::kDefaultSkinFileName)));
    // An unreadable default file gives an empty skin rather than an error.
    if (!skin.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = skin.readAll();
    return package::TBytes(bytes.begin(), bytes.end());
}

// The project as the new game is written: a start-up action without its pages, and the skin
// of the drawn windows inside. The running game's own project comes back when this goes.
class TSelfContained {
public:
    explicit TSelfContained(package::TJigsawProject2& project) : project_(project), skin_(project.SkinThemeBitmaps)
    {
        // The whole start-up action is copied before any script is deleted, so the destructor can
        // put it back unchanged.
        startup_.Assign(project_.StartupAction);
        // Walking backwards keeps the indexes still to visit valid. With ShowPage scripts at 1 and
        // 2, deleting 2 and then 1 removes both, whereas a forward walk would skip the one moved
        // into slot 1.
        for (int i = project_.StartupAction.ScriptCount() - 1; i >= 0; --i)
            if (project_.StartupAction.Scripts(i).ID() == package::Id(package::TCommandId::ShowPage))
                project_.StartupAction.DeleteScript(i);
        project_.SkinThemeBitmaps = RunningSkin(project_);
    }
    ~TSelfContained()
    {
        project_.StartupAction.Assign(startup_);
        // The destructor runs even when writing throws, so the running game always gets its skin
        // and start-up action back.
        project_.SkinThemeBitmaps = std::move(skin_);
    }
    TSelfContained(const TSelfContained&) = delete;
    TSelfContained& operator=(const TSelfContained&) = delete;

private:
    package::TJigsawProject2& project_;
    package::TActionItem startup_;
    package::TBytes skin_;
};

} // namespace

QString TGameExecutableCreator::ChoosePicture()
{
    QFileDialog dialog(&parent_, QStringLiteral("Open Image"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Windows Bitmap (*.bmp)"), QStringLiteral("JPEG Image (*.jpg)"),
                           QStringLiteral("GIF Image (*.gif)")});
    // A cancel or an empty selection gives an empty path, which the caller treats as cancelled.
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
    // Outside Windows no suffix is added, matching ExecutableSuffix.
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
            // The picture is converted to RGB32 and saved as a JPEG at quality 90. If it cannot be
            // read or saved, the throw ends up in the error message below.
            if (image.isNull() || !image.convertToFormat(QImage::Format_RGB32).save(jpeg, "JPEG", 90))
                throw std::runtime_error("The picture " + picture.toStdString() + " could not be read.");
            picture = jpeg;
        }
        rtl::TMemoryStream stream;
        {
            // The inner scope ends before the build, so the stream holds the self-contained
            // project while BuildGameExecutable receives the restored one.
            TSelfContained written(project_);
            package::TProjectStreamWriter writer(project_);
            writer.CarrySkinTheme();
            writer.Write(stream);
        }
        package::BuildGameExecutable(stream, project_, {picture.toStdString()}, output.toStdString(), source_);
    } catch (const std::exception& error) {
        QMessageBox::critical(&parent_, parent_.windowTitle(), QString::fromStdString(error.what()));
        // An error still returns true: the player did not cancel, and the message has already been
        // shown.
        return true;
    }
    QMessageBox::information(&parent_, parent_.windowTitle(), output + QStringLiteral(" is created successfuly."));
    return true;
}

} // namespace shell
