#include "shell/ProgramArguments.h"

namespace shell {

TProgramArguments TProgramArguments::Parse(const QStringList& arguments)
{
    TProgramArguments result;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            result.help = true;
        } else if (arg == QLatin1String("--screenshot") || arg == QLatin1String("--quit-after")) {
            if (i + 1 >= arguments.size()) {
                result.error = arg.toStdString() + " needs a value";
                break;
            }
            const QString value = arguments[++i];
            if (arg == QLatin1String("--screenshot")) {
                result.screenshot = value.toStdString();
                continue;
            }
            bool ok = false;
            const double seconds = value.toDouble(&ok);
            if (!ok || seconds < 0) {
                result.error = "--quit-after takes a number of seconds, not " + value.toStdString();
                break;
            }
            result.quitAfter = seconds;
        } else {
            result.positional.push_back(arg.toStdString());
        }
    }
    return result;
}

const char* TProgramArguments::Usage()
{
    return "Usage: vellacort-player [PROJECT.prj [-T] [PAGE-FOLDER]] [--screenshot FILE] [--quit-after SECONDS]\n"
           "\n"
           "Plays the game packed behind this program; without one, the project file named first\n"
           "(\"-T\" after it deletes the file once it is read; a third argument names the folder of\n"
           "the HTML pages).\n"
           "\n"
           "  --screenshot FILE      write the game window to FILE (PNG) once the first game shows\n"
           "  --quit-after SECONDS   end the program after SECONDS, without the quit question\n"
           "  --help                 show this text\n";
}

} // namespace shell
