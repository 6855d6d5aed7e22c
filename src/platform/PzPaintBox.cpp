/*
 * Implements the Qt widget that shows a surface's back buffer and the surface class that owns it.
 * TPzPaintBoxSurface creates the widget, forwards geometry and appearance calls to it, and on
 * Invalidate asks it to repaint the area TakeInvalidArea yields. paintEvent then copies that area
 * from the buffer and fills whatever the buffer does not cover with the background colour. Mouse,
 * wheel, key and resize events become TInputEvent values, with modifier bits, held buttons and
 * Windows virtual-key codes, and go to the surface's handlers by name through Fire. Client
 * alignment is kept by filtering the parent's resize events.
 */
#include "platform/PzPaintBox.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

namespace platform {

namespace {

// Each modifier sets its own bit; Ctrl+Shift gives 3.
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers)
{
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    if (modifiers & Qt::AltModifier)
        shift |= ssAlt;
    return shift;
}

// Any other button, including none during a plain move, reports Left.
TMouseButton ButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton: return TMouseButton::Right;
    case Qt::MiddleButton: return TMouseButton::Middle;
    default: return TMouseButton::Left;
    }
}

// The surface of a paint box: owns the back buffer and the widget, which its parent may
// free first.
class TPzPaintBoxSurface : public TPzSurface {
public:
    // The widget is given the parent at creation, so the parent may destroy it first; box_ then
    // turns null and every method below answers 0 or None, or does nothing.
    explicit TPzPaintBoxSurface(QWidget* parent) : box_(new TPzPaintBox(*this, parent)) { box_->show(); }
    // When the parent has already freed the widget, data() is null and the delete does nothing.
    ~TPzPaintBoxSurface() override { delete box_.data(); }

    int Left() const override { return box_ ? box_->x() : 0; }
    int Top() const override { return box_ ? box_->y() : 0; }
    int Width() const override { return box_ ? box_->width() : 0; }
    int Height() const override { return box_ ? box_->height() : 0; }
    void SetPosition(int left, int top) override
    {
        if (box_)
            box_->move(left, top);
    }
    void SetControlSize(int width, int height) override
    {
        if (box_)
            box_->resize(width, height);
    }
    TAlign Align() const override { return box_ ? box_->Align() : TAlign::None; }
    void SetAlign(TAlign align) override
    {
        if (box_)
            box_->SetAlign(align);
    }
    void SetPopupMenu(QObject* menu) override
    {
        if (box_)
            box_->SetPopupMenu(menu);
    }
    void SetBackgroundColor(graphics::TColor32 color) override
    {
        if (box_)
            box_->SetBackgroundColor(QColor::fromRgba(color));
    }
    void Invalidate() override
    {
        // The area is taken even without a widget, so the buffer's change record is cleared on
        // every call.
        const graphics::TRect area = TakeInvalidArea();
        if (box_)
            box_->update(area.Left, area.Top, area.Width(), area.Height());
    }
    QObject* Control() override { return box_.data(); }

private:
    QPointer<TPzPaintBox> box_;
};

} // namespace

TPzPaintBox::TPzPaintBox(TPzSurface& surface, QWidget* parent) : QWidget(parent), surface_(surface)
{
    // The buffer covers the control; nothing beneath needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The system must not paint a background either, so paintEvent has to paint every pixel of the
    // region it gets.
    setAttribute(Qt::WA_NoSystemBackground);
    // Tracking delivers move events with no button held, which OnMouseMove needs for hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The background stays the palette's window colour until SetBackgroundColor changes it.
    background_ = palette().color(QPalette::Window);
}

void TPzPaintBox::SetAlign(TAlign align)
{
    align_ = align;
    if (QWidget* parent = parentWidget()) {
        // Removing the filter on every call means any alignment other than Client stops following
        // the parent.
        parent->removeEventFilter(this);
        if (align == TAlign::Client) {
            parent->installEventFilter(this);
            // Fits the parent at once instead of waiting for its next resize.
            setGeometry(parent->rect());
        }
    }
}

bool TPzPaintBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && align_ == TAlign::Client)
        setGeometry(parentWidget()->rect());
    // The base returns false, so the parent still gets the event.
    return QWidget::eventFilter(watched, event);
}

void TPzPaintBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QImage view = surface_.Buffer().AsImage();
    // A null buffer covers nothing, so the whole region is filled. With a 100x100 buffer in a
    // 150x100 widget, the left 100 columns come from the image and the right 50 get the
    // background.
    const QRegion covered = view.isNull() ? QRegion() : QRegion(view.rect());
    for (const QRect& rect : event->region() & covered)
        painter.drawImage(rect, view, rect);
    for (const QRect& rect : event->region() - covered)
        painter.fillRect(rect, background_);
}

void TPzPaintBox::FireMouse(const char* name, QMouseEvent* event)
{
    TInputEvent input;
    const QPoint at = event->position().toPoint();
    input.X = at.x();
    input.Y = at.y();
    input.Button = ButtonOf(event->button());
    input.Shift = ShiftOf(event->modifiers());
    const Qt::MouseButtons held = event->buttons();
    // Left and middle held gives 1 | 4 = 5.
    input.Held = static_cast<THeldButtons>((held & Qt::LeftButton ? hbLeft : 0) | (held & Qt::RightButton ? hbRight : 0) |
                                           (held & Qt::MiddleButton ? hbMiddle : 0));
    surface_.Fire(name, input);
}

void TPzPaintBox::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    FireMouse("OnMouseDown", event);
}

void TPzPaintBox::mouseReleaseEvent(QMouseEvent* event)
{
    FireMouse("OnMouseUp", event);
}

void TPzPaintBox::mouseMoveEvent(QMouseEvent* event)
{
    FireMouse("OnMouseMove", event);
}

void TPzPaintBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt reports the second press of a double click only as the double click; the handlers
    // see it as a click too.
    FireMouse("OnDblClick", event);
    // OnDblClick fires before the press.
    FireMouse("OnMouseDown", event);
}

void TPzPaintBox::enterEvent(QEnterEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Only the position is set; the button, keys and wheel stay at their defaults.
    surface_.Fire("OnMouseEnter", {at.x(), at.y()});
}

void TPzPaintBox::leaveEvent(QEvent*)
{
    // Leaving has no position, so -1, -1 stands for outside.
    surface_.Fire("OnMouseLeave", {-1, -1});
}

void TPzPaintBox::wheelEvent(QWheelEvent* event)
{
    // Whole notches of 120 eighths of a degree; fine-grained wheels add up to them.
    wheelRest_ += event->angleDelta().y();
    // Division truncates toward zero. Three steps of 40 leave 40, then 80, then 120, which gives 1
    // notch and a rest of 0. A step of -130 gives -1 notch and a rest of -10.
    const int notches = wheelRest_ / 120;
    wheelRest_ -= notches * 120;
    if (notches == 0)
        return;
    TInputEvent input;
    const QPoint at = event->position().toPoint();
    input.X = at.x();
    input.Y = at.y();
    input.Shift = ShiftOf(event->modifiers());
    input.Wheel = notches;
    surface_.Fire("OnMouseWheel", input);
}

void TPzPaintBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Passes the new width and height as X and Y.
    surface_.Fire("OnResize", {event->size().width(), event->size().height()});
}

void TPzPaintBox::keyPressEvent(QKeyEvent* event)
{
    TInputEvent input;
    input.Key = VirtualKeyOf(event->key());
    input.Shift = ShiftOf(event->modifiers());
    // A key without a virtual code fires no OnKeyDown but can still fire OnKeyPress.
    if (input.Key != 0)
        surface_.Fire("OnKeyDown", input);
    const QString text = event->text();
    // Control characters such as those of Backspace or Enter are not printable and fire no
    // OnKeyPress; only the first character of the text is used.
    if (!text.isEmpty() && text.at(0).isPrint()) {
        // toUcs4 joins a surrogate pair, so a character outside the basic plane arrives as one
        // code point.
        input.Char = text.toUcs4().value(0);
        surface_.Fire("OnKeyPress", input);
    }
}

void TPzPaintBox::keyReleaseEvent(QKeyEvent* event)
{
    TInputEvent input;
    input.Key = VirtualKeyOf(event->key());
    input.Shift = ShiftOf(event->modifiers());
    if (input.Key != 0)
        surface_.Fire("OnKeyUp", input);
}

void TPzPaintBox::contextMenuEvent(QContextMenuEvent* event)
{
    // The play area's menu opens only when the game asks for it (a right click on empty
    // board), so one right click never opens two menus.
    event->accept();
}

std::unique_ptr<TPzSurface> CreatePaintBox(QObject* parent)
{
    // qobject_cast yields null for no parent or a non-widget parent, and the box then becomes a
    // window of its own.
    return std::make_unique<TPzPaintBoxSurface>(qobject_cast<QWidget*>(parent));
}

uint16_t VirtualKeyOf(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<uint16_t>(qtKey); // the same codes as ASCII upper case and digits
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<uint16_t>(112 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

} // namespace platform
