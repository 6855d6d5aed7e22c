#pragma once

#include <cstdint>

namespace rtl {

// A seedable linear congruential generator. Every random decision of a game is drawn from one
// instance, so a game can be replayed from its seed.
class TRandom {
public:
    explicit TRandom(uint32_t seed = 0) : seed_(seed) {}

    void SetSeed(uint32_t seed) { seed_ = seed; }
    uint32_t Seed() const { return seed_; }
    // Seeds from the clock.
    void Randomize();

    // A uniformly drawn integer 0 .. range - 1; 0 when range <= 0.
    int32_t Next(int32_t range);
    // A real in [0, 1).
    double NextReal();

private:
    uint32_t Step();
    uint32_t seed_;
};

} // namespace rtl
