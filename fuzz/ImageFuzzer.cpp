// The picture decoders, through the functions the game loads pictures with: the first byte
// chooses a package picture (JPEG, as the game decodes it), a JPEG, BMP, PNG or GIF picture
// into a bitmap collection (as skins load them), or an icon file; the rest is the file.
#include "graphics/IcoCodec.h"
#include "package/PackagedProject.h"
#include "package/ProjectTypes.h"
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
    const uint8_t choice = data[0] % 6;
    try {
        if (choice == 4) {
            graphics::DecodeICO({data + 1, size - 1});
            return 0;
        }
        if (choice == 5) {
            package::TBMPData picture;
            picture.data.assign(data + 1, data + size);
            package::DecodeProjectPicture(picture);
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
