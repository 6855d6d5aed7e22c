// The skin streams: an even first byte reads theme bitmaps (cut into their parts, written and
// read again), an odd one a bitmap collection's picture loader. The rest is the stream.
#include "rtl/Exceptions.h"
#include "rtl/MemoryStream.h"
#include "skins/PzThemeBitmap.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    rtl::TMemoryStream input(data + 1, size - 1);
    if (data[0] & 1) {
        skins::TPzBitmapCollection collection;
        try {
            collection.LoadFromStream(input, data[0] & 2);
        } catch (const rtl::Exception&) {
        }
        return 0;
    }
    skins::TPzThemeBitmapCollection theme;
    try {
        theme.LoadFromStream(input); // cuts every item
    } catch (const rtl::Exception&) {
        return 0;
    }
    rtl::TMemoryStream written;
    theme.SaveToStream(written);
    written.SetPosition(0);
    skins::TPzThemeBitmapCollection again;
    again.LoadFromStream(written); // what this program writes must read back
    if (again.Count() != theme.Count())
        std::abort();
    return 0;
}
