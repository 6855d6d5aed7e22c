#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rtl {

// Writes bytes to a temporary file in the target's folder and renames it over the target, so
// a failure never destroys the old file. Raises rtl::EFOpenError or rtl::EWriteError.
void WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes);

// Moves a damaged file of the program's own out of the way without deleting it: renamed to
// path + ".damaged", or ".damaged-2", ".damaged-3" ... when that name is taken. Returns the new
// name; raises rtl::EFOpenError when the file cannot be renamed.
std::string SetFileAside(const std::string& path);

} // namespace rtl
