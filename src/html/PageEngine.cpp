#include "html/PageEngine.h"

#include "html/PageProcess.h"
#include "html/PageRequest.h"
#include "package/ScriptItem.h"
#include "rtl/MemoryStream.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QWidget>

namespace html {

namespace {

// The placeholders in the form they travel in: name, value, name, value ...
QStringList PlaceholderList(const TPageValues& values)
{
    QStringList list;
    for (const auto& [name, value] : Placeholders(values))
        list << name << value;
    return list;
}

// A page shown before the game's window is up (a start-up page) stands on its own: a window
// manager may leave a window that belongs to an unmapped one without a frame, out of reach of
// its keys.
qulonglong ParentWindow(QWidget* owner)
{
    return owner && owner->window()->isVisible() ? qulonglong(owner->window()->winId()) : 0;
}

// Beside the program first (the build's bin folder, the installed folder); then where this
// build and its installation put the page program, for a game executable written elsewhere.
QStringList ProgramFolders()
{
    QStringList folders{QCoreApplication::applicationDirPath()};
    for (const QString& folder : {QStringLiteral(JIGSAW_BUILT_PAGES_DIR), QStringLiteral(JIGSAW_INSTALLED_PAGES_DIR)})
        if (!folders.contains(folder))
            folders << folder;
    return folders;
}

TPageEngine* Load(QString& error)
{
    const QString name = QStringLiteral(JIGSAW_PAGES_PROGRAM_NAME);
    const QStringList folders = ProgramFolders();
    for (const QString& folder : folders) {
        const QFileInfo program(QDir(folder).filePath(name));
        if (program.isFile() && program.isExecutable())
            return new TPageEngine(program.absoluteFilePath()); // lives for the run
    }
    error = QStringLiteral("The HTML pages cannot be shown: %1 was not found in %2.")
                .arg(name, folders.join(QStringLiteral(", ")));
    return nullptr;
}

} // namespace

TPageWindow::TPageWindow(QString program, QWidget* owner, QString pageFolder)
    : program_(std::move(program)), owner_(owner), pageFolder_(std::move(pageFolder))
{
}

TPageWindow::~TPageWindow()
{
    OnShownChanged = nullptr;
    if (current_)
        current_->Close();
}

void TPageWindow::ShowPage(const std::string& text, const TPageValues& values, bool modal)
{
    Hide();
    // A bad size or a page outside the folder shows nothing and starts nothing.
    const TPageRequest request = ParsePageRequest(text);
    const QString page = ResolvePage(pageFolder_, QString::fromStdString(request.page));

    auto* process = new TPageProcess(program_, &processes_);
    QObject::connect(process, &TPageProcess::Ended, process, &QObject::deleteLater);
    QObject::connect(process, &TPageProcess::WindowGone, process, [this, process] {
        if (current_ == process)
            Ended();
    });
    process->OnMessage = [](const TPageMessage& message) {
        if (message.kind != page_message::kCommand || message.args.isEmpty())
            return;
        const QByteArray bytes = message.args.first().toByteArray();
        rtl::TMemoryStream stream(bytes.constData(), size_t(bytes.size()));
        package::TScriptItem item;
        item.LoadFromStream(stream);
        item.Execute();
    };
    current_ = process;
    modal_ = modal;
    process->Send({page_message::kShow,
                   {pageFolder_, page, request.size.value_or(QSize()), PlaceholderList(values), modal,
                    ParentWindow(owner_)}});
    if (OnShownChanged)
        OnShownChanged(true, modal);
    if (modal)
        WaitUntilGone(*process);
}

void TPageWindow::EndModal()
{
    if (current_ && modal_)
        current_->Send({page_message::kEnd, {}});
}

void TPageWindow::Hide()
{
    if (!current_)
        return;
    current_->Close(); // its window goes at once; the program ends by itself
}

bool TPageWindow::Shown() const
{
    return current_ && !current_->Gone();
}

void TPageWindow::Ended()
{
    current_ = nullptr;
    const bool modal = modal_;
    modal_ = false;
    if (OnShownChanged)
        OnShownChanged(false, modal);
}

std::unique_ptr<TPageWindow> TPageEngine::CreateWindow(QWidget* owner, const QString& pageFolder) const
{
    return std::make_unique<TPageWindow>(program_, owner, pageFolder);
}

std::optional<std::string> TPageEngine::EnterHighScoreName(QWidget* owner, const QString& page, QSize size,
                                                           const TPageValues& values) const
{
    TPageValues entryValues = values;
    entryValues.highScore = nullptr;
    TPageProcess process(program_);
    std::optional<std::string> name;
    process.OnMessage = [&name](const TPageMessage& message) {
        if (message.kind == page_message::kName && !message.args.isEmpty())
            name = message.args.first().toString().toStdString();
    };
    process.Send({page_message::kEntry, {page, size, PlaceholderList(entryValues), ParentWindow(owner)}});
    WaitUntilGone(process);
    return name;
}

TPageEngine* LoadPageEngine(QString& error)
{
    static QString failure;
    static TPageEngine* const engine = Load(failure);
    error = failure;
    return engine;
}

} // namespace html
