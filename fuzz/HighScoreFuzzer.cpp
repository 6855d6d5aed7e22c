// The high-score file reader; what reads back is written and read again.
#include "package/HighScore.h"
#include "rtl/Exceptions.h"
#include "rtl/MemoryStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rtl::TMemoryStream input(data, size);
    package::THighScore table;
    try {
        // A table the reader refuses ends the run; the second read below has no catch, so anything
        // that reads once but not after writing escapes to the fuzzer.
        table.LoadFromStream(input);
    } catch (const rtl::Exception&) {
        return 0;
    }
    rtl::TMemoryStream written;
    table.SaveToStream(written);
    written.SetPosition(0);
    package::THighScore again;
    again.LoadFromStream(written);
    // Every entry of every level must compare equal after being written and read back.
    for (int level = 0; level < package::THighScore::kLevels; ++level)
        for (int i = 0; i < table.Count(level); ++i)
            if (!(again.GetEntry(level, i) == table.GetEntry(level, i)))
                std::abort();
    return 0;
}
