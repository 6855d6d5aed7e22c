// The icon patch: the input is split into an executable and an icon file at a position its
// first two bytes give.
#include "package/ExecutableIcon.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t split = std::min<size_t>(size - 2, data[0] | (data[1] << 8));
    std::vector<uint8_t> exe(data + 2, data + 2 + split);
    const std::vector<uint8_t> ico(data + 2 + split, data + size);
    try {
        package::PatchExecutableIcon(exe, ico, 0, "fuzz.exe");
        package::PatchExecutableIcon(exe, ico, 1, "fuzz.exe");
    } catch (const package::EIconPatchError&) {
    }
    return 0;
}
