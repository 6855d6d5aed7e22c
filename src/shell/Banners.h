#pragma once

#include "package/BannerSwitcher.h"
#include "shell/WindowParts.h"

#include <QLabel>

#include <memory>

namespace package {
class TBanner;
class TBannerContainer;
class TScriptItem;
}

namespace shell {


// A picture of a banner: clicking it runs the banner's script.
class TBannerImage : public QLabel {
    Q_OBJECT

public:
    explicit TBannerImage(QWidget* parent);
    void SetScript(package::TScriptItem* script) { script_ = script; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    package::TScriptItem* script_ = nullptr; // the project's
};

// The banners the main window shows: in the panel above the play area, or in the places a
// skin gives its banner containers.
class TBannerPlaces {
public:
    explicit TBannerPlaces(const TWindowParts& parts);
    ~TBannerPlaces();

    // The panel above the play area; the main window puts it into its layout.
    QWidget& Panel() { return *panel_; }
    // Starts the banners for the skin (0 outside the skinned style).
    void Show(uint32_t skinId);
    void Clear();

    int ImageCount() const { return images_.Count(); }
    TBannerImage& Image(int index) const { return static_cast<TBannerImage&>(images_.Items(index)); }
    package::TBannerSwitcher& Switcher(int index) const { return switchers_.Items(index); }

private:
    void Start(package::TBannerContainer& container, QWidget& parent, bool inPanel);
    void BannerSwitched(package::TBannerSwitcher& switcher);

    const TWindowParts& parts_; // the window styles'
    QWidget* panel_; // a child of the main window
    package::TBannerSwitcherManager switchers_;
    package::TBannerImageManager images_;
    // The panel's container: every banner of the project.
    std::unique_ptr<package::TBannerContainer> container_;
};

} // namespace shell
