/*
 * Holds one banner picture with its place, display time and click script, and a list that owns
 * banners. Setting the data decodes the picture's size with Qt's image reader, and setting the
 * event ID rebuilds the script's command, adding the URL for command 11, so the URL must already
 * be set. LoadFromStream reads the fields in the order SaveToStream writes them. TBanners draws
 * IDs that no listed banner has, and its Assign copies banners one by one, keeping the source IDs.
 */
#include "package/Banner.h"

#include "package/IdGenerator.h"
#include "package/ListIndex.h"
#include "package/StreamIO.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace package {

void TBanner::SetData(std::vector<uint8_t> data, TTypeData type)
{
    data_ = std::move(data);
    typeData_ = type;
    // Decoding after storing keeps Width and Height in step with the new data.
    Decode();
}

void TBanner::SetEventID(int32_t value)
{
    eventId_ = value;
    script_.SetID(value);
    // Clearing first keeps repeated calls from piling up parameters: calling with 11 twice still
    // leaves the URL as the single parameter.
    script_.Parameter().Clear();
    if (value == kOpenUrlCommand)
        AddText(script_, url_);
}

void TBanner::Decode()
{
    const char* format = typeData_ == TTypeData::tdJPG ? "JPEG" : typeData_ == TTypeData::tdBMP ? "BMP" : nullptr;
    if (!format)
        return;
    // fromRawData does not copy, so the reader reads data_ directly; this holds only while data_
    // is unchanged, which it is for this local's lifetime.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data_.data()),
                                               static_cast<qsizetype>(data_.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // size() gives the picture's dimensions without decoding all of its pixels.
    const QSize size = reader.size();
    // A picture that does not decode has no size.
    width_ = size.isValid() ? size.width() : 0;
    height_ = size.isValid() ? size.height() : 0;
}

void TBanner::Assign(const TBanner& source)
{
    if (&source == this)
        return;
    id_ = source.id_;
    data_ = source.data_;
    left_ = source.left_;
    top_ = source.top_;
    eventId_ = source.eventId_;
    interval_ = source.interval_;
    url_ = source.url_;
    typeData_ = source.typeData_;
    name_ = source.name_;
    // The script is copied as it is, not rebuilt by SetEventID, so any parameters beyond the URL
    // carry over.
    script_.Assign(source.script_);
    // Width and Height are recomputed from the copied data instead of being copied.
    Decode();
}

void TBanner::SaveToStream(rtl::TStream& stream) const
{
    io::WriteU32(stream, id_);
    io::WriteLengthText(stream, name_);
    io::WriteLengthText(stream, url_);
    io::WriteI32(stream, left_);
    io::WriteI32(stream, top_);
    io::WriteI32(stream, eventId_);
    io::WriteI32(stream, interval_);
    io::WriteU8(stream, static_cast<uint8_t>(typeData_));
    // The byte count comes before the bytes so LoadFromStream knows how many to read.
    io::WriteU32(stream, static_cast<uint32_t>(data_.size()));
    io::WriteBytes(stream, data_);
}

void TBanner::LoadFromStream(rtl::TStream& stream)
{
    id_ = io::ReadU32(stream);
    name_ = io::ReadLengthText(stream);
    url_ = io::ReadLengthText(stream);
    left_ = io::ReadI32(stream);
    top_ = io::ReadI32(stream);
    // Held back and applied through SetEventID at the end, so the script is rebuilt with the URL
    // already read.
    const int32_t eventId = io::ReadI32(stream);
    interval_ = io::ReadI32(stream);
    const auto type = static_cast<TTypeData>(io::ReadU8(stream));
    const uint32_t size = io::ReadU32(stream);
    SetData(io::ReadBytes(stream, size), type);
    SetEventID(eventId);
}

TBanner& TBanners::NewBanner()
{
    auto banner = std::make_unique<TBanner>();
    // The predicate accepts an ID only when no banner of the list has it yet.
    banner->SetID(DrawId([this](uint32_t id) { return !FindByID(id); }));
    banners_.push_back(std::move(banner));
    return *banners_.back();
}

TBanner* TBanners::FindByID(uint32_t id) const
{
    const auto at = std::find_if(banners_.begin(), banners_.end(), [id](const auto& b) { return b->ID() == id; });
    return at == banners_.end() ? nullptr : at->get();
}

TBanner& TBanners::Items(int index) const
{
    return *CheckedItem(banners_, index);
}

void TBanners::Assign(const TBanners& source)
{
    if (&source == this)
        return;
    // Clear frees the current banners, so any TBanner pointer into this list, such as a
    // container's, no longer points at a live banner.
    Clear();
    // NewBanner draws a fresh ID, and Assign then overwrites it with the source banner's ID.
    for (const auto& banner : source.banners_)
        NewBanner().Assign(*banner);
}

} // namespace package
