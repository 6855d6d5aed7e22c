#pragma once

#include "graphics/Bitmap32.h"
#include "graphics/Geometry.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// How a surface control sits in its parent.
enum class TAlign { None, Client };

enum class TMouseButton { Left, Right, Middle };

// Modifier keys: 1 Shift, 2 Ctrl, 4 Alt.
using TShiftState = uint8_t;
constexpr TShiftState ssShift = 1, ssCtrl = 2, ssAlt = 4;

// Buttons held while the pointer moves.
using THeldButtons = uint8_t;
constexpr THeldButtons hbLeft = 1, hbRight = 2, hbMiddle = 4;

// One input event as the surface hands it on. Mouse events fill the position and button,
// key events the virtual key code (Escape 27, Enter 13, 'A' 65 ...), key presses the character.
struct TInputEvent {
    int X = 0;
    int Y = 0;
    TMouseButton Button = TMouseButton::Left;
    TShiftState Shift = 0;
    THeldButtons Held = 0;
    uint16_t Key = 0;
    char32_t Char = 0;
    // Wheel notches, positive away from the player.
    int Wheel = 0;
};

using TInputHandler = std::function<void(const TInputEvent&)>;

// The drawing surface of the graphic engine: a back buffer and the window control (or
// nothing, off screen) that shows it. The control repaints only the areas it is told about.
class TPzSurface {
public:
    TPzSurface();
    TPzSurface(const TPzSurface&) = delete;
    TPzSurface& operator=(const TPzSurface&) = delete;
    virtual ~TPzSurface();

    graphics::TBitmap32& Buffer() { return buffer_; }

    virtual int Left() const = 0;
    virtual int Top() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual int ClientWidth() const { return Width(); }
    virtual int ClientHeight() const { return Height(); }
    virtual void SetPosition(int left, int top) = 0;
    // The control's size; the back buffer keeps its own size.
    virtual void SetControlSize(int width, int height) = 0;
    virtual TAlign Align() const = 0;
    virtual void SetAlign(TAlign align) = 0;
    // The menu shown on a right click, or none; a QMenu for a window control.
    virtual void SetPopupMenu(QObject* menu) = 0;
    // The colour the control shows where the back buffer does not reach.
    virtual void SetBackgroundColor(graphics::TColor32 color) = 0;
    // Shows what was drawn into the back buffer since the last time: its changed area, or
    // all of it when nothing was recorded.
    virtual void Invalidate() = 0;
    // The window control, or none off screen.
    virtual QObject* Control() { return nullptr; }

    // An update of the back buffer; nesting is counted.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate() { --updateCount_; }
    int UpdateCount() const { return updateCount_; }

    // The input handler slot of that name ("OnMouseDown", "OnMouseUp", "OnMouseMove",
    // "OnMouseEnter", "OnMouseLeave", "OnDblClick", "OnKeyDown", "OnKeyUp", "OnKeyPress",
    // "OnMouseWheel", "OnResize" with the control's new size as X and Y), or none for another
    // name. A surface may publish fewer of them.
    virtual TInputHandler* Handler(const std::string& name);
    static const std::vector<std::string>& HandlerNames();
    // Calls the handler of that name when it is set.
    void Fire(const std::string& name, const TInputEvent& event);

protected:
    // The area to repaint now (see Invalidate); forgets the recorded changes.
    graphics::TRect TakeInvalidArea();

private:
    graphics::TBitmap32 buffer_;
    int updateCount_ = 0;
    std::vector<TInputHandler> handlers_;
};

} // namespace platform
