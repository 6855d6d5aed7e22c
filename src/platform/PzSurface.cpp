/*
 * Keeps one handler slot per entry of HandlerNames, found by the name's position, and calls a slot
 * by name. It also works out the area to repaint from the buffer's change record.
 */
#include "platform/PzSurface.h"

#include <algorithm>

namespace platform {

const std::vector<std::string>& TPzSurface::HandlerNames()
{
    static const std::vector<std::string> names{"OnMouseDown", "OnMouseUp", "OnMouseMove",
                                                "OnMouseEnter", "OnMouseLeave", "OnDblClick",
                                                "OnKeyDown",   "OnKeyUp",    "OnKeyPress",
                                                "OnMouseWheel", "OnResize"};
    return names;
}

// One slot per name, at the same index as its name.
TPzSurface::TPzSurface() : handlers_(HandlerNames().size())
{
    buffer_.SetResampler(graphics::TResamplerKind::Linear);
}

TPzSurface::~TPzSurface() = default;

TInputHandler* TPzSurface::Handler(const std::string& name)
{
    const auto& names = HandlerNames();
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? nullptr : &handlers_[static_cast<size_t>(it - names.begin())];
}

void TPzSurface::Fire(const std::string& name, const TInputEvent& event)
{
    // An unknown name or an empty slot does nothing, so an unset std::function is never called.
    if (TInputHandler* handler = Handler(name); handler && *handler)
        (*handler)(event);
}

graphics::TRect TPzSurface::TakeInvalidArea()
{
    const graphics::TRect changed = buffer_.ChangedArea();
    buffer_.ResetChangedArea();
    // With no recorded change, the whole buffer is repainted.
    return changed.IsEmpty() ? buffer_.BoundsRect() : changed;
}

} // namespace platform
