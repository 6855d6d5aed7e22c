// The project stream reader. An input whose first byte is odd is read as a whole stream;
// otherwise the rest is compressed first and read as the body, so the fuzzer reaches the
// records instead of spending its time on zlib.
#include "package/JigsawProject2.h"
#include "rtl/Exceptions.h"
#include "rtl/MemoryStream.h"
#include "rtl/PzStreamFunc.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv); // picture decoders load as plugins
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    rtl::TMemoryStream input(data + 1, size - 1);
    rtl::TMemoryStream stream;
    if (data[0] & 1)
        stream = std::move(input);
    else
        rtl::StreamFunc().CompressStream(input, stream);
    stream.SetPosition(0);
    package::TJigsawProject2 project;
    try {
        project.LoadFromStream(stream);
    } catch (const rtl::Exception&) {
        // Refused input is the expected outcome; anything else is a finding.
    }
    return 0;
}
