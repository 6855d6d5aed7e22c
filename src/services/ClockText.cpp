/*
 * Formats a second count as zero-padded "hh:mm:ss"; for example 3725 gives hour 1, minute 2 and
 * second 5, so "01:02:05".
 */
#include "services/ClockText.h"

#include <cstdio>

namespace services {

std::string ClockText(int64_t seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2lld:%.2lld:%.2lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

} // namespace services
