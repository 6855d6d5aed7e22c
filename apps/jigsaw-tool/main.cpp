// jigsaw-tool: the authoring and inspection side of Vellacort Jigsaw.
#include "ToolCommands.h"

#include "rtl/Exceptions.h"

#include <QGuiApplication>

#include <iostream>
#include <new>

namespace {

void PrintHelp(std::ostream& out)
{
    out << "Usage: jigsaw-tool COMMAND [OPTIONS]\n\n"
           "Builds, cuts, renders and inspects Vellacort Jigsaw games.\n\n"
           "Commands:\n";
    for (const ToolCommand& command : ToolCommands())
        out << "  " << command.usage << "\n      " << command.summary << "\n";
    out << "  --help\n      Shows this text.\n";
}

} // namespace

int main(int argc, char** argv)
{
    // The tool draws text and pictures but never opens a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp(std::cout);
        return args.empty() ? 2 : 0;
    }
    for (const ToolCommand& command : ToolCommands()) {
        if (command.name != args[0])
            continue;
        try {
            return command.run({args.begin() + 1, args.end()});
        } catch (const UsageError& e) {
            std::cerr << "jigsaw-tool " << command.name << ": " << e.message << "\nUsage: jigsaw-tool "
                      << command.usage << "\n";
            return 2;
        } catch (const std::bad_alloc&) {
            std::cerr << "jigsaw-tool " << command.name << ": not enough memory\n";
            return 1;
        } catch (const std::exception& e) {
            std::cerr << "jigsaw-tool " << command.name << ": " << e.what() << "\n";
            return 1;
        }
    }
    std::cerr << "jigsaw-tool: unknown command \"" << args[0] << "\". Try jigsaw-tool --help.\n";
    return 2;
}
