// The cutting-template set (all.pzkt and the project's template stream), read and then used
// to cut a small picture into pieces. An input whose first byte is odd is read as the whole
// block; otherwise the rest is compressed and framed first, so the fuzzer reaches the set's
// own fields instead of spending its time on zlib.
#include "engine/PieceMaker.h"
#include "engine/PzJigsawCreator.h"
#include "engine/RLE.h"
#include "rtl/Exceptions.h"
#include "rtl/MemoryStream.h"
#include "rtl/PzStreamFunc.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const rtl::TPzStreamFunc& f = rtl::StreamFunc();
    rtl::TMemoryStream input(data + 1, size - 1);
    rtl::TMemoryStream block;
    if (data[0] & 1) {
        block = std::move(input);
    } else {
        rtl::TMemoryStream packed;
        f.CompressStream(input, packed);
        f.WriteInteger(static_cast<int32_t>(packed.Size()), block);
        packed.SaveToStream(block);
    }
    block.SetPosition(0);
    engine::TPzJigsawPieceCollection collection;
    try {
        collection.LoadTemplates(block);
        collection.SourcePicture().SetSize(160, 120);
        collection.SetDifficulty(1 + data[0] / 2 % 5);
        collection.PrepareCut();
        engine::TRLE coder;
        engine::TPieceMaker maker(collection, coder);
        engine::TPieceMakerOptions options;
        options.AreaWidth = 320;
        options.AreaHeight = 240;
        maker.MakeNew(options);
    } catch (const rtl::Exception&) {
    }
    return 0;
}
