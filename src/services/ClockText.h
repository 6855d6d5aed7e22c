#pragma once

#include <cstdint>
#include <string>

namespace services {

// Seconds as the game shows them everywhere: "hh:mm:ss", hours taking more digits when needed
// (100 hours is "100:00:00").
std::string ClockText(int64_t seconds);

} // namespace services
