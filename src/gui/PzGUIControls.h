#pragma once

// The concrete drawn controls other than images: buttons, windows, labels, the workspace
// root and filled boxes.

#include "graphics/Color32.h"
#include "gui/PzGUIControl.h"

namespace gui {

class TPzGUIButton : public TPzGUIControl {
public:
    std::string SkinName;
    TNotifyEvent OnClick;
    uint8_t ButtonState = 0;

    std::string ClassName() const override { return "TPzGUIButton"; }
    void Initialize() override;
    std::string GetSkinName() const override { return SkinName; }
    void PaintContent() override;
    void MouseEnter() override;
    void MouseEvent(graphics::TPoint point, uint8_t kind, uint8_t shift, uint8_t button) override;
};

// A small skinned window with a caption and a close button that the player can drag.
class TPzGUIForm : public TPzGUIControl {
public:
    TPzGUIButton* CloseButton() const { return closeButton_; }
    bool Dragging() const { return dragging_; }

    std::string ClassName() const override { return "TPzGUIForm"; }
    void Initialize() override;
    std::string GetSkinName() const override { return "window"; }
    void PaintContent() override;
    void DoResize() override;
    void MouseEvent(graphics::TPoint point, uint8_t kind, uint8_t shift, uint8_t button) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void KeyEvent(uint16_t key, uint8_t kind, uint8_t shift) override;

    void Show();
    void Close() { SetVisible(false); }

    // When set, the close button and Escape call this instead of hiding the form and asking the
    // main window to close: a question answers them as its own "no".
    std::function<void()> OnDismiss;

private:
    graphics::TPoint dragStart_;
    bool dragging_ = false;
    TPzGUIButton* closeButton_ = nullptr; // a child
};

class TPzGUILabel : public TPzGUIControl {
public:
    std::string ClassName() const override { return "TPzGUILabel"; }
    void PaintContent() override;
};

// The root of the tree; it ignores input until the application enables it.
class TPzGUIWorkspace : public TPzGUIControl {
public:
    std::string ClassName() const override { return "TPzGUIWorkspace"; }
    void Initialize() override;
    void RepaintAll() { Paint({Left(), Top()}); }
};

enum class TPzGUIShapeType : uint8_t { gstFillBox };

// A box filled with a colour, its alpha giving the strength (used to dim what lies below).
class TPzGUIShapeControl : public TPzGUIControl {
public:
    TPzGUIShapeType ShapeType = TPzGUIShapeType::gstFillBox;
    graphics::TColor32 BackgroundColor = 0;

    std::string ClassName() const override { return "TPzGUIShapeControl"; }
    void PaintContent() override;
};

} // namespace gui
