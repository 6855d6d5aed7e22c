// The script streams: the first byte chooses the reader (parameter list, script item, action,
// action group), the rest is its input. What reads back is written and read again.
#include "package/ActionGroup.h"
#include "package/ActionItem.h"
#include "package/ScriptItem.h"
#include "package/ScriptParameter.h"
#include "rtl/Exceptions.h"
#include "rtl/MemoryStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

template <class T>
void RoundTrip(rtl::TMemoryStream& input)
{
    T object;
    try {
        object.LoadFromStream(input);
    } catch (const rtl::Exception&) {
        return;
    }
    rtl::TMemoryStream written;
    object.SaveToStream(written);
    written.SetPosition(0);
    T again;
    again.LoadFromStream(written); // what this program writes must read back
    rtl::TMemoryStream rewritten;
    again.SaveToStream(rewritten);
    if (rewritten.Bytes() != written.Bytes())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    rtl::TMemoryStream input(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        RoundTrip<package::TScriptParameter>(input);
        break;
    case 1:
        RoundTrip<package::TScriptItem>(input);
        break;
    case 2:
        RoundTrip<package::TActionItem>(input);
        break;
    default:
        RoundTrip<package::TActionGroup>(input);
        break;
    }
    return 0;
}
