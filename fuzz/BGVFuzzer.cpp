// The BGV document reader; what reads back is written and read again, and every shape is
// drawn into a small bitmap.
#include "bgv/PzBGVClass.h"
#include "bgv/PzBGVShape.h"
#include "rtl/Exceptions.h"
#include "rtl/MemoryStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rtl::TMemoryStream input(data, size);
    bgv::TPzBGVClass document;
    try {
        document.LoadFromStream(input);
    } catch (const rtl::Exception&) {
        return 0;
    }
    graphics::TBitmap32 target(64, 64);
    for (int i = 0; i < document.Items.Count(); ++i)
        if (const auto* shape = dynamic_cast<const bgv::TPzBGVShape*>(document.Items.Item(i)))
            bgv::DrawShape(*shape, target);
    rtl::TMemoryStream written;
    document.SaveToStream(written);
    written.SetPosition(0);
    bgv::TPzBGVClass again;
    again.LoadFromStream(written);
    if (again.Items.Count() != document.Items.Count())
        std::abort();
    return 0;
}
