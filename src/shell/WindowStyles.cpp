#include "shell/WindowStyles.h"

#include "gui/PzGR32GraphicEngine.h"
#include "package/JigsawProject2.h"
#include "shell/MainWindow.h"
#include "shell/PlayAreaHost.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

namespace shell {

void ApplyWorkAreaStyle(TfrmMain& window, const package::TJigsawProject2&)
{
    window.Toolbar().setVisible(true);
    window.statusBar()->setVisible(true);
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen)
        window.setGeometry(screen->availableGeometry());
    // The client size is needed now, before the window shows: the pieces are scattered over
    // it. A hidden window's layout does not run by itself, so it is laid out here.
    window.layout()->setGeometry(QRect(QPoint(0, 0), window.size()));
    gui::TPzGR32GraphicEngine& engine = window.Engine();
    engine.SetAlign(platform::TAlign::Client);
    engine.SetSize(window.PlayArea().width(), window.PlayArea().height());
}

} // namespace shell
