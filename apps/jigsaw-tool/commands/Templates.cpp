// jigsaw-tool templates: writes the cutting-template library.
#include "ToolCommands.h"
#include "ToolSupport.h"

#include "engine/TemplateGenerator.h"
#include "rtl/MemoryStream.h"
#include "rtl/SafeFile.h"

#include <QString>

#include <iostream>

namespace {

int RunTemplates(const std::vector<std::string>& args)
{
    std::string out;
    // Without --seed the template generator is built with seed 1.
    uint32_t seed = 1;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--seed") {
            seed = ParseSeed(OptionValue(args, i), "--seed");
        } else if (out.empty() && args[i].rfind("--", 0) != 0) {
            out = args[i];
        } else {
            throw UsageError{"unexpected argument " + args[i]};
        }
    }
    if (out.empty())
        throw UsageError{"no output file"};

    engine::TTemplateGenerator generator(seed);
    const engine::TTemplateSet set = generator.MakeLibrary();
    rtl::TMemoryStream block;
    // The whole set is serialized in memory first, so the file is written by one call and the
    // reported byte count is the stream's size.
    engine::WriteTemplateSet(set, block);

    rtl::WriteFileReplacing(out, block.Bytes());
    std::cout << out << ": " << set.SizeClasses.size() << " size classes, " << set.Templates.size()
              << " templates, " << block.Size() << " bytes\n";
    return 0;
}

const RegisterToolCommand reg{{"templates", "templates OUT.pzkt [--seed N]",
                               "Generates the cutting-template library (knob-and-socket edges).", RunTemplates}};

} // namespace
