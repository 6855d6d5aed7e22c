/*
 * Sets the main window's look and layout for the loaded project's window style in two steps:
 * ApplyTheme picks the toolbar theme and its style sheet, then ApplyWindowStyle lays the window
 * out as skinned, full-screen or framed on the work area. Both read the project through the shared
 * window parts, so they need a loaded game. The banner places are built first and handed to the
 * skin and full-screen helpers, which share them. A framed window's placement is restored from and
 * saved to the settings as base64 text, and F11 switches the full-screen styles between the whole
 * screen and the work area.
 */
#include "shell/WindowStyles.h"

#include "app/PzCustomJigsawApplication.h"
#include "gui/PzGR32GraphicEngine.h"
#include "package/JigsawProject2.h"
#include "services/PzConfig.h"
#include "shell/Banners.h"
#include "shell/FullScreen.h"
#include "shell/PlayAreaHost.h"
#include "shell/ImageButton.h"
#include "shell/SkinnedWindow.h"
#include "shell/WorkAreaFit.h"
#include "shell/dialogs/FrmSelectSkin.h"

#include <QAction>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

namespace shell {

namespace {

// Warm copper and cream, rounded buttons.
const char* const kSentimox = R"(
QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbf3e4, stop:1 #e8d3b0);
           border-bottom: 1px solid #b08850; spacing: 3px; padding: 2px; }
QToolBar QToolButton { color: #4a2f12; background: transparent; border: 1px solid transparent;
                       border-radius: 5px; padding: 3px 8px; }
QToolBar QToolButton:hover { background: #f6ddb0; border-color: #c8964c; }
QToolBar QToolButton:pressed, QToolBar QToolButton:checked { background: #e2b46a; border-color: #9a6a2a; }
QToolBar::separator { background: #c8a878; width: 1px; margin: 4px 3px; }
QMenu { background: #fdf7ec; color: #4a2f12; border: 1px solid #b08850; }
QMenu::item { padding: 4px 24px 4px 20px; }
QMenu::item:selected { background: #f0cf96; }
QMenu::separator { height: 1px; background: #d9bf94; margin: 3px 6px; }
QStatusBar { background: #e8d3b0; color: #4a2f12; border-top: 1px solid #b08850; }
QWidget#pnlBanner { background: #f3e6cf; }
)";

// Navy with diagonal stripes, square white-on-blue buttons.
const char* const kStripes = R"(
QToolBar { background: qlineargradient(spread:repeat, x1:0, y1:0, x2:0.02, y2:0.12,
           stop:0 #24406e, stop:0.5 #24406e, stop:0.51 #2d4f86, stop:1 #2d4f86);
           border-bottom: 2px solid #f2b632; spacing: 2px; padding: 3px; }
QToolBar QToolButton { color: #ffffff; background: transparent; border: none; padding: 4px 9px; font-weight: bold; }
QToolBar QToolButton:hover { background: #3d6bb3; }
QToolBar QToolButton:pressed, QToolBar QToolButton:checked { background: #f2b632; color: #1b2d4d; }
QToolBar::separator { background: #f2b632; width: 2px; margin: 3px 4px; }
QMenu { background: #1f375f; color: #ffffff; border: 1px solid #f2b632; }
QMenu::item { padding: 4px 24px 4px 20px; }
QMenu::item:selected { background: #f2b632; color: #1b2d4d; }
QMenu::separator { height: 2px; background: #f2b632; margin: 3px 6px; }
QStatusBar { background: #1f375f; color: #ffffff; }
QStatusBar QLabel { color: #ffffff; }
QWidget#pnlBanner { background: #1b2d4d; }
)";

// The setting that keeps the player's window size and place from one run to the next.
const std::string kPlacementKey = "WindowPlacement";

} // namespace

// Members are built in their declaration order, which puts banners_ before skin_ and fullScreen_,
// both of which take it; reordering those fields in the header would hand them an unbuilt object.
// The window is the action's parent and deletes it.
TWindowStyles::TWindowStyles(TWindowParts parts)
    : parts_(std::move(parts))
    , theme_(QStringLiteral("Sentimox"))
    , banners_(std::make_unique<TBannerPlaces>(parts_))
    , skin_(std::make_unique<TSkinnedWindow>(parts_, *banners_))
    , fullScreen_(std::make_unique<TFullScreen>(parts_, *banners_))
    , fullScreenToggle_(new QAction(QStringLiteral("Full Screen"), &parts_.window))
{
    fullScreenToggle_->setShortcut(Qt::Key_F11);
    // Off until ApplyWindowStyle finds a full-screen style (49 or 50).
    fullScreenToggle_->setEnabled(false);
    parts_.window.addAction(fullScreenToggle_);
    QObject::connect(fullScreenToggle_, &QAction::triggered, &parts_.window, [this] { ToggleFullScreen(); });
}

TWindowStyles::~TWindowStyles() = default;

QString TWindowStyles::ThemeOf(int style)
{
    // Only 15 and 21 have themes of their own; 20 and every other value, the skinned and
    // full-screen styles included, map to Sentimox.
    switch (style) {
    case wsClassic: return QStringLiteral("Default");
    case wsStripes: return QStringLiteral("Stripes");
    default: return QStringLiteral("Sentimox");
    }
}

QString TWindowStyles::StyleSheetOf(const QString& theme)
{
    if (theme == QLatin1String("Sentimox"))
        return QString::fromUtf8(kSentimox);
    if (theme == QLatin1String("Stripes"))
        return QString::fromUtf8(kStripes);
    // Any other theme, "Default" among them, gets an empty sheet, which leaves the window with the
    // platform's look.
    return {};
}

void TWindowStyles::ApplyTheme()
{
    // Project() dereferences the project pointer, so this must not run before a game is loaded.
    const int style = parts_.Project().WindowStyle;
    switch (style) {
    case wsClassic:
    case wsSentimox:
    case wsStripes:
        theme_ = ThemeOf(style);
        parts_.toolbar.show();
        parts_.window.statusBar()->show();
        break;
    // The skinned style loses the frame, toolbar and status bar; theme_ keeps its previous value,
    // which is Sentimox on the first game.
    case wsSkinned:
        SetFrameless(parts_.window, true);
        parts_.toolbar.hide();
        parts_.window.statusBar()->hide();
        break;
    default: break; // the full-screen styles and unknown ones keep the theme they have
    }
    // Runs for every style, so a skinned or full-screen game still carries the sheet of whatever
    // theme theme_ holds.
    parts_.window.setStyleSheet(StyleSheetOf(theme_));
}

void TWindowStyles::ApplyWindowStyle()
{
    const int style = parts_.Project().WindowStyle;
    // Each game starts with the project's skin, which SelectSkin also writes back.
    skinIndex_ = parts_.Project().StartSkinIndex;
    // Leave is called for every style before the new one is set up, and the skin is cleared the
    // same way for all but the skinned style.
    fullScreen_->Leave();
    fullScreenToggle_->setEnabled(style == wsFullScreen || style == wsSliding);
    if (style != wsSkinned)
        skin_->Clear();
    switch (style) {
    case wsSkinned:
        skin_->ApplySkin(skinIndex_);
        break;
    case wsFullScreen:
    case wsSliding:
        SetFrameless(parts_.window, true);
        fullScreen_->Enter(style == wsFullScreen);
        break;
    default: ApplyWorkArea(); break;
    }
    QScreen* screen = parts_.window.screen() ? parts_.window.screen() : QGuiApplication::primaryScreen();
    // Only the skinned window is centred, on the window's own screen or else the primary screen;
    // the other styles keep the geometry their branch gave.
    if (screen && style == wsSkinned)
        parts_.window.move(screen->geometry().center() - QPoint(parts_.window.width() / 2, parts_.window.height() / 2));
}

void TWindowStyles::ApplyWorkArea()
{
    // Frame, toolbar and status bar come back, since a skinned game before this one took them
    // away.
    SetFrameless(parts_.window, false);
    parts_.toolbar.show();
    parts_.window.statusBar()->show();
    if (!placed_) {
        // The first game fills the work area, unless the player's own placement was kept;
        // later games keep whatever size and place the player gave the window.
        placed_ = true;
        QScreen* screen = parts_.window.screen() ? parts_.window.screen() : QGuiApplication::primaryScreen();
        // A restored placement wins; only without one does the window take the work area and get a
        // TWorkAreaFit, which shrinks it by the frame once the window manager adds one.
        if (!RestorePlacement() && screen) {
            parts_.window.setGeometry(screen->availableGeometry());
            TWorkAreaFit::Watch(parts_.window);
        }
    }
    banners_->Show(0);
    // The play area must have its final size before the engine copies it below.
    LayOutNow(parts_.window);
    gui::TPzGR32GraphicEngine& engine = parts_.engine;
    engine.SetAlign(platform::TAlign::Client);
    engine.SetSize(parts_.playArea.width(), parts_.playArea.height());
}

bool TWindowStyles::RestorePlacement()
{
    services::TPzConfig* config = services::CurrentConfig();
    const std::string saved = config ? config->ReadString(kPlacementKey, {}) : std::string();
    // Missing settings or an empty value give false; restoreGeometry also gives false for data it
    // cannot read, and then the caller falls back to the work area.
    return !saved.empty() && parts_.window.restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(saved)));
}

void TWindowStyles::SavePlacement()
{
    services::TPzConfig* config = services::CurrentConfig();
    // Nothing is saved before the first framed layout or while the window is frameless, so skinned
    // and full-screen sizes never overwrite the player's framed placement.
    if (placed_ && config && !parts_.window.windowFlags().testFlag(Qt::FramelessWindowHint))
        config->WriteString(kPlacementKey, parts_.window.saveGeometry().toBase64().toStdString());
}

// Changing the frame re-creates the native window, which hides it; it shows again if it was
// shown. A window that has the frame asked for keeps its native window.
void SetFrameless(QWidget& window, bool frameless)
{
    if (window.windowFlags().testFlag(Qt::FramelessWindowHint) == frameless)
        return;
    const bool shown = window.isVisible();
    window.setWindowFlag(Qt::FramelessWindowHint, frameless);
    if (shown)
        window.show();
}

void TWindowStyles::ShowClock(const QString& text)
{
    // Both the skin and the full-screen helper get every clock text, whichever style is active.
    skin_->DrawClocks(text);
    fullScreen_->ShowClock(text);
}

void TWindowStyles::SelectSkin()
{
    package::TJigsawProject2& project = parts_.Project();
    app::TPzJigsawApplication& application = parts_.application;
    TfrmSelectSkin dialog(project, &parts_.window);
    dialog.SetSkinIndex(project.StartSkinIndex);
    // Cancelling, a negative index or the skin already in use changes nothing.
    if (dialog.exec() == QDialog::Accepted && dialog.SkinIndex() >= 0 && dialog.SkinIndex() != skinIndex_) {
        skinIndex_ = dialog.SkinIndex();
        // Written back to the project so the next ApplyWindowStyle starts with this skin.
        project.StartSkinIndex = skinIndex_;
        if (skin_->ApplySkin(skinIndex_)) {
            gui::TPzGR32GraphicEngine& engine = parts_.engine;
            application.RebuildWallpaper();
            // The board takes the engine's size as ApplySkin left it, before the window is centred
            // and everything is repainted.
            if (gui::TPzJigsawBoard* board = application.Board())
                board->SetSize(engine.GetWidth(), engine.GetHeight());
            if (QScreen* screen = parts_.window.screen())
                parts_.window.move(screen->geometry().center() - QPoint(parts_.window.width() / 2, parts_.window.height() / 2));
            application.CentreGhost();
            application.Workspace()->RepaintAll();
        }
    }
}

void TWindowStyles::ToggleFullScreen()
{
    QScreen* screen = parts_.window.screen() ? parts_.window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Only the size changes: the full-screen styles stay border-less. A new frame would
    // re-create the native window under the page window's web view, which Qt does not survive.
    const bool full = parts_.window.geometry() == screen->geometry();
    // Example: a 1920x1080 screen with a 40-pixel taskbar has a 1920x1040 available area; a window
    // at exactly 1920x1080 goes to that 1920x1040 area, and any other geometry goes to the full
    // 1920x1080.
    parts_.window.setGeometry(full ? screen->availableGeometry() : screen->geometry());
}

} // namespace shell
