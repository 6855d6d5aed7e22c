#pragma once

#include "rtl/Exceptions.h"

namespace sound {

// A programming error of the sound engine's callers; the text is fixed.
class EAssertionFailed : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

inline void Require(bool condition, const char* text)
{
    if (!condition)
        throw EAssertionFailed(text);
}

} // namespace sound
