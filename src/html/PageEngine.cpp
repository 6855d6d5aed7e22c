#include "html/PageEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QOpenGLContext>
#include <QStringList>
#include <QSurfaceFormat>

// Qt Gui's setter of the shared context (exported, declared in its private headers).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

#if defined(__SANITIZE_ADDRESS__)
// Chromium inside the web engine frees some objects through a base of another size; in a build
// with AddressSanitizer that would end every program that closes a page window. The sanitizer
// reads its options when the program starts, so they live here, in the program.
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif

#ifdef JIGSAW_PAGES_BUILTIN
extern "C" html::TPageEngine* VellacortPageEngine();
#endif

namespace html {

#ifdef JIGSAW_PAGES_BUILTIN

TPageEngine* LoadPageEngine(QString&)
{
    return VellacortPageEngine();
}

#else

namespace {

// Qt WebEngine takes the format of the program's shared OpenGL context when it makes a page;
// linked in, it would have made that context (with the whole graphics driver) before the
// program started. Its pages draw in software here (see EnsureWebEngineReady), so a context
// that is never created stands in: it answers its format and maps no driver.
void ShareSoftwareContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto* context = new QOpenGLContext(QCoreApplication::instance()); // goes with the application
    context->setFormat(QSurfaceFormat::defaultFormat());
    qt_gl_set_global_share_context(context);
}

// Beside the program first (the build's bin folder, the installed folder); then where this
// build and its installation put the module, for a game executable written somewhere else.
QStringList ModuleFolders()
{
    QStringList folders{QCoreApplication::applicationDirPath()};
    for (const QString& folder : {QStringLiteral(JIGSAW_BUILT_PAGES_DIR), QStringLiteral(JIGSAW_INSTALLED_PAGES_DIR)})
        if (!folders.contains(folder))
            folders << folder;
    return folders;
}

TPageEngine* Load(QString& error)
{
    ShareSoftwareContext();
    const QString name = QStringLiteral(JIGSAW_PAGES_MODULE_NAME);
    const QStringList folders = ModuleFolders();
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(name);
        if (!QFileInfo(path).isFile())
            continue;
        QLibrary module(path);
        module.setLoadHints(QLibrary::ResolveAllSymbolsHint); // a missing symbol fails here, not later
        using TEntry = TPageEngine* (*)();
        const auto entry = reinterpret_cast<TEntry>(module.resolve("VellacortPageEngine"));
        if (!entry) {
            error = QStringLiteral("The HTML pages cannot be shown: %1").arg(module.errorString());
            return nullptr;
        }
        return entry(); // the module stays loaded for the rest of the run
    }
    error = QStringLiteral("The HTML pages cannot be shown: %1 was not found in %2.")
                .arg(name, folders.join(QStringLiteral(", ")));
    return nullptr;
}

} // namespace

TPageEngine* LoadPageEngine(QString& error)
{
    static QString failure;
    static TPageEngine* const engine = Load(failure);
    error = failure;
    return engine;
}

#endif

} // namespace html
