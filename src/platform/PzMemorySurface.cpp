/*
 * Stores geometry and appearance in fields and records each Invalidate as a count and an area.
 */
#include "platform/PzMemorySurface.h"

namespace platform {

void TPzMemorySurface::SetPosition(int left, int top)
{
    left_ = left;
    top_ = top;
}

void TPzMemorySurface::SetControlSize(int width, int height)
{
    width_ = width;
    height_ = height;
}

void TPzMemorySurface::Invalidate()
{
    ++invalidateCount_;
    // TakeInvalidArea also clears the buffer's change record.
    lastInvalid_ = TakeInvalidArea();
}

} // namespace platform
