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

// The bitmap of a project picture (a JPEG file image), as large as a game can use: the cut
// shrinks any picture into 1024 x 768 and then scales it by less than 2, so a picture beyond
// twice that is decoded at a DCT scale (1/2, 1/4, 1/8) that still covers it. A 108-megapixel
// photograph then costs a fraction of the time and memory of decoding it whole.
graphics::TBitmap32 DecodeProjectPicture(const TBMPData& picture);

} // namespace package
