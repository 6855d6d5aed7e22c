#pragma once

#include <cstdint>
#include <functional>

namespace package {

// Draws random integers 0..2147483646 from the game's random source until usable(id) holds.
// The package's identifier generators differ only in what they accept.
uint32_t DrawId(const std::function<bool(uint32_t id)>& usable);

} // namespace package
