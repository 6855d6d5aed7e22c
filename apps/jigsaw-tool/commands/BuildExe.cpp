// jigsaw-tool build-exe: writes a game executable from a player and a project, as the game's
// own "create a game" command does.
#include "ToolCommands.h"
#include "ToolSupport.h"

#include "package/GameExecutableBuilder.h"
#include "package/JigsawProject2.h"
#include "rtl/MemoryStream.h"

#include <iostream>

namespace {

int RunBuildExe(const std::vector<std::string>& args)
{
    std::vector<std::string> files, pictures;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--picture") {
            pictures.push_back(OptionValue(args, i));
        } else if (args[i].rfind("--", 0) == 0) {
            throw UsageError{"unexpected argument " + args[i]};
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.size() != 3)
        throw UsageError{"a player, a project and an output file are needed"};
    const std::string& player = files[0];
    const std::string& projectFile = files[1];
    const std::string& output = files[2];

    // The game writes its current project again before building, so the package holds exactly
    // what the project writer makes of it.
    package::TJigsawProject2 project;
    ReportingFile(projectFile, [&] { project.LoadFromFile(projectFile); });
    rtl::TMemoryStream stream;
    project.SaveToStream(stream);
    package::BuildGameExecutable(stream, project, pictures, output, player);
    std::cout << output << ": " << stream.Size() << " bytes of project, " << pictures.size()
              << " picture file(s) offered\n";
    return 0;
}

const RegisterToolCommand reg{
    {"build-exe", "build-exe PLAYER PROJECT.prj OUT [--picture FILE]...",
     "Writes a game executable: the player, the project and a picture block of the given pictures "
     "(.bmp and .jpg), with the project's icon on a Windows player.",
     RunBuildExe}};

} // namespace
