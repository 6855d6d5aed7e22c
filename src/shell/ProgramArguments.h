#pragma once

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace shell {

// The player's command line: the game's own arguments (a project file, "-T", a page folder)
// and the player's options for demonstrations and tests, which are taken out first.
struct TProgramArguments {
    std::vector<std::string> positional;
    // Write the window to this PNG file once the first game shows, then go on.
    std::string screenshot;
    // End the program (without the quit question) after this many seconds.
    std::optional<double> quitAfter;
    // The piece count and rotation of a picture file played at once (the first argument).
    std::optional<int> pieces;
    bool rotation = false;
    bool help = false;
    // What was wrong with the options, empty when nothing.
    std::string error;

    static TProgramArguments Parse(const QStringList& arguments);
    static const char* Usage();
};

} // namespace shell
