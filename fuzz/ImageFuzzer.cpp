// The picture decoders, through the functions the game loads pictures with: the first byte
// chooses JPEG, BMP, PNG or GIF (into a bitmap collection, as skins and package pictures are
// loaded) or an icon file; the rest is the file.
#include "graphics/IcoCodec.h"
#include "rtl/Exceptions.h"
#include "rtl/MemoryStream.h"
#include "skins/PzBitmap.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QGuiApplication app(*argc, *argv); // the PNG decoder loads as a plugin
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    constexpr uint8_t kinds[] = {skins::pkJPEG, skins::pkBMP, skins::pkPNG, skins::pkGIF};
    const uint8_t choice = data[0] % 5;
    try {
        if (choice == 4) {
            graphics::DecodeICO({data + 1, size - 1});
            return 0;
        }
        rtl::TMemoryStream file(data + 1, size - 1);
        skins::TPzBitmapCollection collection;
        skins::LoadPicture(collection, file, kinds[choice]);
    } catch (const rtl::Exception&) {
        // Refused input is the expected outcome; anything else is a finding.
    }
    return 0;
}
