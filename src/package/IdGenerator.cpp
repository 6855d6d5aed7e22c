/*
 * Draws values until the caller's predicate accepts one; nothing is remembered between calls.
 */
#include "package/IdGenerator.h"

#include "services/PzFunc.h"

namespace package {

uint32_t DrawId(const std::function<bool(uint32_t id)>& usable)
{
    uint32_t id;
    do
        id = static_cast<uint32_t>(services::StandardFunc().Random(2147483647));
    while (!usable(id));
    return id;
}

} // namespace package
