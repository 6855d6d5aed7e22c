#pragma once

#include <QString>

#include <cstdint>

namespace shell {

// Seconds as "hh:mm:ss"; hours take more than two digits when needed.
QString ClockText(int64_t seconds);

} // namespace shell
