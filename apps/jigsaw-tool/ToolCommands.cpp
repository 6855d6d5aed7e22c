/*
 * Keeps one name-sorted list of tool commands, which static registrations fill and the tool reads.
 */
#include "ToolCommands.h"

#include <algorithm>

namespace {

std::vector<ToolCommand>& Registry()
{
    static std::vector<ToolCommand> commands;
    return commands;
}

} // namespace

const std::vector<ToolCommand>& ToolCommands()
{
    return Registry();
}

RegisterToolCommand::RegisterToolCommand(ToolCommand command)
{
    auto& commands = Registry();
    // lower_bound keeps the list sorted as each file registers; a name already present is inserted
    // before the earlier entry.
    const auto at = std::lower_bound(commands.begin(), commands.end(), command.name,
                                     [](const ToolCommand& c, const std::string& name) { return c.name < name; });
    commands.insert(at, std::move(command));
}
