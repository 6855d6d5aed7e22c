#pragma once

#include "package/BannerContainer.h"
#include "package/ListIndex.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class QTimer;

namespace package {

// Rotates the banners of one container: each banner stays for its own interval; a container
// of one banner shows it once and keeps it.
class TBannerSwitcher {
public:
    using TNotifyEvent = std::function<void(TBannerSwitcher& sender)>;

    TBannerSwitcher();
    ~TBannerSwitcher();
    TBannerSwitcher(const TBannerSwitcher&) = delete;
    TBannerSwitcher& operator=(const TBannerSwitcher&) = delete;

    TBannerContainer* Banners() const { return container_; }
    void SetBanners(TBannerContainer* container) { container_ = container; }
    int BannerIndex() const { return index_; }
    // The image control the main window shows the banner in; not owned.
    QObject* Image() const { return image_; }
    void SetImage(QObject* image) { image_ = image; }
    TNotifyEvent OnSwitchBanner;

    void Start();
    // The timer's tick: on to the next banner.
    void Tick();

    // The timer as set: an interval of 0 never fires.
    int TimerInterval() const { return interval_; }
    bool TimerEnabled() const { return enabled_; }

private:
    void Show(int index);
    void SetTimer(bool enabled);

    TBannerContainer* container_ = nullptr;
    QPointer<QObject> image_;
    int index_ = 0;
    int interval_ = 0;
    bool enabled_ = false;
    std::unique_ptr<QTimer> timer_;
};

// The switchers the main window keeps for its banner places; owns them.
class TBannerSwitcherManager {
public:
    TBannerSwitcher& NewSwitcher();
    TBannerSwitcher& Items(int index) const { return *CheckedItem(switchers_, index); }
    int Count() const { return static_cast<int>(switchers_.size()); }
    void Clear() { switchers_.clear(); }

private:
    std::vector<std::unique_ptr<TBannerSwitcher>> switchers_;
};

// The image controls the main window creates for banners; owns them. A control that is also
// a child of a window is safe to free here: Qt unlinks it from its parent.
class TBannerImageManager {
public:
    template <class TImage, class... Args>
    TImage& NewImage(Args&&... args)
    {
        static_assert(std::is_base_of_v<QObject, TImage>);
        auto image = std::make_unique<TImage>(std::forward<Args>(args)...);
        TImage& result = *image;
        images_.push_back(std::move(image));
        return result;
    }
    QObject& Items(int index) const { return *CheckedItem(images_, index); }
    int Count() const { return static_cast<int>(images_.size()); }
    void Clear() { images_.clear(); }

private:
    std::vector<std::unique_ptr<QObject>> images_;
};

} // namespace package
