#include "html/WebEngineSetup.h"

#include <QQuickWindow>
#include <QtGlobal>

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace html {

namespace {

bool HasFlag(const std::string& flags, const std::string& flag)
{
    return (" " + flags + " ").find(" " + flag + " ") != std::string::npos;
}

void AddFlag(std::string& flags, const std::string& flag)
{
    if (!HasFlag(flags, flag))
        flags += flags.empty() ? flag : " " + flag;
}

void PrepareChromiumFlags()
{
    const char* current = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const std::string before = current ? current : "";
    std::string flags = before;
    if (geteuid() == 0)
        AddFlag(flags, "--no-sandbox");
    // Zygotes serve the sandbox only, and would outlive every page until the program ends.
    if (HasFlag(flags, "--no-sandbox"))
        AddFlag(flags, "--no-zygote");
    if (flags != before)
        setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
}

} // namespace

void EnsureWebEngineReady()
{
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND")) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // Asked whether it could draw with threads, the X platform would load its OpenGL
        // integration and the driver; nothing draws with OpenGL now. Read when first asked.
        if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
            qputenv("QT_XCB_GL_INTEGRATION", "none");
    }
    PrepareChromiumFlags();
}

} // namespace html
