#pragma once

#include "graphics/Bitmap32.h"
#include "graphics/Geometry.h"
#include "graphics/PlatformColor.h"
#include "platform/PzSurface.h"
#include "rtl/Exceptions.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace gui {

// The state a drawn control passes when it asks whether it may paint; the engine does not
// look inside it.
using TPzGUIDrawState = uint32_t;

// A surface operation called before CreateSurface.
class EGraphicEngineError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// The single drawing surface of the game window. Every drawn control, the board and the
// application layer paint into it; nobody paints into the window directly. Colours are
// platform colours (blue-green-red or a system colour), converted when drawn.
class TPzCustomGraphicEngine {
public:
    TPzCustomGraphicEngine();
    TPzCustomGraphicEngine(const TPzCustomGraphicEngine&) = delete;
    TPzCustomGraphicEngine& operator=(const TPzCustomGraphicEngine&) = delete;
    virtual ~TPzCustomGraphicEngine();

    // The surface, once CreateSurface made it (not owned here).
    platform::TPzSurface* SurfaceControl() const { return surfaceControl_; }
    QObject* PopupMenu() const { return popupMenu_; }
    graphics::TBitmap32& ScratchBitmap() { return *scratchBitmap_; }
    int UpdateDepth() const { return updateDepth_; }

    // Virtual operations, in slot order.
    virtual int GetHeight() = 0;
    virtual int GetWidth() = 0;
    virtual int GetLeft() = 0;
    virtual int GetTop() = 0;
    virtual platform::TAlign GetAlign() = 0;
    virtual void SetAlign(platform::TAlign value) = 0;
    virtual void SetPopupMenu(QObject* menu);
    virtual int GetClientHeight() = 0;
    virtual int GetClientWidth() = 0;
    virtual void SetClientHeight(int value) = 0;
    virtual void SetClientWidth(int value) = 0;
    virtual void Invalidate() = 0;
    // parent: the widget the surface control goes into; none makes an off-screen surface.
    virtual void CreateSurface(QObject* parent) = 0;
    virtual void DestroySurface() = 0;
    virtual void SetSize(int width, int height);
    virtual void SetPosition(int left, int top) = 0;
    virtual void Clear(graphics::TPlatformColor color) = 0;
    virtual bool CanPaintControl(TPzGUIDrawState state);
    virtual bool LoadImage(const graphics::TBitmap32& source);
    virtual void DrawSkinFrame(const graphics::TRect& rect, const std::string& skinName, bool shadow);
    virtual void DrawSkinPart(const graphics::TRect& rect, const std::string& skinName, int partIndex);
    virtual void DrawText(int x, int y, graphics::TPlatformColor color, const std::string& text);
    virtual void DrawBitmap(const graphics::TRect& dstRect, const graphics::TRect& srcRect,
                            const graphics::TBitmap32& bitmap);
    virtual void DrawBox(const graphics::TRect& rect, graphics::TPlatformColor color, uint8_t alpha);
    virtual void BeginUpdate();
    virtual void EndUpdate();
    virtual int TextWidth(const std::string& text);
    // A repaint of one area of the back buffer: drawing stays inside rect until ResetClipRect.
    // False when the engine cannot limit its drawing (then the whole area is repainted).
    virtual bool SetClipRect(const graphics::TRect& rect);
    virtual void ResetClipRect();
    // The area being repainted, or none when it is all of it.
    virtual std::optional<graphics::TRect> ClipRect() const;

protected:
    platform::TPzSurface* surfaceControl_ = nullptr;
    QObject* popupMenu_ = nullptr;

private:
    std::unique_ptr<graphics::TBitmap32> scratchBitmap_;
    int32_t updateDepth_ = 0;
};

// The engine of the program, created at start (CurrentGraphicEngineScope); none outside.
TPzCustomGraphicEngine* CurrentGraphicEngine();
// Installs an engine as the program's (or none); used by the scope that owns it.
void SetCurrentGraphicEngine(TPzCustomGraphicEngine* engine);

} // namespace gui
