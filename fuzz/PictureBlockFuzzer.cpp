// The package trailers and the picture block reader, as a game executable's last bytes.
#include "package/ExtJigsawImages.h"
#include "package/GamePackage.h"
#include "rtl/Exceptions.h"
#include "rtl/MemoryStream.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rtl::TMemoryStream file(data, size);
    try {
        rtl::TMemoryStream pictures = package::ReadPictureBlock(file);
        rtl::TMemoryStream project;
        package::ReadProjectBlock(file, pictures.Size(), project);
        package::TExtJigsawImages images;
        images.LoadFromStream(pictures);
        rtl::TMemoryStream whole(data, size);
        images.LoadFromStream(whole);
    } catch (const rtl::Exception&) {
    }
    return 0;
}
