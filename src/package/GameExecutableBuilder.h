#pragma once

#include "rtl/MemoryStream.h"

#include <string>
#include <vector>

namespace package {

class TJigsawProject2;

// Appends one picture-block entry per .bmp or .jpg file (any case; other files are left out),
// each under a fresh puzzle-picture ID, then the end tag and u32 0. The block tag 3240 and the
// trailer are the caller's.
void WritePictureBlock(const TJigsawProject2& project, rtl::TStream& stream, const std::vector<std::string>& fileNames);

// Writes a new game executable: the running program's image without its package, the project
// stream, and a picture block of the given picture files; then gives a Windows executable the
// project's icon. An icon that does not fit raises EIconPatchError after the game was written.
void BuildGameExecutable(const rtl::TMemoryStream& projectStream, const TJigsawProject2& project,
                         const std::vector<std::string>& pictureFiles, const std::string& outputPath,
                         const std::string& sourcePath);

} // namespace package
