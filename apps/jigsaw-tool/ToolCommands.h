#pragma once

#include <functional>
#include <string>
#include <vector>

// One sub-command of jigsaw-tool: its name, a usage line, one line of help, and what it runs.
// A command returns the process exit code; bad arguments raise UsageError.
struct ToolCommand {
    std::string name;
    std::string usage;
    std::string summary;
    std::function<int(const std::vector<std::string>& args)> run;
};

struct UsageError {
    std::string message;
};

// Every registered command, sorted by name.
const std::vector<ToolCommand>& ToolCommands();

// A command file registers its command with one static instance:
//     static const RegisterToolCommand reg{{"cut", "cut PICTURE ...", "Cuts ...", RunCut}};
struct RegisterToolCommand {
    explicit RegisterToolCommand(ToolCommand command);
};
