/*
 * Holds pictures with the bytes they came from, and loads them by picture kind. Each item reports
 * changes through its OnChange callback. A collection owns its items and its background item, and
 * sets their callbacks to its own Changed. Changed passes every change, unless an update lock is
 * held, to linked controls, linked components and notify handlers. The loaders decode into an item
 * or into a collection's frames, then record the source bytes. A registry maps lowercase names to
 * item factories.
 */
#include "skins/PzBitmap.h"

#include "graphics/BmpCodec.h"
#include "graphics/GifCodec.h"
#include "graphics/JpegCodec.h"
#include "graphics/PngCodec.h"
#include "rtl/FileStream.h"
#include "rtl/StringList.h"

#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>
#include <map>

namespace skins {

using graphics::TBitmap32;

// ---- item ----

void TPzCustomBitmapItem::Changed(int code)
{
    // Nothing happens for an item whose OnChange is empty, such as a free-standing item not
    // adopted by a collection.
    if (OnChange)
        OnChange(this, code);
}

void TPzCustomBitmapItem::SetStyle(TPzDrawStyle style)
{
    style_ = style;
    Changed(bcStyle);
}

void TPzCustomBitmapItem::SetBitmap(const TBitmap32& bitmap)
{
    bitmap_ = bitmap;
    BitmapChanged();
}

void TPzCustomBitmapItem::BitmapChanged()
{
    Changed(bcPicture);
}

void TPzCustomBitmapItem::AssignTo(TPzCustomBitmapItem& destination) const
{
    // Without this guard, clearing the destination's source data would empty the very bytes about
    // to be saved.
    if (&destination == this)
        return;
    destination.Kind = Kind;
    destination.sourceData_.Clear();
    sourceData_.SaveToStream(destination.sourceData_);
    // The copy is rewound so that readers of the destination's SourceData start at its first byte.
    destination.sourceData_.SetPosition(0);
    destination.TransparentColor = TransparentColor;
    destination.Delay = Delay;
    destination.Disposal = Disposal;
    destination.Note = Note;
    destination.X = X;
    destination.Y = Y;
    // The picture and style go through the setters, so the destination announces codes 6 and 3
    // through its own OnChange, and a derived SetStyle override runs. OnChange and the collection
    // links are not copied.
    destination.SetBitmap(bitmap_);
    destination.SetStyle(style_);
}

// ---- collection ----

TPzCustomBitmapCollection::TPzCustomBitmapCollection()
{
    // The background is outside items_ but forwards its changes the same way, marked by
    // ownerCollection_ rather than collection_.
    background_ = std::make_unique<TPzCustomBitmapItem>();
    background_->ownerCollection_ = this;
    background_->OnChange = [this](TPzCustomBitmapItem*, int code) { Changed(code); };
}

TPzCustomBitmapCollection::~TPzCustomBitmapCollection() = default;

std::unique_ptr<TPzCustomBitmapItem> TPzCustomBitmapCollection::ItemClass() const
{
    return std::make_unique<TPzCustomBitmapItem>();
}

void TPzCustomBitmapCollection::Adopt(TPzCustomBitmapItem& item)
{
    item.collection_ = this;
    // The callback captures this; it stays valid because the collection owns the item through
    // items_.
    item.OnChange = [this](TPzCustomBitmapItem*, int code) { Changed(code); };
}

TPzCustomBitmapItem& TPzCustomBitmapCollection::Items(int index) const
{
    // For example, Items(5) on a collection of 5 items throws "List index out of bounds (5)".
    if (index < 0 || index >= Count())
        throw rtl::EListError("List index out of bounds (" + std::to_string(index) + ")");
    return *items_[static_cast<size_t>(index)];
}

TPzCustomBitmapItem& TPzCustomBitmapCollection::Add()
{
    // The new item comes from the virtual ItemClass, so a derived collection fills itself with its
    // own item type. Adding announces nothing.
    items_.push_back(ItemClass());
    Adopt(*items_.back());
    return *items_.back();
}

void TPzCustomBitmapCollection::Clear()
{
    items_.clear();
    // Clearing announces code 4 even when Items was already empty.
    Changed(bcCleared);
}

void TPzCustomBitmapCollection::EnsureCount(int count)
{
    // A count at or below Count adds nothing; growing is silent because Add announces nothing.
    while (Count() < count)
        Add();
}

void TPzCustomBitmapCollection::SetBackgroundColor(graphics::TPlatformColor color)
{
    backgroundColor_ = color;
    Changed(bcBackgroundColor);
}

void TPzCustomBitmapCollection::SetSize(int width, int height)
{
    // An unchanged size announces nothing, so repeated loads of same-sized pictures do not trigger
    // repaints.
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    Changed(bcSize);
}

void TPzCustomBitmapCollection::BeginUpdate()
{
    ++updateLock_;
}

void TPzCustomBitmapCollection::EndUpdate()
{
    // EndUpdate only lowers the lock. The caller must announce any change made while it was
    // locked, and must balance every BeginUpdate.
    --updateLock_;
}

// The change code is ignored: every listener is told about every change.
void TPzCustomBitmapCollection::Changed(int)
{
    if (updateLock_ > 0)
        return;
    // QPointer turns null when its control is destroyed, so destroyed controls are skipped but
    // stay in the list. invokeMethod calls the control's "update" slot by name and does nothing
    // for an object without one.
    for (const QPointer<QObject>& control : linkedControls_)
        if (control)
            QMetaObject::invokeMethod(control.data(), "update");
    for (rtl::TPzComponent* component : linkedComponents_)
        component->PropertiesChanged(component);
    for (auto& [component, handler] : notifyItems_)
        if (handler)
            handler(this);
}

void TPzCustomBitmapCollection::AddLinkedControl(QObject* control)
{
    if (control)
        linkedControls_.emplace_back(control);
}

void TPzCustomBitmapCollection::AddLinkedComponent(rtl::TPzComponent* component)
{
    if (!component)
        return;
    linkedComponents_.push_back(component);
    // Watch the component so it is forgotten when it goes away.
    LinkComponentProperty(component, "linkedobject" + std::to_string(++linkCounter_));
}

void TPzCustomBitmapCollection::AddNotifyItem(rtl::TPzComponent* component, TNotifyHandler handler)
{
    // A handler registered with no component is kept without a link.
    notifyItems_.emplace_back(component, std::move(handler));
    if (component)
        LinkComponentProperty(component, "notifyitem" + std::to_string(++linkCounter_));
}

void TPzCustomBitmapCollection::ComponentRemoved(rtl::TPzComponent* component)
{
    // Every linked entry of the component is removed, but only the first notify handler registered
    // with it.
    std::erase(linkedComponents_, component);
    const auto item = std::find_if(notifyItems_.begin(), notifyItems_.end(),
                                   [&](const auto& pair) { return pair.first == component; });
    if (item != notifyItems_.end())
        notifyItems_.erase(item);
    rtl::TPzComponent::ComponentRemoved(component);
}

namespace {

std::vector<uint8_t> ReadRest(rtl::TStream& stream)
{
    // A negative Remaining is treated as nothing left, giving an empty buffer.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<int64_t>(stream.Remaining(), 0)));
    stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    return bytes;
}

} // namespace

void TPzCustomBitmapCollection::LoadFromStream(rtl::TStream& stream, bool sniffAtSix)
{
    if (sniffAtSix)
        stream.SetPosition(6);
    Clear();
    // This creates item 0, so Items(0) below cannot throw.
    Add().Delay = 100;
    char marker[4];
    stream.ReadBuffer(marker, 4);
    // The marker is compared in lowercase, so "JFIF" and "Exif" both match.
    const std::string name = rtl::LowerCase(std::string(marker, 4));
    // The stream is rewound so the decoder gets the whole stream, not just what follows the
    // marker.
    stream.SetPosition(0);
    TPzCustomBitmapItem& item = Items(0);
    // Any other marker is decoded as BMP. On this path nothing is locked, so the picture (code 6)
    // and then the size (code 8) are both announced.
    if (name != "jfif" && name != "exif") {
        item.SetBitmap(graphics::DecodeBMP(ReadRest(stream)));
        SetSize(item.Bitmap().Width(), item.Bitmap().Height());
        return;
    }
    // The lock holds back the size and picture announcements of a JPEG. The catch releases it
    // before rethrowing, so a decoding error does not leave the collection silenced.
    BeginUpdate();
    try {
        TBitmap32 picture = graphics::DecodeJPEG(ReadRest(stream));
        SetSize(picture.Width(), picture.Height());
        item.SetBitmap(picture);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// ---- loading pictures ----

void MakeColorTransparent(TBitmap32& bitmap, graphics::TColor32 color)
{
    // Pixels are matched on red, green and blue only. A match keeps its colour but gets alpha 0:
    // with color 0xFF00FF00, a pixel 0x8000FF00 becomes 0x0000FF00.
    const graphics::TColor32 rgb = color & 0x00FFFFFF;
    graphics::TColor32* p = bitmap.Bits();
    // The pixel count is computed in size_t so that width times height cannot overflow int.
    for (size_t i = 0, n = size_t(bitmap.Width()) * bitmap.Height(); i < n; ++i)
        if ((p[i] & 0x00FFFFFF) == rgb)
            p[i] = rgb;
    // Changed on the full bounds tells the bitmap's users that its pixels were changed in place.
    bitmap.Changed(bitmap.BoundsRect());
}

namespace {

// The single picture of a JPEG, BMP or PNG stream; false for other kinds.
bool DecodeSingle(rtl::TStream& stream, uint8_t kind, TBitmap32& out)
{
    switch (kind) {
    case pkJPEG:
        out = graphics::DecodeJPEG(ReadRest(stream));
        return true;
    case pkBMP:
        out = graphics::DecodeBMP(ReadRest(stream));
        return true;
    case pkPNG:
        out = graphics::DecodePNG(ReadRest(stream));
        return true;
    default:
        return false;
    }
}

} // namespace

// A GIF sets only the first frame, as decoded. Any other kind leaves the target untouched.
void LoadPicture(TPzCustomBitmapItem& target, rtl::TStream& stream, uint8_t kind)
{
    TBitmap32 picture;
    if (DecodeSingle(stream, kind, picture)) {
        target.SetBitmap(picture);
    } else if (kind == pkGIF) {
        graphics::TGifPicture gif = graphics::DecodeGIF(ReadRest(stream));
        target.SetBitmap(gif.Frames.front().Bitmap);
    }
}

void LoadPicture(TPzCustomBitmapCollection& target, rtl::TStream& stream, uint8_t kind)
{
    // Without a GIF only item 0 is set, so Items(0) raises EListError on an empty collection.
    if (kind != pkGIF) {
        TBitmap32 picture;
        if (DecodeSingle(stream, kind, picture))
            target.Items(0).SetBitmap(picture);
        return;
    }
    graphics::TGifPicture gif = graphics::DecodeGIF(ReadRest(stream));
    target.SetBackgroundColor(graphics::PlatformColorOf(gif.BackgroundColor));
    // Frames are drawn onto a picture of the logical screen's size.
    target.SetSize(gif.Width, gif.Height);
    // The collection grows to the frame count but never shrinks; items beyond the frames keep
    // their old pictures.
    target.EnsureCount(static_cast<int>(gif.Frames.size()));
    for (size_t i = 0; i < gif.Frames.size(); ++i) {
        graphics::TGifFrame& frame = gif.Frames[i];
        TPzCustomBitmapItem& item = target.Items(static_cast<int>(i));
        if (frame.HasTransparentColor)
            MakeColorTransparent(frame.Bitmap, frame.TransparentColor);
        item.SetBitmap(frame.Bitmap);
        item.Delay = frame.Delay;
        item.Disposal = frame.Disposal;
        // Each frame keeps its own offset on the logical screen, with its delay and disposal for
        // animation.
        item.X = frame.X;
        item.Y = frame.Y;
    }
}

namespace {

void RecordSource(TPzCustomBitmapItem& item, rtl::TStream& stream, uint8_t kind)
{
    // The source is copied from the stream's start, wherever decoding began. This must run after
    // decoding, because it moves the stream.
    stream.SetPosition(0);
    item.SourceData().Clear();
    item.SourceData().CopyFrom(stream, 0);
    item.SourceData().SetPosition(0);
    item.Kind = kind;
}

} // namespace

void LoadItemPicture(TPzCustomBitmapItem& target, rtl::TStream& stream, uint8_t kind)
{
    LoadPicture(target, stream, kind);
    RecordSource(target, stream, kind);
}

void LoadItemPicture(TPzCustomBitmapCollection& target, rtl::TStream& stream, uint8_t kind, int index)
{
    // The collection is grown first so that Items(index) is valid, for example index 2 on an empty
    // collection adds 3 items.
    target.EnsureCount(index + 1);
    TPzCustomBitmapItem& item = target.Items(index);
    // A GIF fills the whole collection with its frames; a single picture goes to the item.
    if (kind == pkGIF)
        LoadPicture(target, stream, kind);
    else
        LoadPicture(item, stream, kind);
    // For a GIF the frames fill the collection from item 0, but the source bytes and kind are
    // recorded on item index.
    RecordSource(item, stream, kind);
}

uint8_t PictureKindOfFile(const std::string& fileName)
{
    // QFileInfo::suffix is the text after the last dot, so "Photo.JPEG" gives pkJPEG, "a.tar.gz"
    // gives "gz" and pkUnknown, and a name without a dot also gives pkUnknown.
    const std::string suffix = rtl::LowerCase(QFileInfo(QString::fromStdString(fileName)).suffix().toStdString());
    if (suffix == "jpg" || suffix == "jpeg")
        return pkJPEG;
    if (suffix == "bmp")
        return pkBMP;
    if (suffix == "gif")
        return pkGIF;
    if (suffix == "png")
        return pkPNG;
    return pkUnknown;
}

namespace {

// Only regular files: a name from a game package must not make us read a device or a pipe
// (which, like a missing name, loads nothing); an oversized file is refused.
bool PictureFileExists(const std::string& fileName)
{
    if (!QFileInfo(QString::fromStdString(fileName)).isFile())
        return false;
    rtl::RequireRegularFile(fileName);
    return true;
}

} // namespace

void LoadFromFile(TPzCustomBitmapItem& target, const std::string& fileName)
{
    if (!PictureFileExists(fileName))
        return;
    rtl::TFileStream file(fileName, rtl::TFileStream::Mode::Read);
    // With pkUnknown nothing is decoded, but the item still records the file's bytes and Kind 255.
    LoadItemPicture(target, file, PictureKindOfFile(fileName));
}

void LoadFromFile(TPzCustomBitmapCollection& target, const std::string& fileName, int index)
{
    if (!PictureFileExists(fileName))
        return;
    rtl::TFileStream file(fileName, rtl::TFileStream::Mode::Read);
    LoadItemPicture(target, file, PictureKindOfFile(fileName), index);
}

// ---- registry ----

namespace {

std::map<std::string, TBitmapItemFactory>& Registry()
{
    // A function-local static is created on first use, so it exists before any registration made
    // during static initialisation.
    static std::map<std::string, TBitmapItemFactory> registry{
        {"standard", [] { return std::make_unique<TPzCustomBitmapItem>(); }}};
    return registry;
}

} // namespace

void RegisterBitmapItemClass(const std::string& name, TBitmapItemFactory factory)
{
    // Names are stored in lowercase, so registering "Standard" replaces the built-in factory.
    Registry()[rtl::LowerCase(name)] = std::move(factory);
}

TBitmapItemFactory FindBitmapItemClass(const std::string& name)
{
    const auto it = Registry().find(rtl::LowerCase(name));
    // An unknown name gives an empty function, which callers must test before calling.
    return it == Registry().end() ? TBitmapItemFactory{} : it->second;
}

} // namespace skins
