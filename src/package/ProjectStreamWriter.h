#pragma once

#include "rtl/MemoryStream.h"
#include "rtl/Stream.h"

#include <cstdint>
#include <functional>

namespace package {

class TJigsawProject2;

// Writes a project's stream form: the preview section, then the body of tagged records,
// compressed. Extension sizes are always written as 0.
class TProjectStreamWriter {
public:
    explicit TProjectStreamWriter(const TJigsawProject2& project) : project_(project) {}

    // Also writes the project's skin theme bitmaps, which a project write otherwise leaves out
    // (they are the reader's alone): a game executable carries the skin of its drawn windows.
    void CarrySkinTheme() { carrySkinTheme_ = true; }

    void Write(rtl::TStream& stream);
    void WritePreviewSection(rtl::TStream& stream);
    // The uncompressed body: signature, records, end record.
    rtl::TMemoryStream Body();

private:
    void Record(rtl::TStream& stream, uint16_t tag, uint32_t length, const std::function<void(rtl::TStream&)>& body);
    void FixedRecord(rtl::TStream& s, uint16_t tag);
    void WritePictures(rtl::TStream& s);
    void WriteSounds(rtl::TStream& s);
    void WriteStoredGames(rtl::TStream& s);
    void WritePieceSettings(rtl::TStream& s);
    void WriteWindow(rtl::TStream& s);
    void WriteSkins(rtl::TStream& s);
    void WriteTitleAndIcon(rtl::TStream& s);
    void WriteActionsAndMenus(rtl::TStream& s);
    void WriteClocksAndEdges(rtl::TStream& s);
    void WriteBanners(rtl::TStream& s);
    void WriteLinksAndPage(rtl::TStream& s);
    void WriteJigsawSettings(rtl::TStream& s);

    const TJigsawProject2& project_;
    bool carrySkinTheme_ = false;
};

} // namespace package
