#pragma once

// A game made in the test (the project writer with pictures drawn by code), the main window
// playing it with settings and high scores in a private home folder, and helpers that answer
// modal windows through their real widgets.

#include "graphics/Bitmap32.h"
#include "graphics/JpegCodec.h"
#include "gui/PzGR32GraphicEngine.h"
#include "package/JigsawProject2.h"
#include "package/ScriptItem.h"
#include "rtl/FileStream.h"
#include "services/PzConfig.h"
#include "shell/CommandDispatcher.h"
#include "shell/MainWindow.h"
#include "skins/PzSkinEngine.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace shelltest {

inline graphics::TBitmap32 Gradient(int width, int height, uint32_t tint)
{
    graphics::TBitmap32 picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y, 0xFF000000u | uint32_t(x * 255 / width) << 16 | uint32_t(y * 255 / height) << 8 | tint);
    return picture;
}

// Processes events until the condition holds or the time is up; the condition's last value.
inline bool WaitFor(const std::function<bool()>& condition, int milliseconds = 20000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
    return true;
}

// Answers the modal windows that will open, one after the other, each by the handler given
// for it (the handler clicks a button or closes the window). Records what each window showed.
class ModalAnswers : public QObject {
public:
    using Handler = std::function<void(QWidget* modal)>;

    explicit ModalAnswers(std::vector<Handler> handlers) : handlers_(std::move(handlers))
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
        timer_.start();
    }
    bool AllAnswered() const { return next_ == handlers_.size(); }
    // The windows answered so far, for failure messages.
    std::string Seen() const
    {
        QStringList seen;
        for (const QString& title : titles_)
            seen << title;
        return seen.join(QStringLiteral(" / ")).toStdString();
    }
    const std::vector<QString>& Titles() const { return titles_; }

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == last_ || next_ >= handlers_.size())
            return;
        last_ = modal;
        titles_.push_back(modal->windowTitle());
        handlers_[next_++](modal);
    }

    std::vector<Handler> handlers_;
    size_t next_ = 0;
    QPointer<QWidget> last_;
    std::vector<QString> titles_;
    QTimer timer_;
};

// Clicks the button of a modal window whose text is given.
inline ModalAnswers::Handler Click(const QString& text)
{
    return [text](QWidget* modal) {
        for (QAbstractButton* button : modal->findChildren<QAbstractButton*>())
            if (button->text().remove(QLatin1Char('&')) == text) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no button " << text.toStdString() << " in " << modal->windowTitle().toStdString();
        modal->close();
    };
}

// Types a file name into a file dialog and accepts it.
inline ModalAnswers::Handler ChooseFile(const QString& path)
{
    return [path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(path);
        QMetaObject::invokeMethod(dialog, "accept");
    };
}

// Reads every text of a modal window, then clicks the button.
inline ModalAnswers::Handler ReadThenClick(QStringList& texts, const QString& button)
{
    return [&texts, button](QWidget* modal) {
        for (QLabel* label : modal->findChildren<QLabel*>())
            texts << label->text();
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            texts << box->text();
        Click(button)(modal);
    };
}

// The environment of one test: a private home (settings, documents) and the process-wide
// parts the player makes in main.
class ShellEnvironment {
public:
    ShellEnvironment()
    {
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home_.path() + QStringLiteral("/.config")).toUtf8());
        qputenv("XDG_DOCUMENTS_DIR", (home_.path() + QStringLiteral("/Documents")).toUtf8());
        QDir(home_.path()).mkpath(QStringLiteral("Documents"));
        skins::LoadDefaultSkin(*skins::CurrentSkin());
    }

    QString Path(const QString& name) const { return home_.filePath(name); }
    std::string DocumentsFile(const std::string& name) const
    {
        return (home_.path() + QStringLiteral("/Documents/")).toStdString() + name;
    }

    // A project with `pictures` puzzle pictures of 320 x 240, written to a file.
    std::string WriteProject(const std::function<void(package::TJigsawProject2&)>& setup, int pictures = 1,
                             const QString& name = QStringLiteral("game.prj"))
    {
        package::TJigsawProject2 project;
        project.TemplateLibraryPath = JIGSAW_TEMPLATES;
        project.Title.text = "Test Jigsaw";
        project.OptionFlags = 0;
        for (int i = 0; i < pictures; ++i) {
            package::TBMPData& picture = project.AddPicture(package::TJigsawProject2::TPictureKind::Puzzle);
            picture.name = "Picture " + std::to_string(i + 1);
            picture.data = graphics::EncodeJPEG(Gradient(320, 240, uint32_t(40 * i)));
        }
        project.PieceCountMin = 0;
        project.PieceCountMax = 24;
        if (setup)
            setup(project);
        project.StorePublishedProperties(); // the language list travels with them
        const std::string path = Path(name).toStdString();
        rtl::TFileStream file(path, rtl::TFileStream::Mode::Create);
        project.SaveToStream(file);
        return path;
    }

private:
    QTemporaryDir home_;
    skins::CurrentSkinScope skin_;
    gui::CurrentGraphicEngineScope engine_;
};

// The main window as the player's main makes it for these arguments (without the program name).
inline std::unique_ptr<shell::TfrmMain> Open(const std::vector<std::string>& positional)
{
    shell::TProgramArguments arguments;
    arguments.positional = positional;
    return std::make_unique<shell::TfrmMain>(arguments);
}

// Runs a command as a toolbar item, a package action or a page link would.
inline void RunCommand(int32_t id, QObject* sender = nullptr, int32_t integer = -1)
{
    package::TScriptItem item;
    item.SetID(id);
    if (integer >= 0)
        item.Parameter().AddInteger(integer);
    item.SetActualSender(sender);
    item.Execute();
}

} // namespace shelltest
