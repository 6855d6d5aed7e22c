/*
 * Keeps banner containers that point at banners owned by a TBanners list, and a manager that owns
 * the containers. A container stores only banner pointers, so saving writes banner IDs and loading
 * turns them back into pointers through the list set by SetBanners, which must therefore be set
 * before LoadFromStream. The manager links each new container to its own list, and its Assign
 * rebuilds containers by looking up banner IDs in that list.
 */
#include "package/BannerContainer.h"

#include "package/IdGenerator.h"
#include "package/ListIndex.h"
#include "package/StreamIO.h"

#include <algorithm>

namespace package {

int32_t TBannerContainer::Width() const
{
    int32_t width = 0;
    // The size is taken per axis: a 100×40 and a 60×80 banner give a width of 100 and a height of
    // 80.
    for (const TBanner* banner : items_)
        width = std::max(width, banner->Width());
    return width;
}

int32_t TBannerContainer::Height() const
{
    int32_t height = 0;
    for (const TBanner* banner : items_)
        height = std::max(height, banner->Height());
    return height;
}

TBanner& TBannerContainer::Items(int index) const
{
    return *CheckedItem(items_, index);
}

void TBannerContainer::SaveToStream(rtl::TStream& stream) const
{
    io::WriteU32(stream, id_);
    io::WriteLengthText(stream, name_);
    io::WriteU32(stream, skinId_);
    io::WriteU32(stream, static_cast<uint32_t>(items_.size()));
    for (const TBanner* banner : items_)
        io::WriteU32(stream, banner->ID());
    io::WriteI32(stream, left_);
    io::WriteI32(stream, top_);
}

void TBannerContainer::LoadFromStream(rtl::TStream& stream)
{
    id_ = io::ReadU32(stream);
    name_ = io::ReadLengthText(stream);
    skinId_ = io::ReadU32(stream);
    const uint32_t count = io::ReadU32(stream);
    // The product is taken in 64 bits, so a count of 0xFFFFFFFF asks for about 17 billion bytes
    // instead of wrapping round to a small number.
    stream.RequireRemaining(int64_t(count) * 4);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t id = io::ReadU32(stream);
        // Without a banner list every ID is dropped, and so is an ID the list lacks, so Count can
        // end up below the stored count. Loading appends to items_ without clearing it.
        if (TBanner* banner = banners_ ? banners_->FindByID(id) : nullptr)
            items_.push_back(banner);
    }
    left_ = io::ReadI32(stream);
    top_ = io::ReadI32(stream);
}

TBannerContainer& TBannerContainerManager::NewContainer()
{
    auto container = std::make_unique<TBannerContainer>();
    container->SetID(DrawId([this](uint32_t id) { return !FindByID(id); }));
    // The container shares the manager's list pointer, which is null until SetBanners is called on
    // the manager.
    container->SetBanners(banners_);
    containers_.push_back(std::move(container));
    return *containers_.back();
}

TBannerContainer* TBannerContainerManager::FindByID(uint32_t id) const
{
    const auto at = std::find_if(containers_.begin(), containers_.end(),
                                 [id](const auto& c) { return c->ID() == id; });
    return at == containers_.end() ? nullptr : at->get();
}

TBannerContainer& TBannerContainerManager::Items(int index) const
{
    return *CheckedItem(containers_, index);
}

void TBannerContainerManager::Assign(const TBannerContainerManager& source)
{
    if (&source == this)
        return;
    Clear();
    for (const auto& from : source.containers_) {
        TBannerContainer& to = NewContainer();
        to.SetPosition(from->Left(), from->Top());
        // NewContainer drew a fresh ID; it is replaced here by the source container's ID.
        to.SetID(from->ID());
        to.SetSkinID(from->SkinID());
        to.SetName(from->Name());
        // Banners are looked up by ID in this manager's list, not the source's: a container ends
        // up pointing at this list's banner with that ID, and IDs this list lacks are dropped.
        for (int i = 0; i < from->Count(); ++i)
            if (TBanner* banner = banners_ ? banners_->FindByID(from->Items(i).ID()) : nullptr)
                to.Add(*banner);
    }
}

} // namespace package
