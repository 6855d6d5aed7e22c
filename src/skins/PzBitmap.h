#pragma once

#include "graphics/Bitmap32.h"
#include "graphics/PlatformColor.h"
#include "rtl/MemoryStream.h"
#include "rtl/PzComponent.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace skins {

enum TPzDrawStyle : uint8_t {
    pzdsStretch = 0,
    pzdsTile = 1,
    pzdsCenter = 2,
    pzdsTopLeft = 3,
    pzdsTopRight = 4,
    pzdsBottomLeft = 5,
    pzdsBottomRight = 6,
};

// The picture kinds a collection loads, as recorded in an item's Kind.
enum TPzPictureKind : uint8_t {
    pkJPEG = 0,
    pkBMP = 1,
    pkGIF = 2,
    pkPNG = 3,
    pkUnknown = 255,
};

// Change codes a collection announces.
enum TPzBitmapChange : int {
    bcStyle = 3,
    bcCleared = 4,
    bcBackgroundColor = 5,
    bcPicture = 6,
    bcSize = 8,
};

class TPzCustomBitmapCollection;

// One picture of a collection with the bytes it was loaded from and its place in an animation.
class TPzCustomBitmapItem {
public:
    using TChangeEvent = std::function<void(TPzCustomBitmapItem* sender, int code)>;

    TPzCustomBitmapItem() = default;
    TPzCustomBitmapItem(const TPzCustomBitmapItem&) = delete;
    TPzCustomBitmapItem& operator=(const TPzCustomBitmapItem&) = delete;
    virtual ~TPzCustomBitmapItem() = default;

    rtl::TMemoryStream& SourceData() { return sourceData_; }
    const rtl::TMemoryStream& SourceData() const { return sourceData_; }
    uint8_t Kind = pkUnknown;
    uint8_t Disposal = 0;
    int32_t Delay = 100;
    int32_t X = 0;
    int32_t Y = 0;
    graphics::TPlatformColor TransparentColor = graphics::clNone;
    std::string Note;
    TChangeEvent OnChange;

    TPzDrawStyle Style() const { return style_; }
    // The item's one new virtual operation; stores the style and announces code 3.
    virtual void SetStyle(TPzDrawStyle style);

    graphics::TBitmap32& Bitmap() { return bitmap_; }
    const graphics::TBitmap32& Bitmap() const { return bitmap_; }
    // Copies the picture in and announces code 6.
    void SetBitmap(const graphics::TBitmap32& bitmap);
    // Announces code 6; called after the picture was changed in place.
    void BitmapChanged();

    // The collection this item is the background of (none for the items of Items).
    TPzCustomBitmapCollection* OwnerCollection() const { return ownerCollection_; }
    // The collection whose Items hold this item (none for a background).
    TPzCustomBitmapCollection* Collection() const { return collection_; }

    // Copies picture, kind, source bytes, transparent colour, delay, disposal, note and
    // position, and sets the destination's style through its setter.
    void AssignTo(TPzCustomBitmapItem& destination) const;

private:
    friend class TPzCustomBitmapCollection;

    void Changed(int code);

    rtl::TMemoryStream sourceData_;
    TPzDrawStyle style_ = pzdsStretch;
    graphics::TBitmap32 bitmap_;
    TPzCustomBitmapCollection* ownerCollection_ = nullptr;
    TPzCustomBitmapCollection* collection_ = nullptr;
};

// An ordered set of pictures with a logical size and a background colour: the frames of an
// animated picture, or (derived) the theme bitmaps of a skin.
class TPzCustomBitmapCollection : public rtl::TPzComponent {
public:
    using TNotifyHandler = std::function<void(TPzCustomBitmapCollection* sender)>;

    TPzCustomBitmapCollection();
    ~TPzCustomBitmapCollection() override;

    int Count() const { return static_cast<int>(items_.size()); }
    // Raises rtl::EListError for an index outside 0 .. Count - 1.
    TPzCustomBitmapItem& Items(int index) const;
    TPzCustomBitmapItem& Add();
    // Empties Items and announces code 4.
    void Clear();
    // Adds items until Items holds count.
    void EnsureCount(int count);

    TPzCustomBitmapItem& Background() { return *background_; }
    graphics::TPlatformColor BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(graphics::TPlatformColor color);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Nothing when unchanged; otherwise stores the size and announces code 8.
    void SetSize(int width, int height);

    // While the lock is above 0 no change is announced; ending an update announces nothing.
    void BeginUpdate() override;
    void EndUpdate() override;
    int UpdateLock() const { return updateLock_; }
    // Tells every linked control to repaint, every linked component that its properties
    // changed, and every notify handler about the collection; unless locked.
    void Changed(int code);

    void AddLinkedControl(QObject* control);
    void AddLinkedComponent(rtl::TPzComponent* component);
    void AddNotifyItem(rtl::TPzComponent* component, TNotifyHandler handler);

    // The animated picture's loader: a BMP file, or a JPEG file whose marker name ("JFIF" or
    // "Exif") stands at byte 6 (looked for there when sniffAtSix, else at the stream's
    // position); one item, and the collection takes the picture's size.
    void LoadFromStream(rtl::TStream& stream, bool sniffAtSix);

protected:
    // The collection's one new virtual operation: a new item of the collection's item class.
    virtual std::unique_ptr<TPzCustomBitmapItem> ItemClass() const;
    void ComponentRemoved(rtl::TPzComponent* component) override;

private:
    void Adopt(TPzCustomBitmapItem& item);

    std::vector<std::unique_ptr<TPzCustomBitmapItem>> items_;
    std::vector<QPointer<QObject>> linkedControls_;
    std::vector<rtl::TPzComponent*> linkedComponents_;
    std::vector<std::pair<rtl::TPzComponent*, TNotifyHandler>> notifyItems_;
    graphics::TPlatformColor backgroundColor_ = graphics::clAppWorkSpace;
    int updateLock_ = 0;
    std::unique_ptr<TPzCustomBitmapItem> background_;
    int width_ = 0;
    int height_ = 0;
    int linkCounter_ = 0;
};

// The collection the program publishes; it adds nothing.
class TPzBitmapCollection : public TPzCustomBitmapCollection {};

// Every pixel of the colour (compared on red, green and blue) becomes fully transparent.
void MakeColorTransparent(graphics::TBitmap32& bitmap, graphics::TColor32 color);

// Decodes a picture of the given kind from the stream's position to its end. JPEG, BMP and
// PNG go to the target item (or item 0 of a target collection); a GIF fills a collection
// with one item per frame (an item takes the first frame). Other kinds decode nothing.
void LoadPicture(TPzCustomBitmapItem& target, rtl::TStream& stream, uint8_t kind);
void LoadPicture(TPzCustomBitmapCollection& target, rtl::TStream& stream, uint8_t kind);
// LoadPicture into the item, or into item index of a collection (grown as needed; a GIF
// fills the collection with its frames); the item then keeps a copy of the whole stream as
// SourceData, and the kind.
void LoadItemPicture(TPzCustomBitmapItem& target, rtl::TStream& stream, uint8_t kind);
void LoadItemPicture(TPzCustomBitmapCollection& target, rtl::TStream& stream, uint8_t kind, int index);
// LoadItemPicture from a file, the kind chosen by its extension; a missing file (or anything
// but a regular file) loads nothing.
void LoadFromFile(TPzCustomBitmapItem& target, const std::string& fileName);
void LoadFromFile(TPzCustomBitmapCollection& target, const std::string& fileName, int index);
// The kind of a file name's extension: .jpg/.jpeg 0, .bmp 1, .gif 2, .png 3, else 255.
uint8_t PictureKindOfFile(const std::string& fileName);

// The registry of bitmap item classes by name; "Standard" names TPzCustomBitmapItem.
using TBitmapItemFactory = std::function<std::unique_ptr<TPzCustomBitmapItem>()>;
void RegisterBitmapItemClass(const std::string& name, TBitmapItemFactory factory);
// The factory registered under name (compared without regard to case), or none.
TBitmapItemFactory FindBitmapItemClass(const std::string& name);

} // namespace skins
