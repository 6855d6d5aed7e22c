/*
 * Serializes a TJigsawProject2 into its stream form. An uncompressed preview section comes first:
 * a header whose running total is patched after each record, then the thumbnail record and an end
 * record. The body follows. It is built in a memory stream from a 4-byte signature, then tagged
 * records in a fixed order, then an end record, and is compressed with StreamFunc and appended.
 * Every record goes through Record, which writes a u16 tag, a u32 length and then the payload.
 * Most lengths are worked out from the project's fields before the payload is written, not
 * measured from it.
 */
#include "package/ProjectStreamWriter.h"

#include "package/JigsawProject2.h"
#include "package/ProjectFixedRecords.h"
#include "package/ProjectRecordTag.h"
#include "package/StreamIO.h"
#include "rtl/Exceptions.h"
#include "rtl/PzStreamFunc.h"

namespace package {

namespace {

using rtl::TStream;

// Narrows to 32 bits, so a size of 4 GiB or more wraps modulo 2^32.
uint32_t Size(const TBytes& bytes)
{
    return static_cast<uint32_t>(bytes.size());
}

uint32_t Size(const std::string& text)
{
    return static_cast<uint32_t>(text.size());
}

// Serializes the object into a buffer first, so its byte count is known before Record writes the
// header that carries it.
template <class T>
TBytes StreamOf(const T& object)
{
    rtl::TMemoryStream buffer;
    object.SaveToStream(buffer);
    return buffer.TakeBytes();
}

// A block is a u32 length and then the bytes, so it takes 4 + size bytes: a 100-byte thumbnail
// takes 104.
void WriteBlock(TStream& s, const TBytes& bytes)
{
    io::WriteU32(s, Size(bytes));
    io::WriteBytes(s, bytes);
}

// Written as the trailing extension size of many records; 0 means nothing follows.
constexpr int32_t kNoExtension = 0;

// The option flags, shade level and preview scale packed into one word.
uint32_t OptionBits(const TJigsawProject2& p)
{
    // The packed bit positions differ from the in-memory flag bits: for example kDraggingOff
    // (0x08) becomes bit 1.
    const uint8_t f = p.OptionFlags;
    uint32_t bits = 0;
    bits |= (f & TJigsawProject2::kHighScoresOff) ? 1u << 0 : 0;
    bits |= (f & TJigsawProject2::kDraggingOff) ? 1u << 1 : 0;
    bits |= (f & TJigsawProject2::kGhostAtStart) ? 1u << 2 : 0;
    // Bits 3 to 5 hold the shade level and bits 7 to 9 the preview scale. Values over 7 are
    // masked: ShadeLevel 9 is stored as 1.
    bits |= uint32_t(p.ShadeLevel & 7) << 3;
    bits |= (f & TJigsawProject2::kPreviewAtStart) ? 1u << 6 : 0;
    // Example: flags kPreviewAtStart, shade 2 and scale 3 give 64 + (2 << 3) + (3 << 7) = 64 + 16
    // + 384 = 464.
    bits |= uint32_t(p.PreviewScale & 7) << 7;
    return bits;
}

} // namespace

// Writes a 6-byte header and then runs body. The length is taken as given and is never checked
// against what body writes. A null body gives a header-only record.
void TProjectStreamWriter::Record(TStream& stream, uint16_t tag, uint32_t length,
                                  const std::function<void(TStream&)>& body)
{
    io::WriteU16(stream, tag);
    io::WriteU32(stream, length);
    if (body)
        body(stream);
}

// The preview section goes straight to the target stream uncompressed; only the body is
// compressed. If compression yields no bytes, EWriteError is thrown after the preview is already
// written.
void TProjectStreamWriter::Write(TStream& stream)
{
    WritePreviewSection(stream);
    rtl::TMemoryStream body = Body();
    rtl::TMemoryStream compressed;
    rtl::StreamFunc().CompressStream(body, compressed);
    if (compressed.Size() == 0)
        throw rtl::EWriteError();
    io::WriteBytes(stream, compressed.Bytes());
}

// Header: u16 magic, u16 0, u32 total. The total starts at 0 and is rewritten after each record,
// so the stream must be seekable.
void TProjectStreamWriter::WritePreviewSection(TStream& stream)
{
    const TJigsawProject2& p = project_;
    const int64_t start = stream.Position();
    io::WriteU16(stream, kPreviewMagic);
    io::WriteU16(stream, 0);
    io::WriteU32(stream, 0);
    uint32_t total = 0;
    // Adds 6 header bytes plus the stated length, rewrites the total at start + 4, and then
    // returns to the end. Example: a 1000-byte thumbnail gives 1022 after the preview record and
    // 1028 after the end record.
    auto patchTotal = [&](uint32_t recordLength) {
        total += 6 + recordLength;
        const int64_t end = stream.Position();
        stream.SetPosition(start + 4);
        io::WriteU32(stream, total);
        stream.SetPosition(end);
    };
    // Columns 4, rows 4, thumbnail block 4 + size, extension 4: 16 more than the thumbnail.
    const uint32_t previewLength = Size(p.PreviewThumbnail) + 16;
    Record(stream, rtPreview, previewLength, [&](TStream& s) {
        io::WriteI32(s, p.PreviewColumns);
        io::WriteI32(s, p.PreviewRows);
        WriteBlock(s, p.PreviewThumbnail);
        io::WriteI32(s, kNoExtension);
    });
    patchTotal(previewLength);
    Record(stream, rtPreviewEnd, 0, nullptr);
    patchTotal(0);
}

// The order of these calls is the order of the records in the body.
rtl::TMemoryStream TProjectStreamWriter::Body()
{
    rtl::TMemoryStream s;
    s.WriteBuffer(TJigsawProject2::kSignature.data(), 4);
    WritePictures(s);
    WriteSounds(s);
    WriteStoredGames(s);
    WritePieceSettings(s);
    WriteWindow(s);
    WriteSkins(s);
    WriteTitleAndIcon(s);
    WriteActionsAndMenus(s);
    WriteClocksAndEdges(s);
    WriteBanners(s);
    WriteLinksAndPage(s);
    WriteJigsawSettings(s);
    // The skin theme is written only after CarrySkinTheme was called and only when there are bytes
    // to write.
    if (carrySkinTheme_ && !project_.SkinThemeBitmaps.empty())
        Record(s, rtSkinThemeBitmaps, Size(project_.SkinThemeBitmaps),
               [&](TStream& r) { io::WriteBytes(r, project_.SkinThemeBitmaps); });
    Record(s, rtEnd, 0, nullptr);
    // Rewinds the body so the compressor reads it from the start.
    s.SetPosition(0);
    return s;
}

void TProjectStreamWriter::WritePictures(TStream& s)
{
    // One record per picture, in list order.
    for (const TBMPData& picture : project_.Pictures)
        Record(s, rtPicture, Size(picture.data), [&](TStream& r) {
            io::WriteU32(r, picture.id);
            io::WriteLengthText(r, picture.name);
            io::WriteBytes(r, picture.data);
            io::WriteI32(r, kNoExtension);
        });
}

void TProjectStreamWriter::WriteSounds(TStream& s)
{
    for (const TWaveData& sound : project_.Sounds)
        Record(s, rtSound, Size(sound.data), [&](TStream& r) {
            io::WriteU32(r, sound.id);
            io::WriteLengthText(r, sound.name);
            io::WriteBytes(r, sound.data);
            io::WriteI32(r, kNoExtension);
        });
    // One record per sound slot; its sound IDs are written in list order.
    for (const TSoundSlot& slot : project_.SoundSlots)
        Record(s, rtSoundSlot, static_cast<uint32_t>(slot.soundIds.size() * 4), [&](TStream& r) {
            io::WriteU32(r, slot.index);
            for (uint32_t id : slot.soundIds)
                io::WriteU32(r, id);
            io::WriteI32(r, kNoExtension);
        });
}

void TProjectStreamWriter::WriteStoredGames(TStream& s)
{
    const TStoredGame& game = project_.StoredGame;
    // The stored game is written only when the grid is at least 1 by 1. Its length of 12 covers
    // columns, rows and the extension word.
    if (game.columns >= 1 && game.rows >= 1)
        Record(s, rtStoredGame, Size(game.pieces) + 12, [&](TStream& r) {
            io::WriteI32(r, game.columns);
            io::WriteI32(r, game.rows);
            io::WriteBytes(r, game.pieces);
            io::WriteI32(r, kNoExtension);
        });
    for (const TPictureStoredGame& entry : project_.PictureStoredGames)
        Record(s, rtPictureStoredGame, Size(entry.game.pieces) + 16, [&](TStream& r) {
            io::WriteU32(r, entry.pictureId);
            io::WriteI32(r, entry.game.columns);
            io::WriteI32(r, entry.game.rows);
            io::WriteBytes(r, entry.game.pieces);
            io::WriteI32(r, kNoExtension);
        });
}

// The block comes whole from FixedRecordBytes for this tag, so the stated length matches the
// payload exactly.
void TProjectStreamWriter::FixedRecord(TStream& s, uint16_t tag)
{
    const TBytes block = FixedRecordBytes(project_, tag);
    Record(s, tag, Size(block), [&](TStream& r) { io::WriteBytes(r, block); });
}

void TProjectStreamWriter::WritePieceSettings(TStream& s)
{
    const TJigsawProject2& p = project_;
    FixedRecord(s, rtPieceScale);
    FixedRecord(s, rtPieceCountRange);
    for (const TPieceCountRecord& record : p.PieceCountRecords)
        Record(s, rtPieceCountRecord, 17, [&](TStream& r) {
            io::WriteU32(r, record.pictureId);
            io::WriteI32(r, record.minimum);
            io::WriteI32(r, record.maximum);
            io::WriteU8(r, record.storedGame);
            io::WriteI32(r, kNoExtension);
        });
    FixedRecord(s, rtPictureOrder);
    FixedRecord(s, rtTimeLimit);
}

void TProjectStreamWriter::WriteWindow(TStream& s)
{
    const TJigsawProject2& p = project_;
    // Style 2, bitmap block 4 + size, extension 4: 10 more than the bitmap.
    Record(s, rtWindowStyle, Size(p.LegacySkinBitmap) + 10, [&](TStream& r) {
        io::WriteU16(r, static_cast<uint16_t>(p.WindowStyle));
        WriteBlock(r, p.LegacySkinBitmap);
        io::WriteI32(r, kNoExtension);
    });
    for (const TSkinButton& button : p.SkinButtons) {
        // Sums the byte counts of the button's four images; the block prefixes are part of the
        // fixed addend.
        uint32_t images = 0;
        for (const TBytes& image : button.images)
            images += Size(image);
        // The stored length is 16 more than the payload; readers never relied on it.
        Record(s, rtSkinButton, images + 60, [&](TStream& r) {
            io::WriteU32(r, button.id);
            io::WriteI32(r, button.left);
            io::WriteI32(r, button.top);
            for (const TBytes& image : button.images)
                WriteBlock(r, image);
            io::WriteI32(r, button.width);
            io::WriteI32(r, button.height);
            io::WriteI32(r, button.commandId);
            io::WriteI32(r, button.reserved);
        });
    }
    const TPlayArea& area = p.LegacyPlayArea;
    // The legacy play area is written only when both width and height are non-zero.
    if (area.width != 0 && area.height != 0)
        FixedRecord(s, rtLegacyPlayArea);
    // Always written as 8 zero bytes.
    Record(s, rtObsoleteBlock, 8, [&](TStream& r) {
        io::WriteU32(r, 0);
        io::WriteI32(r, 0);
    });
    Record(s, rtDefaultWallpaperStyle, 8, [&](TStream& r) {
        io::WriteI32(r, p.DefaultWallpaperStyle);
        io::WriteI32(r, kNoExtension);
    });
}

void TProjectStreamWriter::WriteSkins(TStream& s)
{
    // Fixed part: ID 4, style 2, block prefix 4, reserved1 4, count 4, play area 16, reserved2 4,
    // reserved3 4 = 42. A 1000-byte bitmap with 3 buttons gives 1054.
    for (const TSkin& skin : project_.Skins)
        Record(s, rtSkin, Size(skin.windowBitmap) + 4 * static_cast<uint32_t>(skin.buttonIds.size()) + 42,
               [&](TStream& r) {
                   io::WriteU32(r, skin.id);
                   io::WriteU16(r, skin.windowStyle);
                   WriteBlock(r, skin.windowBitmap);
                   io::WriteU32(r, skin.reserved1);
                   io::WriteU32(r, static_cast<uint32_t>(skin.buttonIds.size()));
                   for (uint32_t id : skin.buttonIds)
                       io::WriteU32(r, id);
                   io::WriteI32(r, skin.playArea.left);
                   io::WriteI32(r, skin.playArea.top);
                   io::WriteI32(r, skin.playArea.width);
                   io::WriteI32(r, skin.playArea.height);
                   io::WriteI32(r, skin.reserved2);
                   io::WriteU32(r, skin.reserved3);
               });
}

void TProjectStreamWriter::WriteTitleAndIcon(TStream& s)
{
    const TJigsawProject2& p = project_;
    Record(s, rtTitle, Size(p.Title.text) + 8, [&](TStream& r) {
        io::WriteLengthText(r, p.Title.text);
        io::WriteI32(r, kNoExtension);
    });
    // Block prefix 4 and extension 4.
    Record(s, rtIcon, Size(p.Icon) + 8, [&](TStream& r) {
        WriteBlock(r, p.Icon);
        io::WriteI32(r, kNoExtension);
    });
    // Two bytes and the extension word.
    Record(s, rtSoundAndPosition, 6, [&](TStream& r) {
        io::WriteU8(r, p.SoundOn);
        io::WriteU8(r, p.WindowPosition);
        io::WriteI32(r, kNoExtension);
    });
    for (const TWallpaperStyle& style : p.WallpaperStyles)
        Record(s, rtWallpaperStyle, 16, [&](TStream& r) {
            io::WriteU32(r, style.wallpaperId);
            io::WriteI32(r, style.style);
            io::WriteI32(r, style.reserved);
            io::WriteI32(r, kNoExtension);
        });
}

void TProjectStreamWriter::WriteActionsAndMenus(TStream& s)
{
    const TJigsawProject2& p = project_;
    for (const auto& group : p.ActionGroups) {
        // Each group is serialized first; the added 4 is WriteBlock's length prefix.
        const TBytes bytes = StreamOf(*group);
        Record(s, rtActionGroup, Size(bytes) + 4, [&](TStream& r) { WriteBlock(r, bytes); });
    }
    // The menu tree is built in memory so that its exact size can be the record length.
    rtl::TMemoryStream tree;
    WriteMenuTree(tree, p.Menus);
    Record(s, rtMenuTree, static_cast<uint32_t>(tree.Size()), [&](TStream& r) { io::WriteBytes(r, tree.Bytes()); });
    Record(s, rtStartIndexes, 8, [&](TStream& r) {
        io::WriteI32(r, p.BackgroundWallpaperIndex);
        io::WriteI32(r, p.StartSkinIndex);
    });
    for (const TPieceCodes& entry : p.PieceCodeCache)
        Record(s, rtPieceCodes, 4 * static_cast<uint32_t>(entry.codes.size()) + 8, [&](TStream& r) {
            io::WriteU32(r, entry.pictureId);
            io::WriteU32(r, static_cast<uint32_t>(entry.codes.size()));
            for (uint32_t code : entry.codes)
                io::WriteU32(r, code);
        });
    Record(s, rtUsePieceCodes, 1, [&](TStream& r) { io::WriteU8(r, p.UsePieceCodeCache); });
}

void TProjectStreamWriter::WriteClocksAndEdges(TStream& s)
{
    const TJigsawProject2& p = project_;
    // One record per clock, in list order.
    for (const TClock& clock : p.Clocks)
        Record(s, rtClock, Size(clock.data) + Size(clock.font.name) + 51, [&](TStream& r) {
            io::WriteU32(r, clock.id);
            io::WriteU32(r, clock.skinId);
            io::WriteI32(r, clock.left);
            io::WriteI32(r, clock.top);
            io::WriteI32(r, clock.width);
            io::WriteI32(r, clock.height);
            io::WriteU8(r, clock.transparent);
            io::WriteU8(r, clock.reserved);
            io::WriteI32(r, clock.backgroundColor);
            io::WriteI32(r, clock.font.color);
            io::WriteLengthText(r, clock.font.name);
            io::WriteI32(r, clock.font.height);
            io::WriteI32(r, clock.font.size);
            io::WriteU8(r, clock.font.style);
            WriteBlock(r, clock.data);
        });
    // Three single bytes and no extension word.
    Record(s, rtRotationAndEdges, 3, [&](TStream& r) {
        io::WriteU8(r, p.RotationOff);
        io::WriteU8(r, p.ReservedEdgeByte);
        io::WriteU8(r, p.PlainEdges);
    });
}

void TProjectStreamWriter::WriteBanners(TStream& s)
{
    const TJigsawProject2& p = project_;
    for (int i = 0; i < p.Banners.Count(); ++i) {
        const TBanner& banner = p.Banners.Items(i);
        // The stored length leaves the URL out; readers never relied on it.
        Record(s, rtBanner, Size(banner.Name()) + Size(banner.Data()) + 25,
               [&](TStream& r) { banner.SaveToStream(r); });
    }
    for (int i = 0; i < p.Containers.Count(); ++i) {
        const TBannerContainer& container = p.Containers.Items(i);
        // Four bytes per banner in the container are counted on top of the name and 24; the
        // payload itself comes from the container's SaveToStream.
        Record(s, rtBannerContainer, Size(container.Name()) + 4 * static_cast<uint32_t>(container.Count()) + 24,
               [&](TStream& r) { container.SaveToStream(r); });
    }
    // Serialized first so its byte count is the record length.
    const TBytes formats = StreamOf(p.SoundFormats);
    Record(s, rtSoundFormats, Size(formats), [&](TStream& r) { io::WriteBytes(r, formats); });
}

void TProjectStreamWriter::WriteLinksAndPage(TStream& s)
{
    const TJigsawProject2& p = project_;
    for (const auto& link : p.ButtonLinks) {
        const TBytes script = StreamOf(link->script);
        // ID, button ID, block prefix and reserved: 16 more than the script bytes. The reserved
        // field takes the place of the extension word.
        Record(s, rtButtonLink, Size(script) + 16, [&](TStream& r) {
            io::WriteU32(r, link->id);
            io::WriteU32(r, link->buttonId);
            WriteBlock(r, script);
            io::WriteI32(r, link->reserved);
        });
    }
    // The three actions are written in this fixed order, each under its own tag.
    const std::pair<uint16_t, const TActionItem*> actions[] = {
        {rtStartupAction, &p.StartupAction}, {rtExitAction, &p.ExitAction}, {rtWinAction, &p.WinAction}};
    for (const auto& [tag, action] : actions) {
        // An action's stream always holds at least its markers, so the record is always there.
        const TBytes bytes = StreamOf(*action);
        if (!bytes.empty())
            Record(s, tag, Size(bytes), [&](TStream& r) { io::WriteBytes(r, bytes); });
    }
    const TCustomHighscoreEntryDlg& page = p.HighscoreEntryPage;
    // Written unconditionally, whether or not the page is enabled.
    Record(s, rtHighscoreEntryPage, Size(page.pageFile) + 14, [&](TStream& r) {
        io::WriteU8(r, page.enabled);
        io::WriteU8(r, page.showListAfterEntry);
        io::WriteLengthText(r, page.pageFile);
        io::WriteI32(r, page.width);
        io::WriteI32(r, page.height);
    });
}

void TProjectStreamWriter::WriteJigsawSettings(TStream& s)
{
    const TJigsawProject2& p = project_;
    Record(s, rtOptionBits, 4, [&](TStream& r) { io::WriteU32(r, OptionBits(p)); });
    // The template block is u32 length and the zlib stream, which is the record's layout.
    const TBytes& templates = p.CuttingTemplates;
    // The block is written raw after the tag, and its own u32 length serves as the record length.
    // Below 4 bytes there is no length to use, so a header-only record with length 0 is written
    // instead.
    if (templates.size() >= 4)
        io::WriteU16(s, rtCuttingTemplates), io::WriteBytes(s, templates);
    else
        Record(s, rtCuttingTemplates, 0, nullptr);
    // The XML bytes are written back exactly as they are held.
    Record(s, rtPublishedProperties, Size(p.PublishedPropertiesText),
           [&](TStream& r) { io::WriteBytes(r, p.PublishedPropertiesText); });
}

} // namespace package
