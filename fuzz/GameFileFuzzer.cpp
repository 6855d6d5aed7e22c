// A whole game executable read from disk as the player reads itself: the trailers, the
// picture block, the project stream, the pictures put into the project, and the stripping of
// an old package that the game builder does.
#include "package/ExtJigsawImages.h"
#include "package/GamePackage.h"
#include "package/JigsawProject2.h"
#include "rtl/Exceptions.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::string FilePath()
{
    static const std::string path = "/tmp/jigsaw-fuzz-game-" + std::to_string(getpid());
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    FilePath(); // made before the exit handler is set, so it is destroyed after the handler ran
    std::atexit([] { std::remove(FilePath().c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        if (package::StripGamePackage(FilePath()).size() > size)
            std::abort();
        package::TGamePackage game = package::ReadGamePackage(FilePath());
        if (!game.found)
            return 0;
        package::TJigsawProject2 project;
        project.LoadFromStream(game.project);
        package::TExtJigsawImages images;
        images.LoadFromStream(game.pictures);
        images.AssignTo(project);
    } catch (const rtl::Exception&) {
    }
    return 0;
}
