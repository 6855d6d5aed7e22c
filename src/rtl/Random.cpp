/*
 * Draws integers and reals from a 32-bit linear congruential seed that wraps modulo 2^32. Every
 * call advances the seed, even Next with a range of 0 or less.
 */
#include "rtl/Random.h"

#include <chrono>

namespace rtl {

uint32_t TRandom::Step()
{
    seed_ = seed_ * 134775813u + 1u;
    return seed_;
}

void TRandom::Randomize()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    seed_ = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

int32_t TRandom::Next(int32_t range)
{
    const uint32_t value = Step();
    if (range <= 0)
        return 0;
    // Takes the high 32 bits of value times range: value 2^31 with range 6 gives 3.
    return static_cast<int32_t>((static_cast<uint64_t>(value) * static_cast<uint32_t>(range)) >> 32);
}

double TRandom::NextReal()
{
    return static_cast<double>(Step()) / 4294967296.0;
}

} // namespace rtl
