#pragma once

#include "package/ScriptItem.h"
#include "rtl/Stream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace package {

enum class TTypeData : uint8_t { tdJPG = 0, tdBMP = 1 };

// A picture the main window rotates in a panel or on a skin; clicking it runs its script.
class TBanner {
public:
    static constexpr int32_t kOpenUrlCommand = 11;

    TBanner() = default;
    TBanner(const TBanner&) = delete;
    TBanner& operator=(const TBanner&) = delete;

    uint32_t ID() const { return id_; }
    void SetID(uint32_t id) { id_ = id; }
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    const std::vector<uint8_t>& Data() const { return data_; }
    // Takes the picture file and decodes its size.
    void SetData(std::vector<uint8_t> data, TTypeData type);
    int32_t Left() const { return left_; }
    int32_t Top() const { return top_; }
    void SetPosition(int32_t left, int32_t top) { left_ = left, top_ = top; }
    int32_t EventID() const { return eventId_; }
    // Also sets the script's command; command 11 gets the URL as its only parameter.
    void SetEventID(int32_t value);
    int32_t Interval() const { return interval_; }
    void SetInterval(int32_t milliseconds) { interval_ = milliseconds; }
    const std::string& URL() const { return url_; }
    void SetURL(const std::string& url) { url_ = url; }
    TTypeData TypeData() const { return typeData_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    TScriptItem& Script() { return script_; }
    const TScriptItem& Script() const { return script_; }

    void Assign(const TBanner& source);

    // The stored banner: ID, name, URL, left, top, event ID, interval, data type, u32 size and
    // the picture. Reading sets the event ID after the URL, so command 11 gets its address.
    void SaveToStream(rtl::TStream& stream) const;
    void LoadFromStream(rtl::TStream& stream);

private:
    // Width and Height from the picture; a type other than JPEG or BMP leaves them alone.
    void Decode();

    uint32_t id_ = 0;
    std::string name_;
    std::vector<uint8_t> data_;
    int32_t left_ = 0;
    int32_t top_ = 0;
    int32_t eventId_ = 0;
    int32_t interval_ = 0;
    std::string url_;
    TTypeData typeData_ = TTypeData::tdJPG;
    int32_t width_ = 0;
    int32_t height_ = 0;
    TScriptItem script_;
};

// The project's banners; owns them.
class TBanners {
public:
    TBanners() = default;
    TBanners(const TBanners&) = delete;
    TBanners& operator=(const TBanners&) = delete;

    // Appends a banner with an ID no banner of the list has.
    TBanner& NewBanner();
    TBanner* FindByID(uint32_t id) const;
    TBanner& Items(int index) const;
    int Count() const { return static_cast<int>(banners_.size()); }
    void Clear() { banners_.clear(); }
    // Clears this list and appends copies of all banners of source, IDs included.
    void Assign(const TBanners& source);

private:
    std::vector<std::unique_ptr<TBanner>> banners_;
};

} // namespace package
