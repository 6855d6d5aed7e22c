#pragma once

#include "package/ProjectTypes.h"

#include <cstdint>

namespace package {

class TJigsawProject2;

// The records that are one fixed block of fields ending in an extension size (piece scale,
// picture order, time limit, piece-count range, legacy play area). A reader lays the bytes
// of the record over the block of the project's current values, so a short record changes
// only the fields it holds and a long one cannot overrun them.
int FixedRecordSize(uint16_t tag);
TBytes FixedRecordBytes(const TJigsawProject2& project, uint16_t tag);
// Takes the fields from a block of FixedRecordSize(tag) bytes; returns its extension size.
int32_t ApplyFixedRecord(TJigsawProject2& project, uint16_t tag, const TBytes& block);

} // namespace package
