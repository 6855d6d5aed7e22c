#pragma once

#include <QString>

#include <string>

class QWidget;

namespace package {
class TJigsawProject2;
}

namespace shell {

// Writes a new game of the running game's kind for a picture the player chooses: a copy of
// the running program with the project and that picture appended. The game goes on meanwhile.
// The new game carries what it needs: the skin of its drawn windows inside it, and no start-up
// page (the pages stay behind).
class TGameExecutableCreator {
public:
    // sourceExecutable: the program the new game is a copy of (the running one).
    TGameExecutableCreator(QWidget& parent, package::TJigsawProject2& project, std::string sourceExecutable)
        : parent_(parent), project_(project), source_(std::move(sourceExecutable))
    {
    }

    // Asks for the picture and the output file; false when the player cancelled either.
    bool CreateGameExecutable();

    // The extension a new game gets on this platform: ".exe" on Windows, none elsewhere.
    static QString ExecutableSuffix();

private:
    QString ChoosePicture();
    QString ChooseOutput();

    QWidget& parent_;
    package::TJigsawProject2& project_; // changed only while the new game is written
    std::string source_;
};

} // namespace shell
