#pragma once

#include "rtl/MemoryStream.h"
#include "rtl/Stream.h"

#include <cstdint>
#include <vector>

namespace package {

class TJigsawProject2;

// Reads a project stream into a project: the preview section when there is one, then the
// records of the decompressed body up to the end record. Readers read each record by its
// layout and skip its extension bytes; unknown tags are skipped by their length.
class TProjectStreamReader {
public:
    // A body that inflates beyond this is refused: a package's pictures and sounds fit in it
    // many times over, and a small hostile stream cannot claim gigabytes.
    static constexpr int64_t kMaxBodySize = int64_t(256) << 20;

    explicit TProjectStreamReader(TJigsawProject2& project) : project_(project) {}

    void Read(rtl::TStream& stream);
    // Whether the body held the start indexes record.
    bool SawStartIndexes() const { return sawStartIndexes_; }

private:
    void ReadPreviewSection(rtl::TStream& stream);
    void ReadBody(rtl::TMemoryStream& body);
    void ReadRecord(rtl::TMemoryStream& s, uint16_t tag, uint32_t length);

    void ReadPictureLike(rtl::TMemoryStream& s, uint32_t length, bool sound);
    void ReadSoundSlot(rtl::TMemoryStream& s, uint32_t length);
    void ReadStoredGame(rtl::TMemoryStream& s, uint32_t length);
    void ReadPictureStoredGame(rtl::TMemoryStream& s, uint32_t length);
    void ReadOldMenus(rtl::TMemoryStream& s, uint32_t length);
    void ReadFixedRecord(rtl::TMemoryStream& s, uint16_t tag, uint32_t length);
    void ReadPieceCountRecord(rtl::TMemoryStream& s, uint32_t length);
    void ReadWindowStyle(rtl::TMemoryStream& s, uint32_t length);
    void ReadSkinButton(rtl::TMemoryStream& s);
    void ReadSkin(rtl::TMemoryStream& s);
    void ReadClock(rtl::TMemoryStream& s);
    void ReadPieceCodes(rtl::TMemoryStream& s);
    void ReadButtonLink(rtl::TMemoryStream& s);
    void ReadAction(rtl::TMemoryStream& s, uint16_t tag, uint32_t length);
    void ReadHighscoreEntryPage(rtl::TMemoryStream& s);
    void ReadOptionBits(rtl::TMemoryStream& s, uint32_t length);
    void ReadPublishedProperties(rtl::TMemoryStream& s, uint32_t length);

    TJigsawProject2& project_;
    bool sawStartIndexes_ = false;
};

} // namespace package
