/*
 * Reads a project stream into a project. An optional preview section comes first. Everything after
 * it is a compressed body, inflated under kMaxBodySize, which starts with a 4-byte signature
 * followed by tagged records up to rtEnd. ReadRecord hands each record to a reader for its layout.
 * The meaning of the record length varies by tag: it may cover the whole record, only its data
 * part, or nothing. Most layouts end in an extension size whose bytes are skipped.
 */
#include "package/ProjectStreamReader.h"

#include "package/JigsawProject2.h"
#include "package/ProjectFixedRecords.h"
#include "package/ProjectRecordTag.h"
#include "package/StreamIO.h"
#include "rtl/Exceptions.h"
#include "rtl/PzStreamFunc.h"
#include "services/PzProjectReflection.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace package {

namespace {

using rtl::TMemoryStream;

// Extension bytes that later writers may append to a record.
void SkipExtension(TMemoryStream& s, int32_t ext)
{
    io::Skip(s, ext);
}

// A u32 byte count followed by that many bytes.
TBytes ReadBlock(TMemoryStream& s)
{
    return io::ReadBytes(s, io::ReadU32(s));
}

// Image lengths of 0 or less mean no image.
TBytes ReadImage(TMemoryStream& s)
{
    // The length is read as signed, so 0x80000000 and above also give an empty image without
    // reading data.
    const int32_t n = io::ReadI32(s);
    return n <= 0 ? TBytes() : io::ReadBytes(s, n);
}

std::vector<uint32_t> ReadWords(TMemoryStream& s, uint32_t count)
{
    // The words are checked against the remaining bytes before the vector is allocated, so a count
    // such as 0x40000000 fails without first reserving 4 GiB. The 64-bit product cannot overflow.
    s.RequireRemaining(int64_t(count) * 4);
    std::vector<uint32_t> words(count);
    for (uint32_t& word : words)
        word = io::ReadU32(s);
    return words;
}

bool NonPositive(uint32_t length)
{
    // The length is reinterpreted as int32, so 0 and every length from 0x80000000 up count as
    // non-positive.
    return static_cast<int32_t>(length) <= 0;
}

} // namespace

void TProjectStreamReader::Read(rtl::TStream& stream)
{
    ReadPreviewSection(stream);
    // Body records append to the project's lists, so ClearListsForReading runs before the body is
    // read. The preview fields are assigned directly and are not affected.
    project_.ClearListsForReading();
    TMemoryStream compressed(io::ReadBytes(stream, stream.Remaining()));
    TMemoryStream body;
    rtl::StreamFunc().DecompressStream(compressed, body, kMaxBodySize);
    // An empty result covers both a damaged stream and one that inflates past the cap. The message
    // shows the cap in MiB (256).
    if (body.Size() == 0)
        throw rtl::EReadError("Stream read error: the project body is damaged or inflates beyond " +
                              std::to_string(kMaxBodySize >> 20) + " MiB");
    // Drops the compressed copy before the body is parsed.
    compressed.Clear();
    // Reset on every Read, so SawStartIndexes reports only the last body.
    sawStartIndexes_ = false;
    ReadBody(body);
}

void TProjectStreamReader::ReadPreviewSection(rtl::TStream& stream)
{
    const int64_t start = stream.Position();
    const uint16_t magic = io::ReadU16(stream);
    // Second u16 is not used.
    io::ReadU16(stream);
    const uint32_t total = io::ReadU32(stream);
    if (magic != kPreviewMagic) {
        // Without the magic, the eight header bytes belong to the body, so the stream is rewound
        // to its starting position.
        stream.SetPosition(start); // a body alone
        return;
    }
    TMemoryStream preview = io::ReadEmbedded(stream, total);
    for (;;) {
        const uint16_t tag = io::ReadU16(preview);
        const uint32_t length = io::ReadU32(preview);
        if (tag == rtPreviewEnd)
            return;
        if (tag != rtPreview) {
            io::Skip(preview, length);
            continue;
        }
        // The record's length is not consulted; the fields are read by layout.
        project_.PreviewColumns = io::ReadI32(preview);
        project_.PreviewRows = io::ReadI32(preview);
        project_.PreviewThumbnail = ReadBlock(preview);
        SkipExtension(preview, io::ReadI32(preview));
    }
}

void TProjectStreamReader::ReadBody(TMemoryStream& body)
{
    uint8_t signature[4];
    body.ReadBuffer(signature, 4);
    // The signature is stored in the project before the check, so the project holds it even when
    // the check throws.
    std::copy(std::begin(signature), std::end(signature), project_.Signature.begin());
    if (std::memcmp(signature, TJigsawProject2::kSignature.data(), 4) != 0)
        throw rtl::EReadError("Stream data contains invalid project format.");
    for (;;) {
        const uint16_t tag = io::ReadU16(body);
        const uint32_t length = io::ReadU32(body);
        if (tag == rtEnd) {
            // Bytes counted by the end record's length are skipped before returning.
            io::Skip(body, length);
            return;
        }
        ReadRecord(body, tag, length);
    }
}

void TProjectStreamReader::ReadRecord(TMemoryStream& s, uint16_t tag, uint32_t length)
{
    TJigsawProject2& p = project_;
    switch (tag) {
    // Pictures and sounds share one layout, and here the length counts only the data bytes.
    case rtPicture:
    case rtSound:
        ReadPictureLike(s, length, tag == rtSound);
        return;
    case rtSoundSlot:
        ReadSoundSlot(s, length);
        return;
    case rtStoredGame:
        ReadStoredGame(s, length);
        return;
    case rtPictureStoredGame:
        ReadPictureStoredGame(s, length);
        return;
    case rtOldMenus:
        ReadOldMenus(s, length);
        return;
    case rtPieceScale:
    case rtPictureOrder:
    case rtTimeLimit:
    case rtPieceCountRange:
    case rtLegacyPlayArea:
        ReadFixedRecord(s, tag, length);
        return;
    case rtPieceCountRecord:
        ReadPieceCountRecord(s, length);
        return;
    case rtWindowStyle:
        ReadWindowStyle(s, length);
        return;
    case rtSkinButton:
        ReadSkinButton(s);
        return;
    case rtDefaultWallpaperStyle:
        p.DefaultWallpaperStyle = io::ReadI32(s);
        SkipExtension(s, io::ReadI32(s));
        return;
    case rtSkin:
        ReadSkin(s);
        return;
    case rtTitle:
        p.Title.text = io::ReadLengthText(s);
        p.Title.ext = io::ReadI32(s);
        SkipExtension(s, p.Title.ext);
        return;
    case rtIcon:
        p.Icon = ReadBlock(s);
        SkipExtension(s, io::ReadI32(s));
        return;
    case rtSoundAndPosition:
        p.SoundOn = io::ReadU8(s);
        p.WindowPosition = io::ReadU8(s);
        SkipExtension(s, io::ReadI32(s));
        return;
    case rtWallpaperStyle: {
        // Up to 16 bytes are copied over a block of zeros, so a short record leaves its later
        // fields 0 and bytes past 16 are skipped. For example, a 12-byte record yields an
        // extension size of 0.
        TBytes block(16, 0); // read into a zeroed record
        const TBytes bytes = io::ReadBytes(s, std::min<uint32_t>(length, 16));
        std::copy(bytes.begin(), bytes.end(), block.begin());
        if (length > 16)
            io::Skip(s, length - 16);
        TMemoryStream fields(block);
        // Braced-list reads run left to right, and the fourth field is the extension size. The
        // extension bytes follow the record's length bytes.
        TWallpaperStyle style{io::ReadU32(fields), io::ReadI32(fields), io::ReadI32(fields), io::ReadI32(fields)};
        SkipExtension(s, style.ext);
        p.WallpaperStyles.push_back(style);
        return;
    }
    case rtActionGroup: {
        // The record carries its own u32 size, and the record length is not used.
        TMemoryStream bytes = io::ReadEmbedded(s, io::ReadU32(s));
        p.ActionGroups.push_back(std::make_unique<TActionGroup>());
        p.ActionGroups.back()->LoadFromStream(bytes);
        return;
    }
    case rtOldMenuTree:
        // Each menu tree record replaces the menus, so the last one wins.
        p.Menus.clear();
        p.Menus = ReadOldMenuTree(s);
        return;
    case rtMenuTree:
        p.Menus.clear();
        // A non-positive length leaves the menus empty.
        if (!NonPositive(length))
            p.Menus = ReadMenuTree(s);
        return;
    case rtClock:
        ReadClock(s);
        return;
    case rtStartIndexes:
        p.BackgroundWallpaperIndex = io::ReadI32(s);
        p.StartSkinIndex = io::ReadI32(s);
        // Lets the caller tell whether the indexes came from the stream.
        sawStartIndexes_ = true;
        return;
    case rtPieceCodes:
        ReadPieceCodes(s);
        return;
    case rtUsePieceCodes:
        // Neither this layout nor the next ends in an extension size.
        p.UsePieceCodeCache = io::ReadU8(s);
        return;
    case rtRotationAndEdges:
        p.RotationOff = io::ReadU8(s);
        p.ReservedEdgeByte = io::ReadU8(s);
        p.PlainEdges = io::ReadU8(s);
        return;
    case rtBanner: {
        // Each banner record appends a new banner; containers work the same way.
        TBanner& banner = p.Banners.NewBanner();
        banner.LoadFromStream(s);
        return;
    }
    case rtBannerContainer:
        p.Containers.NewContainer().LoadFromStream(s);
        return;
    case rtSoundFormats: {
        // The format table fills the record's whole length.
        TMemoryStream table = io::ReadEmbedded(s, length);
        p.SoundFormats.LoadFromStream(table);
        return;
    }
    case rtButtonLink:
        ReadButtonLink(s);
        return;
    case rtStartupAction:
    case rtExitAction:
    case rtWinAction:
        ReadAction(s, tag, length);
        return;
    case rtHighscoreEntryPage:
        ReadHighscoreEntryPage(s);
        return;
    case rtOptionBits:
        ReadOptionBits(s, length);
        return;
    case rtCuttingTemplates:
        // A zero-length record leaves the stored templates unchanged.
        if (length > 0) {
            // Kept as the template set block: u32 length, then the zlib stream.
            s.Seek(-4, rtl::SeekOrigin::Current);
            p.CuttingTemplates = io::ReadBytes(s, int64_t(length) + 4);
        }
        return;
    case rtGhost:
        // Only a 6-byte record (u8 style, u8 alpha, u32 color) is applied. Any other length is
        // skipped whole and leaves the ghost fields as they were.
        if (length != 6) {
            io::Skip(s, length);
            return;
        }
        p.GhostStyle = io::ReadU8(s);
        p.GhostAlpha = io::ReadU8(s);
        p.GhostColor = io::ReadU32(s);
        return;
    case rtHighScoreFileName: {
        const int64_t start = s.Position();
        // The whole record must be present. The position then moves to start + length whatever the
        // u8-counted text used, which skips any trailing bytes.
        s.RequireRemaining(length);
        p.HighScoreFileName = io::ReadText(s, io::ReadU8(s));
        s.SetPosition(start + length);
        return;
    }
    case rtSkinThemeBitmaps:
        p.SkinThemeBitmaps = io::ReadBytes(s, length);
        return;
    case rtPublishedProperties:
        ReadPublishedProperties(s, length);
        return;
    default:
        // Unknown tags, and the preview records and the obsolete block in the body.
        io::Skip(s, length);
        return;
    }
}

void TProjectStreamReader::ReadPictureLike(TMemoryStream& s, uint32_t length, bool sound)
{
    TBMPData item;
    item.id = io::ReadU32(s);
    item.name = io::ReadLengthText(s);
    // Reads length data bytes after the id and the length-prefixed name.
    item.data = io::ReadBytes(s, length);
    item.ext = io::ReadI32(s);
    SkipExtension(s, item.ext);
    (sound ? project_.Sounds : project_.Pictures).push_back(std::move(item));
}

void TProjectStreamReader::ReadSoundSlot(TMemoryStream& s, uint32_t length)
{
    TSoundSlot slot;
    slot.index = io::ReadU32(s);
    // The length counts only the sound ids, and a remainder is dropped: a length of 10 gives 2
    // ids.
    slot.soundIds = ReadWords(s, length / 4);
    slot.ext = io::ReadI32(s);
    SkipExtension(s, slot.ext);
    project_.SoundSlots.push_back(std::move(slot));
}

void TProjectStreamReader::ReadStoredGame(TMemoryStream& s, uint32_t length)
{
    // The length covers columns, rows, piece bytes and the extension size. For example, 112 leaves
    // 100 piece bytes, and anything under 12 cannot hold the fixed fields.
    if (length < 12)
        throw rtl::EReadError();
    TStoredGame& game = project_.StoredGame;
    game.columns = io::ReadI32(s);
    game.rows = io::ReadI32(s);
    game.pieces = io::ReadBytes(s, length - 12);
    project_.StoredGameExt = io::ReadI32(s);
    SkipExtension(s, project_.StoredGameExt);
}

void TProjectStreamReader::ReadPictureStoredGame(TMemoryStream& s, uint32_t length)
{
    // Like the stored game plus a 4-byte picture id, so the minimum is 16.
    if (length < 16)
        throw rtl::EReadError();
    TPictureStoredGame entry;
    entry.pictureId = io::ReadU32(s);
    entry.game.columns = io::ReadI32(s);
    entry.game.rows = io::ReadI32(s);
    entry.game.pieces = io::ReadBytes(s, length - 16);
    entry.ext = io::ReadI32(s);
    SkipExtension(s, entry.ext);
    project_.PictureStoredGames.push_back(std::move(entry));
}

void TProjectStreamReader::ReadOldMenus(TMemoryStream& s, uint32_t length)
{
    TMemoryStream list = io::ReadEmbedded(s, length);
    // Entries are read until the embedded list is used up. Each entry is two length-prefixed
    // texts, a byte and an extension size.
    while (list.Remaining() > 0) {
        TMenuRec entry;
        entry.name = io::ReadLengthText(list);
        entry.text = io::ReadLengthText(list);
        entry.value = io::ReadU8(list);
        entry.ext = io::ReadI32(list);
        SkipExtension(list, entry.ext);
        project_.OldMenus.push_back(std::move(entry));
    }
}

void TProjectStreamReader::ReadFixedRecord(TMemoryStream& s, uint16_t tag, uint32_t length)
{
    // The record's bytes are copied over the block of current values. A 4-byte picture order
    // record keeps the block's extension size of 0, while a 20-byte one fills the 8-byte block and
    // skips 12 bytes. The extension bytes are skipped after that.
    TBytes block = FixedRecordBytes(project_, tag);
    const uint32_t size = static_cast<uint32_t>(block.size());
    const TBytes bytes = io::ReadBytes(s, std::min(length, size));
    std::copy(bytes.begin(), bytes.end(), block.begin());
    if (length > size)
        io::Skip(s, length - size);
    SkipExtension(s, ApplyFixedRecord(project_, tag, block));
}

void TProjectStreamReader::ReadPieceCountRecord(TMemoryStream& s, uint32_t length)
{
    // A zero or sign-bit length adds no record.
    if (NonPositive(length))
        return;
    TPieceCountRecord record;
    record.pictureId = io::ReadU32(s);
    record.minimum = io::ReadI32(s);
    record.maximum = io::ReadI32(s);
    record.storedGame = io::ReadU8(s);
    record.ext = io::ReadI32(s);
    SkipExtension(s, record.ext);
    project_.PieceCountRecords.push_back(record);
}

void TProjectStreamReader::ReadWindowStyle(TMemoryStream& s, uint32_t length)
{
    if (NonPositive(length))
        return;
    // The u16 is taken as signed.
    project_.WindowStyle = static_cast<int16_t>(io::ReadU16(s));
    project_.LegacySkinBitmap = ReadBlock(s);
    project_.WindowStyleExt = io::ReadI32(s);
    SkipExtension(s, project_.WindowStyleExt);
}

void TProjectStreamReader::ReadSkinButton(TMemoryStream& s)
{
    TSkinButton button;
    button.id = io::ReadU32(s);
    button.left = io::ReadI32(s);
    button.top = io::ReadI32(s);
    // One signed-length image per element of images; a length of 0 or less gives an empty one.
    for (TBytes& image : button.images)
        image = ReadImage(s);
    button.width = io::ReadI32(s);
    button.height = io::ReadI32(s);
    button.commandId = io::ReadI32(s);
    button.reserved = io::ReadI32(s);
    project_.SkinButtons.push_back(std::move(button));
}

void TProjectStreamReader::ReadSkin(TMemoryStream& s)
{
    TSkin skin;
    skin.id = io::ReadU32(s);
    skin.windowStyle = io::ReadU16(s);
    skin.windowBitmap = ReadBlock(s);
    skin.reserved1 = io::ReadU32(s);
    // A u32 count followed by that many button ids.
    skin.buttonIds = ReadWords(s, io::ReadU32(s));
    skin.playArea = {io::ReadI32(s), io::ReadI32(s), io::ReadI32(s), io::ReadI32(s)};
    skin.reserved2 = io::ReadI32(s);
    skin.reserved3 = io::ReadU32(s);
    project_.Skins.push_back(std::move(skin));
}

void TProjectStreamReader::ReadClock(TMemoryStream& s)
{
    TClock clock;
    clock.id = io::ReadU32(s);
    clock.skinId = io::ReadU32(s);
    clock.left = io::ReadI32(s);
    clock.top = io::ReadI32(s);
    clock.width = io::ReadI32(s);
    clock.height = io::ReadI32(s);
    clock.transparent = io::ReadU8(s);
    clock.reserved = io::ReadU8(s);
    clock.backgroundColor = io::ReadI32(s);
    clock.font.color = io::ReadI32(s);
    clock.font.name = io::ReadLengthText(s);
    clock.font.height = io::ReadI32(s);
    clock.font.size = io::ReadI32(s);
    clock.font.style = io::ReadU8(s);
    clock.data = ReadBlock(s);
    project_.Clocks.push_back(std::move(clock));
}

void TProjectStreamReader::ReadPieceCodes(TMemoryStream& s)
{
    TPieceCodes entry;
    entry.pictureId = io::ReadU32(s);
    entry.codes = ReadWords(s, io::ReadU32(s));
    project_.PieceCodeCache.push_back(std::move(entry));
}

void TProjectStreamReader::ReadButtonLink(TMemoryStream& s)
{
    auto link = std::make_unique<TButtonLink>();
    link->id = io::ReadU32(s);
    link->buttonId = io::ReadU32(s);
    const uint32_t size = io::ReadU32(s);
    if (size > 0) {
        TMemoryStream script = io::ReadEmbedded(s, size);
        link->script.LoadFromStream(script);
    }
    link->reserved = io::ReadI32(s);
    project_.ButtonLinks.push_back(std::move(link));
}

void TProjectStreamReader::ReadAction(TMemoryStream& s, uint16_t tag, uint32_t length)
{
    // A zero-length record leaves the action unchanged.
    if (length == 0)
        return;
    // Tags other than startup and exit fall to the win action.
    TActionItem& action = tag == rtStartupAction ? project_.StartupAction
                          : tag == rtExitAction  ? project_.ExitAction
                                                 : project_.WinAction;
    TMemoryStream bytes = io::ReadEmbedded(s, length);
    action.LoadFromStream(bytes);
}

void TProjectStreamReader::ReadHighscoreEntryPage(TMemoryStream& s)
{
    TCustomHighscoreEntryDlg& page = project_.HighscoreEntryPage;
    page.enabled = io::ReadU8(s);
    page.showListAfterEntry = io::ReadU8(s);
    page.pageFile = io::ReadLengthText(s);
    page.width = io::ReadI32(s);
    page.height = io::ReadI32(s);
}

void TProjectStreamReader::ReadOptionBits(TMemoryStream& s, uint32_t length)
{
    if (NonPositive(length))
        return;
    const uint32_t bits = io::ReadU32(s);
    uint8_t flags = 0;
    flags |= (bits & 1u << 0) ? TJigsawProject2::kHighScoresOff : 0;
    flags |= (bits & 1u << 1) ? TJigsawProject2::kDraggingOff : 0;
    flags |= (bits & 1u << 2) ? TJigsawProject2::kGhostAtStart : 0;
    flags |= (bits & 1u << 6) ? TJigsawProject2::kPreviewAtStart : 0;
    // The flags are replaced as a whole from bits 0, 1, 2 and 6. Bits 3–5 give the shade level and
    // bits 7–9 the preview scale, where 0 means 3. For example, 0x1A5 sets high scores off and
    // ghost at start, with shade 4 and scale 3.
    project_.OptionFlags = flags;
    project_.ShadeLevel = static_cast<uint8_t>(bits >> 3 & 7);
    const auto scale = static_cast<uint8_t>(bits >> 7 & 7);
    project_.PreviewScale = scale == 0 ? 3 : scale;
}

void TProjectStreamReader::ReadPublishedProperties(TMemoryStream& s, uint32_t length)
{
    // The raw text is kept as read.
    project_.PublishedPropertiesText = io::ReadBytes(s, length);
    if (project_.PublishedPropertiesText.empty())
        return; // nothing to apply: a new project writes an empty text
    TMemoryStream text(project_.PublishedPropertiesText);
    services::TPzProjectReflection reflection;
    // Applied when the record is met, so records later in the body can overwrite what it sets.
    reflection.LoadFromStream(text, project_);
}

} // namespace package
