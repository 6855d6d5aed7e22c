#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class QMainWindow;
class QObject;
class QToolBar;

namespace app {
class TPzJigsawApplication;
}
namespace gui {
class TPzGR32GraphicEngine;
}
namespace package {
class TJigsawProject2;
class TScriptParameter;
}

namespace shell {

class TPlayAreaHost;
class TfmCurtain;

// The parts of the main window its styles arrange, dress and move. The window owns them and
// outlives the styles.
struct TWindowParts {
    using TRunCommand = std::function<void(QObject* sender, int32_t command, const package::TScriptParameter& parameters)>;

    QMainWindow& window;
    const std::unique_ptr<package::TJigsawProject2>& project; // none until the game is loaded
    app::TPzJigsawApplication& application;
    gui::TPzGR32GraphicEngine& engine;
    TPlayAreaHost& playArea;
    QToolBar& toolbar;
    TfmCurtain& curtain;
    // Runs a command of the command table without ending a page that is up.
    TRunCommand runCommand;

    package::TJigsawProject2& Project() const { return *project; }
};

// Lays the window out at once: the client size is needed before a hidden window shows, since
// the pieces are scattered over it, and a hidden window's layouts do not run.
void LayOutNow(QMainWindow& window);

} // namespace shell
