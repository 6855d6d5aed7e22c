#pragma once

#include "rtl/Random.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace services {

// Small common functions used across the program, with the one recorded random source that
// every random decision of a game draws from.
class TPzStandardFunc {
public:
    // Seeds the random source from the clock; tests and replays seed it again.
    TPzStandardFunc();

    rtl::TRandom& RandomSource() { return random_; }
    // A uniformly drawn integer 0 .. n - 1.
    int32_t Random(int32_t n) { return random_.Next(n); }

    static std::string IntToText(int64_t n) { return std::to_string(n); }
    static std::string LowerText(const std::string& text);
    // Copies count 32-bit words; the areas may overlap.
    static void MoveLongs(const uint32_t* source, uint32_t* destination, size_t count);
    // Gives unused memory back to the operating system.
    static void TrimWorkingSet();
    // The user's documents folder.
    static std::string DocumentsFolder();
    // The integer in text (optional blanks before, an optional sign, decimal digits), else 0.
    static int32_t TextToIntOrZero(const std::string& text);

private:
    rtl::TRandom random_;
};

TPzStandardFunc& StandardFunc();

using TDivBy25Table = std::array<uint8_t, 6400>;
// Entry i is i div 25.
void DivBy25Table(TDivBy25Table& table);

} // namespace services
