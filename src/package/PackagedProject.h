#pragma once

#include "graphics/Bitmap32.h"
#include "package/ProjectTypes.h"

#include <string>

namespace package {

class TJigsawProject2;

// Reads the package behind a game executable into project, its picture block (when there is
// one) replacing the puzzle pictures. False when the file carries no package; a damaged
// project raises the project reader's errors.
bool LoadPackagedProject(const std::string& executablePath, TJigsawProject2& project);

// The game a file holds: the package of a game executable, else the file read as a project.
void LoadGameFile(const std::string& path, TJigsawProject2& project);

// The bitmap of a project picture (a JPEG file image).
graphics::TBitmap32 DecodeProjectPicture(const TBMPData& picture);

} // namespace package
