#pragma once

#include "graphics/Bitmap32.h"
#include "graphics/Geometry.h"
#include "gui/PzGUIObject.h"
#include "gui/PzGraphicEngine.h"

#include <cstdint>
#include <functional>
#include <string>

namespace gui {

class TPzCommandSink;

// Mouse input of the drawn interface; a wheel turned one notch away from or towards the
// player is one mkWheelUp or mkWheelDown event at the pointer.
enum TPzMouseKind : uint8_t { mkDown = 0, mkUp = 1, mkMove = 2, mkEnter = 5, mkLeave = 6, mkWheelUp = 7, mkWheelDown = 8 };
// The middle button is told apart only by controls that use it; others take it as mbOther.
enum TPzMouseButton : uint8_t { mbNone = 0, mbLeft = 1, mbOther = 2, mbMiddle = 3 };
// Shift set bits.
enum TPzShiftBits : uint8_t { ssShift = 1, ssCtrl = 2, ssAlt = 4 };
// Key input kinds: a key went down or up (virtual key code), or a character was typed.
enum TPzKeyKind : uint8_t { kkDown = 0, kkUp = 1, kkChar = 2 };

// What GetDrawState answers: normal, the mouse is over the control, or disabled.
constexpr TPzGUIDrawState dsNormal = 0;
constexpr TPzGUIDrawState dsHot = 1;
constexpr TPzGUIDrawState dsDisabled = 4;

// A drawn control: position, size, visibility, enabling, caption, focus, painting and the
// routing of mouse and key input to its children.
class TPzGUIControl : public TPzGUIObject {
public:
    using TNotifyEvent = std::function<void(TPzGUIControl* sender)>;
    using TKeyEvent = std::function<void(TPzGUIControl* sender, uint16_t key, uint8_t kind, uint8_t shift)>;

    enum TInputOption : uint8_t { ioMouse = 1, ioKeys = 2 };

    TNotifyEvent OnShow, OnHide, OnMove, OnMouseEnter, OnMouseLeave;
    TKeyEvent OnKey;

    bool Visible() const { return visible_; }
    bool Enabled() const { return enabled_; }
    bool Hot() const { return hot_; }
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::string& Caption() const { return caption_; }
    int FocusIndex() const { return focusIndex_; }
    graphics::TPoint PaintOrigin() const { return paintOrigin_; }
    graphics::TBitmap32& Buffer() { return buffer_; }
    uint8_t InputOptions = ioMouse | ioKeys;
    TPzCommandSink* Application = nullptr; // not owned
    TPzGUIControl* MouseOverChild() const { return mouseOverChild_; }

    void SetVisible(bool visible);
    void SetEnabled(bool enabled);
    void SetPosition(graphics::TPoint position);
    void MoveTo(int x, int y);
    void SetSize(int width, int height);
    void SetCaption(const std::string& caption);
    void RefocusFirst();
    void SetFocusIndex(int index);
    void ProcessMouse(graphics::TPoint point, uint8_t kind, uint8_t shift, uint8_t button);
    void ProcessKey(uint16_t key, uint8_t kind, uint8_t shift);
    void SendCommand(uint32_t code, int32_t p, int32_t q);
    void Clear();

    // Overrides of the node's operations.
    void ChildAdded(int index, TPzGUIObject* child) override;
    void ChildRemoved(int index, TPzGUIObject* child) override;
    void MoveChildToFront(int index) override;
    void MoveChildToBack(int index) override;
    void Initialize() override;
    void Finalize() override;

    // New virtual operations, in slot order.
    virtual void DoHide();
    virtual void DoShow();
    virtual void DoEnable() {}
    virtual void DoDisable() {}
    virtual void DoMove() {}
    virtual void DoResize();
    virtual void Invalidate();
    virtual void PaintContent() {}
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void DoFocus() {}
    virtual void ParentResized() {}
    virtual std::string GetSkinName() const;
    virtual TPzGUIDrawState GetDrawState() const;
    virtual graphics::TRect GetClientRect() const;
    virtual void PaintBackground(graphics::TPoint origin);
    virtual void PaintOverlay(graphics::TPoint origin) {}
    virtual void Paint(graphics::TPoint origin);
    virtual graphics::TRect GetBoundsRect() const;
    virtual graphics::TRect GetPaintRect() const;
    virtual graphics::TRect GetScreenRect() const;
    virtual bool HitTest(graphics::TPoint point) const;
    virtual void MouseEvent(graphics::TPoint point, uint8_t kind, uint8_t shift, uint8_t button) {}
    virtual void KeyEvent(uint16_t key, uint8_t kind, uint8_t shift) {}
    virtual void BringToFront();
    virtual void SendToBack();
    virtual void SetFocus();
    // True when the control's next paint covers every pixel of area (surface pixels) with
    // opaque colour, so that what lies below it there need not be painted first.
    virtual bool CoversArea(const graphics::TRect& area) const { return false; }

    // Repaints only area (surface pixels) of the whole tree, everything when the engine cannot
    // limit its drawing.
    void InvalidateArea(const graphics::TRect& area);

    // The class name of the concrete control, as captions and skins use it.
    virtual std::string ClassName() const { return "TPzGUIControl"; }

protected:
    // The parent as a control, or none.
    TPzGUIControl* ParentControl() const;
    TPzGUIControl* ControlAt(int index) const;
    // The index of the first child control that is visible and enabled, or -1.
    int FirstFocusableChild() const;
    void SetMouseOverChild(TPzGUIControl* child);

private:
    void RouteTo(TPzGUIControl& child, graphics::TPoint point, uint8_t kind, uint8_t shift, uint8_t button);

    bool visible_ = true;
    bool enabled_ = true;
    bool hot_ = false;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    graphics::TPoint paintOrigin_;
    graphics::TBitmap32 buffer_;
    std::string caption_;
    int focusIndex_ = -1;
    TPzGUIControl* mouseOverChild_ = nullptr; // not owned
};

} // namespace gui
