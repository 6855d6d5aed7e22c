/*
 * Splits the seconds into hours, minutes and seconds, each at least two digits: 3725 gives
 * 01:02:05.
 */
#include "shell/dialogs/ClockText.h"

namespace shell {

QString ClockText(int64_t seconds)
{
    return QString::asprintf("%.2lld:%.2lld:%.2lld", static_cast<long long>(seconds / 3600),
                             static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
}

} // namespace shell
