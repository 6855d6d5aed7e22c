/*
 * Converts the five records that are one fixed block of fields, each ending in an extension size,
 * between the project's fields and bytes. FixedRecordSize gives each block's length, and that
 * length counts the trailing extension-size field. For example, the time limit block is 1
 * count-down byte, 3 padding bytes, 4 limit bytes and 4 extension bytes, which makes 12.
 * FixedRecordBytes writes the project's current values in this layout, and ApplyFixedRecord reads
 * such a block back into the project. The stream reader copies a record's bytes over
 * FixedRecordBytes' output before applying it.
 */
#include "package/ProjectFixedRecords.h"

#include "package/JigsawProject2.h"
#include "package/ProjectRecordTag.h"
#include "package/StreamIO.h"
#include "rtl/MemoryStream.h"

namespace package {

int FixedRecordSize(uint16_t tag)
{
    // Tags that are not fixed records give 0, the same size as the empty block FixedRecordBytes
    // returns for them.
    switch (tag) {
    case rtPieceScale:
    case rtTimeLimit:
        return 12;
    case rtPictureOrder:
        return 8;
    case rtPieceCountRange:
        return 16;
    case rtLegacyPlayArea:
        return 20;
    default:
        return 0;
    }
}

TBytes FixedRecordBytes(const TJigsawProject2& p, uint16_t tag)
{
    rtl::TMemoryStream s;
    switch (tag) {
    case rtPieceScale:
        io::WriteU8(s, p.PieceScale);
        io::WriteU8(s, p.ReservedByte);
        io::WriteU8(s, p.ReservedFlag);
        // Padding byte, written as 0 and skipped by ApplyFixedRecord.
        io::WriteU8(s, 0);
        io::WriteI32(s, p.ReservedValue);
        break;
    case rtPictureOrder:
        io::WriteU8(s, p.PictureOrder);
        io::WriteBytes(s, {0, 0, 0});
        break;
    case rtTimeLimit:
        io::WriteU8(s, p.CountDown);
        io::WriteBytes(s, {0, 0, 0});
        io::WriteI32(s, p.TimeLimit);
        break;
    case rtPieceCountRange:
        io::WriteI32(s, p.PieceCountMin);
        io::WriteI32(s, p.PieceCountMax);
        io::WriteU8(s, p.IncludeStoredGame);
        io::WriteBytes(s, {0, 0, 0});
        break;
    case rtLegacyPlayArea:
        io::WriteI32(s, p.LegacyPlayArea.left);
        io::WriteI32(s, p.LegacyPlayArea.top);
        io::WriteI32(s, p.LegacyPlayArea.width);
        io::WriteI32(s, p.LegacyPlayArea.height);
        break;
    default:
        return {};
    }
    // Every block ends with an extension size of 0. When the reader copies a full-length record
    // over this block, the record's own extension size replaces the 0.
    io::WriteI32(s, 0); // extension size
    return s.TakeBytes();
}

// The block must hold FixedRecordSize(tag) bytes. Each case reads its fields in the order
// FixedRecordBytes wrote them, and the shared ReadI32 at the end returns the extension size.
int32_t ApplyFixedRecord(TJigsawProject2& p, uint16_t tag, const TBytes& block)
{
    rtl::TMemoryStream s(block);
    switch (tag) {
    case rtPieceScale:
        p.PieceScale = io::ReadU8(s);
        p.ReservedByte = io::ReadU8(s);
        p.ReservedFlag = io::ReadU8(s);
        io::Skip(s, 1);
        p.ReservedValue = io::ReadI32(s);
        break;
    case rtPictureOrder:
        p.PictureOrder = io::ReadU8(s);
        io::Skip(s, 3);
        break;
    case rtTimeLimit:
        p.CountDown = io::ReadU8(s);
        io::Skip(s, 3);
        p.TimeLimit = io::ReadI32(s);
        break;
    case rtPieceCountRange:
        p.PieceCountMin = io::ReadI32(s);
        p.PieceCountMax = io::ReadI32(s);
        p.IncludeStoredGame = io::ReadU8(s);
        io::Skip(s, 3);
        break;
    case rtLegacyPlayArea:
        // A braced list is evaluated left to right, so the four reads fill left, top, width and
        // height in stream order.
        p.LegacyPlayArea = {io::ReadI32(s), io::ReadI32(s), io::ReadI32(s), io::ReadI32(s)};
        // This record keeps its extension size in the project as well as returning it.
        p.LegacyPlayAreaExt = io::ReadI32(s);
        return p.LegacyPlayAreaExt;
    default:
        return 0;
    }
    return io::ReadI32(s);
}

} // namespace package
