/*
 * Parses the command line into TProgramArguments in one pass, skipping the program name at index
 * 0. Flags set booleans, the three valued options consume the next argument, and everything else
 * is kept in order as a positional argument. The first bad or missing value sets error and stops
 * parsing, so later arguments go unread; the caller decides what to do with the error.
 */
#include "shell/ProgramArguments.h"

#include "app/PieceCountRules.h"

namespace shell {

TProgramArguments TProgramArguments::Parse(const QStringList& arguments)
{
    TProgramArguments result;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            result.help = true;
        } else if (arg == QLatin1String("--rotation")) {
            result.rotation = true;
        } else if (arg == QLatin1String("--screenshot") || arg == QLatin1String("--quit-after") ||
                   arg == QLatin1String("--pieces")) {
            // An option given as the last argument has no value, e.g. "player --pieces" gives
            // "--pieces needs a value".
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
            if (arg == QLatin1String("--pieces")) {
                const int pieces = value.toInt(&ok);
                // The bounds are the application's piece limits, inclusive at both ends.
                if (!ok || pieces < app::kFewestPieces || pieces > app::kMostPieces) {
                    result.error = "--pieces takes a number from " + std::to_string(app::kFewestPieces) + " to " +
                                   std::to_string(app::kMostPieces) + ", not " + value.toStdString();
                    break;
                }
                result.pieces = pieces;
                continue;
            }
            // Only --quit-after reaches here; fractional values such as "2.5" are accepted, while
            // negatives and non-numbers are not.
            const double seconds = value.toDouble(&ok);
            if (!ok || seconds < 0) {
                result.error = "--quit-after takes a number of seconds, not " + value.toStdString();
                break;
            }
            result.quitAfter = seconds;
        } else {
            // Unknown arguments starting with "-", such as "-T", also land here, which is how the
            // project's "-T" passes through.
            result.positional.push_back(arg.toStdString());
        }
    }
    return result;
}

const char* TProgramArguments::Usage()
{
    return "Usage: vellacort-player [PROJECT.prj [-T] [PAGE-FOLDER]] [--screenshot FILE] [--quit-after SECONDS]\n"
           "       vellacort-player PICTURE [--pieces N] [--rotation] [--screenshot FILE] [--quit-after SECONDS]\n"
           "\n"
           "Plays the game packed behind this program; without one, the project file named first\n"
           "(\"-T\" after it deletes the file once it is read; a third argument names the folder of\n"
           "the HTML pages).\n"
           "A picture file (JPEG, PNG, BMP, GIF, WebP or any other the system reads) is played at once,\n"
           "in the look of the game packed behind this program or in the player's own.\n"
           "\n"
           "  --pieces N             cut the picture into about N pieces (12 to 5000; 100 unless given)\n"
           "  --rotation             the picture's pieces are turned too\n"
           "  --screenshot FILE      write the game window to FILE (PNG) once the first game shows\n"
           "  --quit-after SECONDS   end the program after SECONDS, without the quit question\n"
           "  --help                 show this text\n";
}

} // namespace shell
