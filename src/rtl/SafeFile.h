#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rtl {

// Writes bytes to a temporary file in the target's folder and renames it over the target, so
// a failure never destroys the old file. Raises rtl::EFOpenError or rtl::EWriteError.
void WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace rtl
