#pragma once

#include "package/Banner.h"
#include "rtl/Stream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace package {

// Banners shown together in one place: references into the project's banner list.
class TBannerContainer {
public:
    TBannerContainer() = default;
    TBannerContainer(const TBannerContainer&) = delete;
    TBannerContainer& operator=(const TBannerContainer&) = delete;

    int32_t Left() const { return left_; }
    int32_t Top() const { return top_; }
    void SetPosition(int32_t left, int32_t top) { left_ = left, top_ = top; }
    // The largest width and the largest height of the banners; 0 when empty.
    int32_t Width() const;
    int32_t Height() const;
    uint32_t SkinID() const { return skinId_; }
    void SetSkinID(uint32_t id) { skinId_ = id; }
    uint32_t ID() const { return id_; }
    void SetID(uint32_t id) { id_ = id; }
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    // The list the banner references point into; not owned.
    TBanners* Banners() const { return banners_; }
    void SetBanners(TBanners* banners) { banners_ = banners; }

    int Count() const { return static_cast<int>(items_.size()); }
    TBanner& Items(int index) const;
    void Add(TBanner& banner) { items_.push_back(&banner); }
    void Clear() { items_.clear(); }

    // ID, name, skin ID, u32 count and the banner IDs, left, top. Reading resolves each ID in
    // Banners() and leaves out IDs that no banner has.
    void SaveToStream(rtl::TStream& stream) const;
    void LoadFromStream(rtl::TStream& stream);

private:
    int32_t left_ = 0;
    int32_t top_ = 0;
    uint32_t skinId_ = 0;
    uint32_t id_ = 0;
    std::string name_;
    TBanners* banners_ = nullptr;
    std::vector<TBanner*> items_;
};

// The project's banner containers; owns them.
class TBannerContainerManager {
public:
    TBannerContainerManager() = default;
    TBannerContainerManager(const TBannerContainerManager&) = delete;
    TBannerContainerManager& operator=(const TBannerContainerManager&) = delete;

    TBanners* Banners() const { return banners_; }
    void SetBanners(TBanners* banners) { banners_ = banners; }

    // Appends a container with an unused ID that refers to this manager's banner list.
    TBannerContainer& NewContainer();
    TBannerContainer* FindByID(uint32_t id) const;
    TBannerContainer& Items(int index) const;
    int Count() const { return static_cast<int>(containers_.size()); }
    void Clear() { containers_.clear(); }
    // Copies every container; banner references are resolved by ID in this manager's list.
    void Assign(const TBannerContainerManager& source);

private:
    TBanners* banners_ = nullptr;
    std::vector<std::unique_ptr<TBannerContainer>> containers_;
};

} // namespace package
