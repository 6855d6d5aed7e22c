#pragma once

#include "package/ScriptItem.h"
#include "shell/WindowParts.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRegion>

#include <memory>
#include <vector>

namespace package {
class TJigsawProject2;
}

namespace shell {

class TBannerPlaces;
class TImageButton;

// The window shape of a skin picture: every run of non-black pixels of every row.
QRegion SkinRegion(const QImage& picture);

// The main window dressed in one of the project's skins: shaped by the skin picture, which is
// also the background, with the play area where the skin puts it, the skin's image buttons
// and its clock displays.
class TSkinnedWindow {
public:
    TSkinnedWindow(const TWindowParts& parts, TBannerPlaces& banners);
    ~TSkinnedWindow();

    // Dresses the window in skin `index` (the first one when out of range). False, changing
    // nothing, when the project has no skins or that skin is not for a skinned window.
    bool ApplySkin(int index);
    // Takes the skin off: no shape, no picture, no buttons or clocks.
    void Clear();
    // Draws the clock text on every clock display of the skin.
    void DrawClocks(const QString& text);

    int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    TImageButton* Button(int index) const { return buttons_.at(size_t(index)).button; }

private:
    struct TButtonHolder {
        uint32_t buttonId = 0;
        int32_t commandId = 0;
        QPointer<TImageButton> button;
        std::unique_ptr<package::TScriptItem> script;
    };
    struct TClockHolder {
        uint32_t id = 0;
        int x = 0;
        int y = 0;
        QImage background;
        QFont font;
        QColor color;
    };

    void CreateButtons(const package::TJigsawProject2& project, const std::vector<uint32_t>& ids);
    void Wire(TButtonHolder& holder);
    void CreateClocks(const package::TJigsawProject2& project, uint32_t skinId);
    void ClearButtons();

    const TWindowParts& parts_; // the window styles'
    TBannerPlaces& banners_;
    std::vector<TButtonHolder> buttons_;
    std::vector<TClockHolder> clocks_;
};

} // namespace shell
