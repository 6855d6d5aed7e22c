#pragma once

#include "rtl/MemoryStream.h"
#include "rtl/Stream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace package {

// A game executable is the program image, then the project stream and its trailer
// (u32 length, u32 absolute start, u32 250577), then optionally a picture block and its
// trailer (u32 length, u32 100100).
constexpr uint32_t kPackageMagic = 250577;
constexpr uint32_t kPictureMagic = 100100;

struct TGamePackage {
    bool found = false;
    rtl::TMemoryStream project;
    rtl::TMemoryStream pictures; // empty without a picture block
};

// Finds the package behind an executable's last byte. Raises the file layer's errors when the
// file cannot be read; a damaged trailer means no package.
TGamePackage ReadGamePackage(const std::string& executablePath);

// The picture block that ends the file, or an empty stream (size 0) when the file does not
// end in 100100. Leaves the file at the block's first byte, or at the end without a block.
rtl::TMemoryStream ReadPictureBlock(rtl::TStream& file);
// The project stream whose trailer ends right before the picture block (or the file's end).
bool ReadProjectBlock(rtl::TStream& file, int64_t pictureBlockSize, rtl::TMemoryStream& project);

// The program image without any package.
std::vector<uint8_t> StripGamePackage(const std::string& executablePath);

// Writes source's program image, the project stream, its trailer and the picture block (with
// its trailer) to output. With an empty project stream the output is left empty and the result
// is false.
bool AppendGamePackage(const std::string& sourcePath, const std::string& outputPath,
                       const rtl::TMemoryStream& project, const rtl::TMemoryStream& pictureBlock);

} // namespace package
