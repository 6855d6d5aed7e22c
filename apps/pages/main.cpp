// The page program: shows one of a game's HTML pages for the game that started it, so the game
// itself never loads the web engine. Its standard input and output are the game's channel.
#include "PageHost.h"

#include "html/WebEngineSetup.h"

#include <QApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <unistd.h>

// Qt Gui's setter of the shared context (exported, declared in its private headers).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

#if defined(__SANITIZE_ADDRESS__)
// Chromium frees some objects through a base of another size; in a build with AddressSanitizer
// that would end the program whenever a page window closes.
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif

namespace {

// Qt WebEngine takes the format of the program's shared OpenGL context when it makes a page.
// The pages draw in software (see EnsureWebEngineReady), so a context that is never created
// stands in: it answers its format and maps no graphics driver.
void ShareSoftwareContext()
{
    auto* context = new QOpenGLContext(QCoreApplication::instance()); // goes with the application
    context->setFormat(QSurfaceFormat::defaultFormat());
    qt_gl_set_global_share_context(context);
}

} // namespace

int main(int argc, char* argv[])
{
    // Anything else that writes to standard output (the toolkit, the browser) must not land in
    // the channel: it goes to standard error instead.
    const int channel = dup(STDOUT_FILENO);
    dup2(STDERR_FILENO, STDOUT_FILENO);

    // The web engine asks for shared OpenGL contexts when it is loaded; with them the
    // application would make a real context, and map the driver, as it starts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, false);
    html::EnsureWebEngineReady();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellacort Jigsaw"));
    ShareSoftwareContext();
    pages::TPageHost host(STDIN_FILENO, channel);
    return QApplication::exec();
}
