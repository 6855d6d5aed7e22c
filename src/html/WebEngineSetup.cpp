#include "html/WebEngineSetup.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace html {

void EnsureWebEngineReady()
{
    if (geteuid() != 0)
        return;
    const char* current = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    std::string flags = current ? current : "";
    if (flags.find("--no-sandbox") != std::string::npos)
        return;
    flags += flags.empty() ? "--no-sandbox" : " --no-sandbox";
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
}

} // namespace html
