#pragma once

#include "shell/WindowParts.h"

#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QWidget;

namespace shell {

class TBannerPlaces;
class TFullScreen;
class TSkinnedWindow;

// Gives a top-level window a frame or takes it away; nothing when it is as asked already.
void SetFrameless(QWidget& window, bool frameless);

// The look and layout of the main window for the project's window style: themed windows on
// the work area (15, 20, 21 and any unknown style), the skinned window (19) and the two
// full-screen styles (49 with the toolbar, 50 with the sliding toolbar); the banners and
// clocks that go with them, and the skin the player chooses.
class TWindowStyles {
public:
    enum TStyle : int { wsClassic = 15, wsSkinned = 19, wsSentimox = 20, wsStripes = 21, wsFullScreen = 49, wsSliding = 50 };

    explicit TWindowStyles(TWindowParts parts);
    ~TWindowStyles();

    // The toolbar theme of a style: "Default", "Sentimox" or "Stripes".
    static QString ThemeOf(int style);
    // The style sheet of a toolbar theme; empty for the platform's own look.
    static QString StyleSheetOf(const QString& theme);

    // The theme step, at every game start before the menus are built.
    void ApplyTheme();
    // The layout step, at every game start.
    void ApplyWindowStyle();
    // The clock text on the skin's clock displays and the full-screen clock item.
    void ShowClock(const QString& text);
    // The skin dialog; a new skin is applied while the game goes on.
    void SelectSkin();
    // Keeps the size and place of a framed window in the settings for the next start.
    void SavePlacement();

    const QString& Theme() const { return theme_; }
    int SkinIndex() const { return skinIndex_; }
    TSkinnedWindow& Skin() { return *skin_; }
    TFullScreen& FullScreen() { return *fullScreen_; }
    TBannerPlaces& Banners() { return *banners_; }

private:
    void ApplyWorkArea();
    bool RestorePlacement();
    void ToggleFullScreen();

    TWindowParts parts_;
    QString theme_;
    int skinIndex_ = 0;
    bool placed_ = false; // the framed window has had its first size and place
    std::unique_ptr<TBannerPlaces> banners_;
    std::unique_ptr<TSkinnedWindow> skin_;
    std::unique_ptr<TFullScreen> fullScreen_;
    QAction* fullScreenToggle_; // a child of the window
};

} // namespace shell
