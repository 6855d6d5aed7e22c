// jigsaw-tool: the authoring and inspection side of Vellacort Jigsaw.
#include "ToolCommands.h"

#include "rtl/Exceptions.h"

#include <QGuiApplication>

#include <algorithm>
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
    out << "  --help\n      Shows this text; after a command, that command's usage.\n";
}

bool AsksForHelp(const std::vector<std::string>& args)
{
    return std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; });
}

// The tool speaks for itself: the toolkit's own notes (such as a missing XDG_RUNTIME_DIR when
// run without a session) are no business of its user. Only a fatal error still gets out.
void QuietToolkit(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg)
        std::cerr << "jigsaw-tool: " << message.toStdString() << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    // The tool draws text and pictures but never opens a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietToolkit);
    QGuiApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp(std::cout);
        return args.empty() ? 2 : 0;
    }
    for (const ToolCommand& command : ToolCommands()) {
        if (command.name != args[0])
            continue;
        if (AsksForHelp({args.begin() + 1, args.end()})) {
            std::cout << "Usage: jigsaw-tool " << command.usage << "\n\n" << command.summary << "\n";
            return 0;
        }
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
