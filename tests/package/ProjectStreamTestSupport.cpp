/*
 * Builds and takes apart project streams for the tests. Writer appends little-endian integers and
 * length-prefixed text to a byte vector. Record and Body lay out tagged records behind the
 * signature and before the end record, and Stream compresses a body and can put a preview section
 * in front of it. BodyOf undoes Stream by skipping that section and decompressing, and RecordsOf
 * walks a decompressed body to list each record's tag, length and payload offset. Save and Load
 * run a TJigsawProject2 through a memory stream, and FillProject gives a project data in every
 * part the stream carries.
 */
#include "ProjectStreamTestSupport.h"

#include "TestPictures.h"

#include "package/StreamIO.h"
#include "rtl/MemoryStream.h"
#include "rtl/PzStreamFunc.h"

using namespace package;

namespace projecttest {

// Every byte the Writer emits passes through here; the wider writers and i32 all come down to u8.
Writer& Writer::u8(uint8_t v)
{
    bytes.push_back(v);
    return *this;
}

// Little-endian, low byte first, so u16(0x1234) appends 0x34 then 0x12.
Writer& Writer::u16(uint16_t v)
{
    return u8(static_cast<uint8_t>(v)).u8(static_cast<uint8_t>(v >> 8));
}

// Two little-endian halves, low half first, so u32(0x01020304) appends 04 03 02 01.
Writer& Writer::u32(uint32_t v)
{
    return u16(static_cast<uint16_t>(v)).u16(static_cast<uint16_t>(v >> 16));
}

// No terminator is written, so "ab" becomes 02 00 00 00 'a' 'b', six bytes in all.
Writer& Writer::text(const std::string& s)
{
    u32(static_cast<uint32_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
}

Writer& Writer::raw(const Bytes& b)
{
    bytes.insert(bytes.end(), b.begin(), b.end());
    return *this;
}

// The length is written as given, apart from the payload, so a test can state a length that
// disagrees with the payload's size; the header alone is 2 + 4 = 6 bytes.
Bytes Record(uint16_t tag, uint32_t length, const Bytes& payload)
{
    return Writer().u16(tag).u32(length).raw(payload).bytes;
}

Bytes Body(std::initializer_list<Bytes> records)
{
    Writer w;
    // The four signature bytes that RecordsOf skips with SetPosition(4).
    w.raw({0x03, 0x50, 0x5A, 0x5A});
    for (const Bytes& r : records)
        w.raw(r);
    // The zero-length end record, tag 7850, at which RecordsOf stops.
    w.raw(Record(7850, 0, {}));
    return w.bytes;
}

Bytes Stream(const Bytes& body, bool withPreview)
{
    rtl::TMemoryStream compressed;
    // The whole body is compressed as one block; the preview, if any, stays uncompressed in front
    // of it.
    rtl::StreamFunc().CompressStream(rtl::TMemoryStream(body), compressed);
    Writer w;
    if (withPreview) {
        // A preview record whose stated length 16 matches its payload of four 32-bit zeros.
        const Bytes preview = Record(7864, 16, Writer().i32(0).i32(0).u32(0).i32(0).bytes);
        const Bytes end = Record(7865, 0, {});
        // An 8-byte header: 0xDEAD, a zero word and the byte count of the two preview records,
        // here 22 + 6 = 28, which BodyOf uses to find where the compressed data begins.
        w.u16(0xDEAD).u16(0).u32(static_cast<uint32_t>(preview.size() + end.size())).raw(preview).raw(end);
    }
    return w.raw(compressed.Bytes()).bytes;
}

Bytes Save(TJigsawProject2& project)
{
    rtl::TMemoryStream s;
    project.SaveToStream(s);
    return s.Bytes();
}

Bytes BodyOf(const Bytes& stream)
{
    rtl::TMemoryStream s(stream);
    size_t start = 0;
    // Without the 0xDEAD word the stream starts straight with compressed data and start stays 0;
    // the two bytes read here do not matter because the compressed copy is cut from the vector,
    // not from s.
    if (io::ReadU16(s) == 0xDEAD) {
        io::ReadU16(s);
        // The header is 2 + 2 + 4 = 8 bytes, so with 28 bytes of preview records the compressed
        // data starts at offset 36.
        start = 8 + io::ReadU32(s);
    }
    // The cast gives the iterator offset a signed type.
    rtl::TMemoryStream compressed(Bytes(stream.begin() + static_cast<long>(start), stream.end()));
    rtl::TMemoryStream body;
    rtl::StreamFunc().DecompressStream(compressed, body);
    return body.Bytes();
}

void Load(TJigsawProject2& project, const Bytes& stream)
{
    rtl::TMemoryStream s(stream);
    project.LoadFromStream(s);
}

namespace {

// The payload size of a record as written by the program: most lengths are the payload's,
// a few count only a part of it.
int64_t PayloadSize(rtl::TMemoryStream& s, uint16_t tag, uint32_t length)
{
    // The caller's position is the start of the payload; it is put back at the end so the caller
    // can seek from there.
    const int64_t start = s.Position();
    int64_t size = length;
    if (tag == 7856 || tag == 7857) {
        s.Seek(4, rtl::SeekOrigin::Current);
        // Skips 4 bytes, reads a count n and adds it to length and 12 more bytes; with length 10
        // and n 20 the payload takes 8 + 20 + 10 + 4 = 42 bytes.
        size = 8 + io::ReadU32(s) + int64_t(length) + 4;
    } else if (tag == 7858) {
        size = int64_t(length) + 8;
    } else if (tag == 7871) {
        // Here the stated length runs 16 bytes past the payload, so a length of 40 means 24 bytes.
        size = int64_t(length) - 16;
    } else if (tag == 7888) {
        s.Seek(4, rtl::SeekOrigin::Current);
        const uint32_t name = io::ReadU32(s);
        s.Seek(name, rtl::SeekOrigin::Current);
        // Skips 4 bytes and then a name of the size read in between, and reads one more count m;
        // length 10 with m 5 gives 10 + 8 + 5 = 23.
        size = int64_t(length) + 8 + io::ReadU32(s);
    }
    s.SetPosition(start);
    return size;
}

} // namespace

std::vector<RecordInfo> RecordsOf(const Bytes& body)
{
    std::vector<RecordInfo> records;
    rtl::TMemoryStream s(body);
    s.SetPosition(4);
    // Fewer than 6 bytes cannot hold a tag and a length, so a truncated body ends the list without
    // an error.
    while (s.Remaining() >= 6) {
        const uint16_t tag = io::ReadU16(s);
        const uint32_t length = io::ReadU32(s);
        // The recorded offset is the position just past the 6-byte header, where the payload
        // starts.
        records.push_back({tag, length, static_cast<size_t>(s.Position())});
        // The end record is listed too, and nothing after it is read.
        if (tag == 7850)
            break;
        // Each other record is skipped by the size PayloadSize works out, which for some tags
        // differs from the stated length.
        s.Seek(PayloadSize(s, tag, length), rtl::SeekOrigin::Current);
    }
    return records;
}

void FillProject(TJigsawProject2& p)
{
    p.OptionFlags = TJigsawProject2::kHighScoresOff | TJigsawProject2::kGhostAtStart;
    p.ShadeLevel = 5;
    p.PreviewScale = 6;
    // The 7 given here is the value FindPieceCountRecord(7) looks up below, and that result is
    // used without a null check.
    TBMPData& puzzle = p.AddPicture(TJigsawProject2::TPictureKind::Puzzle, 7);
    puzzle.name = "Sunrise";
    puzzle.data = testpictures::Jpeg(80, 60);
    TBMPData& wallpaper = p.AddPicture(TJigsawProject2::TPictureKind::Wallpaper, 0x30000);
    wallpaper.name = "Wall";
    wallpaper.data = testpictures::Jpeg(16, 16);
    p.FindPieceCountRecord(7)->storedGame = 1;
    p.PieceScale = 5;
    p.ReservedByte = 9;
    p.ReservedValue = -3;
    p.ReservedFlag = 1;
    // The payloads begin with the first bytes of a MIDI and a WAV file; IDs 1 and 300 are the ones
    // SoundFormats gets entries for further down.
    p.Sounds.push_back({1, "c:\\music.mid", {'M', 'T', 'h', 'd'}, 0});
    p.Sounds.push_back({300, "snap.wav", {'R', 'I', 'F', 'F'}, 0});
    p.SoundSlots[0].soundIds = {1};
    // Slot 6 lists 140, an ID that no entry in Sounds carries, next to 300.
    p.SoundSlots[6].soundIds = {140, 300};
    p.StoredGame = {2, 1, Bytes(80, 0x11)};
    p.PictureStoredGames.push_back({7, {1, 1, Bytes(40, 0x22)}, 0});
    p.Menus[0]->caption = "File!";
    AddText(p.Menus[1]->script, "help.html");
    p.PictureOrder = 2;
    p.CountDown = 1;
    p.TimeLimit = 600;
    p.PieceCountMin = 25;
    p.PieceCountMax = 100;
    p.WindowStyle = 19;
    p.LegacyPlayArea = {1, 2, 300, 200};
    TSkinButton button;
    button.id = 55;
    button.left = 10;
    button.top = 11;
    // Each image is 2 × 3 × 4 = 24 bytes, matching the width 2 and height 3 set below; images[1]
    // is left empty.
    button.images[0] = Bytes(2 * 3 * 4, 0xAB);
    button.images[2] = Bytes(2 * 3 * 4, 0xCD);
    button.width = 2;
    button.height = 3;
    button.commandId = 24;
    p.SkinButtons.push_back(button);
    TSkin skin;
    skin.id = 77;
    skin.windowBitmap = testpictures::Bmp(20, 10);
    // The skin refers to button 55 by ID; the clock and the banner container below refer to skin
    // 77, and the button link refers to button 55.
    skin.buttonIds = {55};
    skin.playArea = {5, 6, 640, 480};
    p.Skins.push_back(skin);
    p.DefaultWallpaperStyle = 2;
    p.Title.text = "My Puzzle";
    p.Icon = {0, 0, 1, 0, 1, 0};
    p.SoundOn = 0;
    p.WindowPosition = 5;
    p.ActionGroups.push_back(std::make_unique<TActionGroup>());
    p.ActionGroups[0]->SetCaption("Group");
    p.ActionGroups[0]->AddAction().AddScript().SetID(9);
    TClock clock;
    clock.id = 3;
    clock.skinId = 77;
    clock.left = 1;
    clock.top = 2;
    clock.width = 80;
    clock.height = 20;
    clock.transparent = 1;
    clock.backgroundColor = 0x00FF00;
    clock.font = {0x0000FF, "Arial", -12, 9, 3};
    clock.data = {1, 2, 3};
    p.Clocks.push_back(clock);
    p.BackgroundWallpaperIndex = 1;
    p.StartSkinIndex = 0;
    p.PieceCodeCache.push_back({7, {0x01020304, 0x05060708}});
    p.UsePieceCodeCache = 0;
    p.RotationOff = 1;
    p.PlainEdges = 1;
    TBanner& banner = p.Banners.NewBanner();
    banner.SetName("ad");
    banner.SetURL("http://example.org");
    banner.SetData(testpictures::Jpeg(30, 10), TTypeData::tdJPG);
    banner.SetInterval(1500);
    banner.SetEventID(11);
    TBannerContainer& container = p.Containers.NewContainer();
    container.SetName("box");
    container.SetSkinID(77);
    container.SetPosition(4, 5);
    // The container holds the banner made above.
    container.Add(banner);
    p.SoundFormats.Add(1, TPzSoundFormat::pzsfMIDI);
    p.SoundFormats.Add(300, TPzSoundFormat::pzsfWAV);
    auto link = std::make_unique<TButtonLink>();
    link->id = 66;
    link->buttonId = 55;
    // The link's script ID 24 equals the button's commandId.
    link->script.SetID(24);
    p.ButtonLinks.push_back(std::move(link));
    p.StartupAction.AddScript().SetID(1);
    TScriptItem& open = p.WinAction.AddScript();
    open.SetID(11);
    AddText(open, "win.html");
    p.HighscoreEntryPage = {1, 1, "entry.html", 400, 300};
    p.Language.Add("quit=Leave the game?");
    p.Splash2.Document.Width = 320;
    p.Splash2.Document.Height = 200;
    p.About2.Document.Reserved = 9;
    p.StorePublishedProperties();
}

} // namespace projecttest
