// The saved-game reader (versions 1 to 6, with the picture that may follow the records).
#include "engine/JigsawFile.h"
#include "rtl/MemoryStream.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rtl::TMemoryStream input(data, size);
    engine::TJigsawFile file;
    try {
        file.LoadFromStream(input, "fuzz.jsw");
    } catch (const engine::EJigsawFileError&) {
        // Every failure of the reader is this one error; anything else is a finding.
    }
    return 0;
}
