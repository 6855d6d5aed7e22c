/*
 * Tests how TJigsawProject2 is written to and read from a project stream, using the test-support
 * helpers Save, Load, Stream, Body, Record, Writer and RecordsOf. A stream starts with a preview
 * section and then holds a body made of tagged records ending in 7850. The tests cover the round
 * trip, exact record layouts, fix-ups applied while reading, records that are read but never
 * written, and the error messages for damaged streams. They also check defaults, identifiers,
 * translation lookup and preview thumbnail sizing.
 */
#include "ProjectStreamTestSupport.h"
#include "TestPictures.h"

#include "package/JigsawProject2.h"
#include "graphics/BmpCodec.h"
#include "package/ProjectPreview.h"
#include "package/ProjectStreamWriter.h"
#include "rtl/Exceptions.h"
#include "rtl/MemoryStream.h"
#include "services/PzObject.h"

#include "support/ZlibBomb.h"

#include <gtest/gtest.h>

using namespace package;
using namespace projecttest;

namespace {

// Loads the stream into a fresh project and returns the message of any rtl::Exception it throws,
// or "no error", so tests can compare messages as plain strings.
std::string ErrorOf(const Bytes& stream)
{
    TJigsawProject2 project;
    try {
        Load(project, stream);
    } catch (const rtl::Exception& e) {
        return e.message();
    }
    return "no error";
}

// Returns the first record with the tag, or null. The pointer points into records, so it is only
// usable while that vector lives.
const RecordInfo* Find(const std::vector<RecordInfo>& records, uint16_t tag)
{
    for (const RecordInfo& r : records)
        if (r.tag == tag)
            return &r;
    return nullptr;
}

} // namespace

// A new project is not empty: it has ten sound slots indexed 0 to 9 with no sounds, a File menu
// with an Exit child, and a Help menu on the toolbar.
TEST(JigsawProject, NewProjectDefaults)
{
    TJigsawProject2 p;
    EXPECT_EQ(p.OptionFlags, 0x20);
    EXPECT_EQ(p.ShadeLevel, 0);
    EXPECT_EQ(p.PreviewScale, 3);
    EXPECT_EQ(p.EdgeColor, 0xFF00000Cu);
    EXPECT_EQ(p.GhostAlpha, 255);
    EXPECT_EQ(p.GhostStyle, 2);
    EXPECT_EQ(p.GhostColor, 0xFF00000Cu);
    EXPECT_EQ(p.HighScoreFileName, "JigsawHighScore.dat");
    EXPECT_EQ(p.PieceScale, 4);
    EXPECT_EQ(p.ReservedByte, 7);
    EXPECT_EQ(p.Title.text, "Vellacort Jigsaw");
    EXPECT_EQ(p.SoundOn, 1);
    EXPECT_EQ(p.WindowPosition, 4);
    EXPECT_EQ(p.UsePieceCodeCache, 1);
    ASSERT_EQ(p.SoundSlots.size(), 10u);
    for (uint32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(p.SoundSlots[i].index, i);
        EXPECT_TRUE(p.SoundSlots[i].soundIds.empty());
    }
    ASSERT_EQ(p.Menus.size(), 2u);
    const TMenuExRec& file = *p.Menus[0];
    EXPECT_EQ(file.name, "&File");
    EXPECT_EQ(file.caption, "&File");
    EXPECT_EQ(file.script.ID(), 0);
    // Menu IDs must be nonzero, the child's parentId must equal its parent's id, and the two top
    // menus must have different IDs.
    EXPECT_NE(file.id, 0u);
    ASSERT_EQ(file.children.size(), 1u);
    EXPECT_EQ(file.children[0]->caption, "E&xit");
    EXPECT_EQ(file.children[0]->script.ID(), 3);
    EXPECT_EQ(file.children[0]->parentId, file.id);
    EXPECT_EQ(p.Menus[1]->caption, "&Help");
    EXPECT_EQ(p.Menus[1]->placement, TMenuExRec::kToolbar);
    EXPECT_NE(p.Menus[1]->id, file.id);
    EXPECT_EQ(p.StartupAction.ScriptCount(), 0);
}

TEST(JigsawProject, RegisteredByClassName)
{
    // The class must be creatable through the services::TPzObject factory by its class-name
    // string, with the created object really being a TJigsawProject2.
    const auto created = services::TPzObject::CreateObject("TJigsawProject2");
    ASSERT_NE(created, nullptr);
    EXPECT_NE(dynamic_cast<TJigsawProject2*>(created.get()), nullptr);
}

// Byte layout of the preview section that precedes the body, read as little-endian fields.
TEST(JigsawProject, PreviewSectionLayout)
{
    TJigsawProject2 p;
    const Bytes stream = Save(p);
    ASSERT_GE(stream.size(), 8u);
    EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 4), (Bytes{0xAD, 0xDE, 0, 0}));
    // Bytes 4 to 7 hold the section's total length, and bytes 10 to 13 the preview record's
    // length; bytes 8 and 9 hold the tag 7864.
    const uint32_t total = stream[4] | stream[5] << 8 | stream[6] << 16 | uint32_t(stream[7]) << 24;
    const uint32_t previewLength = stream[10] | stream[11] << 8 | stream[12] << 16 | uint32_t(stream[13]) << 24;
    EXPECT_EQ(stream[8] | stream[9] << 8, 7864);
    EXPECT_EQ(previewLength, 16u);
    // With a 16-byte preview payload the total is 28, which is 12 more than the preview length.
    EXPECT_EQ(total, previewLength + 12);
    // Columns and rows of a project without pictures are 0.
    EXPECT_EQ(Bytes(stream.begin() + 14, stream.begin() + 22), Bytes(8, 0));
}

// A fully filled project must read back field by field and must save to the identical body.
TEST(JigsawProject, RoundTripKeepsEveryRecord)
{
    TJigsawProject2 source;
    FillProject(source);
    const Bytes first = Save(source);

    TJigsawProject2 read;
    read.Pictures.clear();
    Load(read, first);
    // Only bodies are compared, because the preview section ahead of the body is not part of this
    // check.
    EXPECT_EQ(BodyOf(Save(read)), BodyOf(first));

    EXPECT_EQ(read.OptionFlags, source.OptionFlags);
    EXPECT_EQ(read.ShadeLevel, 5);
    EXPECT_EQ(read.PreviewScale, 6);
    ASSERT_EQ(read.Pictures.size(), 2u);
    EXPECT_EQ(read.Pictures[0].name, "Sunrise");
    EXPECT_EQ(read.Pictures[1].data, source.Pictures[1].data);
    EXPECT_EQ(read.PuzzlePictureCount(), 1);
    EXPECT_EQ(read.WallpaperCount(), 1);
    EXPECT_EQ(read.SoundSlots[6].soundIds, (std::vector<uint32_t>{140, 300}));
    EXPECT_EQ(read.StoredGame.pieces, source.StoredGame.pieces);
    EXPECT_EQ(read.PictureStoredGames.at(0).game.pieces, Bytes(40, 0x22));
    EXPECT_EQ(read.Menus[0]->caption, "File!");
    EXPECT_EQ(read.Menus[1]->script.Parameter().Items(0).AsText(), "help.html");
    EXPECT_EQ(read.PictureOrder, 2);
    EXPECT_EQ(read.TimeLimit, 600);
    EXPECT_EQ(read.PieceCountMax, 100);
    EXPECT_EQ(read.ReservedValue, -3);
    EXPECT_EQ(read.WindowStyle, 19);
    EXPECT_EQ(read.SkinButtons.at(0).images[2], source.SkinButtons[0].images[2]);
    EXPECT_TRUE(read.SkinButtons.at(0).images[1].empty());
    EXPECT_EQ(read.Skins.at(0).playArea.width, 640);
    EXPECT_EQ(read.LegacyPlayArea.height, 200);
    EXPECT_EQ(read.Title.text, "My Puzzle");
    EXPECT_EQ(read.Icon, source.Icon);
    EXPECT_EQ(read.WindowPosition, 5);
    EXPECT_EQ(read.ActionGroups.at(0)->Actions(0).ID(), source.ActionGroups[0]->Actions(0).ID());
    EXPECT_EQ(read.Clocks.at(0).font.name, "Arial");
    EXPECT_EQ(read.Clocks.at(0).font.style, 3);
    EXPECT_EQ(read.FindPieceCodes(7)->at(1), 0x05060708u);
    EXPECT_EQ(read.RotationOff, 1);
    EXPECT_EQ(read.PlainEdges, 1);
    ASSERT_EQ(read.Banners.Count(), 1);
    EXPECT_EQ(read.Banners.Items(0).Width(), 30);
    EXPECT_EQ(read.Banners.Items(0).Script().Parameter().Items(0).AsText(), "http://example.org");
    ASSERT_EQ(read.Containers.Count(), 1);
    EXPECT_EQ(&read.Containers.Items(0).Items(0), &read.Banners.Items(0));
    EXPECT_EQ(read.SoundFormats.FormatOf(1), TPzSoundFormat::pzsfMIDI);
    EXPECT_EQ(read.ButtonLinks.at(0)->script.ID(), 24);
    EXPECT_EQ(read.StartupAction.Scripts(0).ID(), 1);
    EXPECT_EQ(read.ExitAction.ScriptCount(), 0);
    EXPECT_EQ(read.WinAction.Scripts(0).Parameter().Items(0).AsText(), "win.html");
    EXPECT_EQ(read.HighscoreEntryPage.pageFile, "entry.html");
    EXPECT_EQ(read.HighscoreEntryPage.height, 300);
    EXPECT_EQ(read.Language.Value("quit"), "Leave the game?");
    EXPECT_EQ(read.Splash2.Document.Width, 320);
    EXPECT_EQ(read.Splash2.Document.Height, 200);
    EXPECT_EQ(read.About2.Document.Reserved, 9);

    // The same body without the preview section reads the same.
    TJigsawProject2 bare;
    bare.Pictures.clear();
    // Stream(..., false) builds the stream without a preview section, and the reader must accept
    // it.
    Load(bare, Stream(BodyOf(first), false));
    EXPECT_EQ(BodyOf(Save(bare)), BodyOf(first));

    TJigsawProject2 copy;
    // Assign must copy every record, shown by an identical saved body.
    copy.Assign(source);
    EXPECT_EQ(BodyOf(Save(copy)), BodyOf(first));
}

// Checks byte layouts and which tags appear in a written body.
TEST(JigsawProject, WrittenRecordLayouts)
{
    TJigsawProject2 p;
    FillProject(p);
    p.SoundSlots[6].soundIds = {140};
    const Bytes body = BodyOf(Save(p));
    const auto records = RecordsOf(body);
    ASSERT_FALSE(records.empty());
    // The body's last record is 7850.
    EXPECT_EQ(records.back().tag, 7850);

    const RecordInfo* slot = nullptr;
    for (const RecordInfo& r : records)
        if (r.tag == 7858 && body[r.offset] == 6)
            slot = &r;
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->length, 4u);
    // The length field reads 4 while 12 bytes follow: the slot index 6, the id 140 and a zero
    // word.
    EXPECT_EQ(Bytes(body.begin() + slot->offset, body.begin() + slot->offset + 12),
              (Bytes{6, 0, 0, 0, 140, 0, 0, 0, 0, 0, 0, 0}));

    const RecordInfo* obsolete = Find(records, 7874);
    ASSERT_NE(obsolete, nullptr);
    EXPECT_EQ(obsolete->length, 8u);
    // Tags 7861, 7882, 8084, 8085 and 8086 are read but never written, and 7864 belongs only to
    // the preview section.
    EXPECT_EQ(Find(records, 7861), nullptr);
    EXPECT_EQ(Find(records, 7882), nullptr);
    EXPECT_EQ(Find(records, 8084), nullptr);
    EXPECT_EQ(Find(records, 8085), nullptr);
    EXPECT_EQ(Find(records, 8086), nullptr);
    EXPECT_EQ(Find(records, 7864), nullptr);

    // 8080 packs the flags: high scores off (bit 0), ghost (bit 2), shade 5, scale 6.
    const RecordInfo* bits = Find(records, 8080);
    ASSERT_NE(bits, nullptr);
    const uint32_t value = body[bits->offset] | body[bits->offset + 1] << 8;
    // Worked value: 1 | 4 | 5 << 3 | 6 << 7 = 1 + 4 + 40 + 768 = 813.
    EXPECT_EQ(value, 1u | 4u | 5u << 3 | 6u << 7);
}

// A skin button with no images still writes a full-sized record.
TEST(JigsawProject, SkinButtonWithoutImages)
{
    TJigsawProject2 p;
    TSkinButton button;
    button.id = 1;
    p.SkinButtons.push_back(button);
    const Bytes body = BodyOf(Save(p));
    // The skin-button record's length is 16 more than its payload, so walk by layout.
    const Bytes marker{0xBF, 0x1E, 60, 0, 0, 0, 1, 0, 0, 0};
    const auto at = std::search(body.begin(), body.end(), marker.begin(), marker.end());
    ASSERT_NE(at, body.end());
    // Skips the 6-byte header and the 44 bytes actually written, which lands on the next record's
    // tag.
    const size_t next = static_cast<size_t>(at - body.begin()) + 6 + 44;
    EXPECT_EQ(body[next] | body[next + 1] << 8, 7874); // no legacy play area: the obsolete block follows
}

// The reader must take only the bytes a record's fields describe, skip unknown tags, and keep
// pictures whose data is empty.
TEST(JigsawProject, ReaderSkipsExtensionsUnknownTagsAndEmptyData)
{
    // The picture record's length 3 covers only the picture data; the trailing five bytes after
    // the extension value must be skipped.
    const Bytes picture = Record(7856, 3, Writer().u32(5).text("p").raw({1, 2, 3}).i32(5).raw({9, 9, 9, 9, 9}).bytes);
    const Bytes empty = Record(7856, 0, Writer().u32(6).text("empty").i32(0).bytes);
    const Bytes unknown = Record(7999, 7, Bytes(7, 0xEE));
    const Bytes title = Record(7877, 10, Writer().text("Hi").i32(0).bytes);
    TJigsawProject2 p;
    p.Pictures.clear();
    // The unknown tag 7999 sits between the picture records and must be skipped by its length
    // without stopping the read.
    Load(p, Stream(Body({picture, unknown, empty, title})));
    ASSERT_EQ(p.Pictures.size(), 2u);
    EXPECT_EQ(p.Pictures[0].data, (Bytes{1, 2, 3}));
    EXPECT_EQ(p.Pictures[0].ext, 5);
    EXPECT_EQ(p.Pictures[1].name, "empty");
    EXPECT_TRUE(p.Pictures[1].data.empty());
    EXPECT_EQ(p.Title.text, "Hi");
    // No 7858 records: no sound slots at all.
    EXPECT_TRUE(p.SoundSlots.empty());
    // No menu tree record: the default menus are gone too.
    EXPECT_TRUE(p.Menus.empty());
}

TEST(JigsawProject, OptionBitsAndGhost)
{
    // Each case gives packed 8080 bits and the expected flags, shade and scale. For example 482
    // gives shade (482 >> 3) & 7 = 4 and scale 482 >> 7 = 3.
    struct Case {
        uint32_t bits;
        uint8_t flags, shade, scale;
    } cases[] = {{482, 0x28, 4, 3}, {0, 0, 0, 3}, {1 | 2 | 4 | 64 | (7 << 3) | (5 << 7), 0x39, 7, 5}};
    for (const Case& c : cases) {
        TJigsawProject2 p;
        Load(p, Stream(Body({Record(8080, 4, Writer().u32(c.bits).bytes)})));
        EXPECT_EQ(p.OptionFlags, c.flags) << c.bits;
        EXPECT_EQ(p.ShadeLevel, c.shade) << c.bits;
        EXPECT_EQ(p.PreviewScale, c.scale) << c.bits;
    }

    TJigsawProject2 p;
    // An 8084 record of length 7 is not taken, so the ghost keeps its defaults; the 7879 record of
    // length 6 sets SoundOn 0 and WindowPosition 2.
    Load(p, Stream(Body({Record(8084, 7, Bytes{1, 2, 3, 4, 5, 6, 7}), Record(7879, 6, Writer().u8(0).u8(2).i32(0).bytes)})));
    EXPECT_EQ(p.GhostStyle, 2);
    EXPECT_EQ(p.GhostAlpha, 255);
    EXPECT_EQ(p.SoundOn, 0);
    EXPECT_EQ(p.WindowPosition, 2);

    TJigsawProject2 ghost;
    // At length 6, the 8084 record is read as style, alpha and a 32-bit color.
    Load(ghost, Stream(Body({Record(8084, 6, Writer().u8(3).u8(128).u32(0x00123456).bytes)})));
    EXPECT_EQ(ghost.GhostStyle, 3);
    EXPECT_EQ(ghost.GhostAlpha, 128);
    EXPECT_EQ(ghost.GhostColor, 0x00123456u);
}

// Records 8084, 8085, 8086 and 7861 are read into the project, but saving drops them, so a second
// read falls back to the new-project defaults.
TEST(JigsawProject, NeverWrittenRecordsRevertToDefaults)
{
    const Bytes stream = Stream(Body({
        Record(8084, 6, Writer().u8(1).u8(10).u32(0x0000FF).bytes),
        Record(8085, 9, Writer().u8(6).raw({'s', 'c', 'o', 'r', 'e', 's'}).raw({0, 0}).bytes),
        Record(8086, 3, Bytes{7, 8, 9}),
        Record(7861, 15, Writer().text("a").text("b").u8(1).i32(0).bytes),
    }));
    TJigsawProject2 read;
    Load(read, stream);
    EXPECT_EQ(read.GhostStyle, 1);
    EXPECT_EQ(read.GhostAlpha, 10);
    EXPECT_EQ(read.HighScoreFileName, "scores");
    EXPECT_EQ(read.SkinThemeBitmaps, (Bytes{7, 8, 9}));
    ASSERT_EQ(read.OldMenus.size(), 1u);
    EXPECT_EQ(read.OldMenus[0].text, "b");

    TJigsawProject2 again;
    Load(again, Save(read));
    EXPECT_EQ(again.GhostStyle, 2);
    EXPECT_EQ(again.GhostAlpha, 255);
    EXPECT_EQ(again.GhostColor, 0xFF00000Cu);
    EXPECT_EQ(again.HighScoreFileName, "JigsawHighScore.dat");
    EXPECT_TRUE(again.SkinThemeBitmaps.empty());
    EXPECT_TRUE(again.OldMenus.empty());

    // A game executable's project carries the skin theme on request, and only that.
    rtl::TMemoryStream carried;
    package::TProjectStreamWriter writer(read);
    // CarrySkinTheme makes the writer emit the skin theme bitmaps, while the ghost and high-score
    // file name still revert to their defaults.
    writer.CarrySkinTheme();
    writer.Write(carried);
    TJigsawProject2 game;
    Load(game, carried.Bytes());
    EXPECT_EQ(game.SkinThemeBitmaps, (Bytes{7, 8, 9}));
    EXPECT_EQ(game.HighScoreFileName, "JigsawHighScore.dat");
    EXPECT_EQ(game.GhostStyle, 2);
}

// A 7882 old menu tree with one item and one child replaces the default menus entirely.
TEST(JigsawProject, OldMenuTreeReplacesTheTree)
{
    // Each item has two zero IDs, a flag byte, name, caption, a flag, a script ID and a parameter
    // count, followed by its child count.
    const Bytes tree = Writer()
                           .u32(1)
                           .u32(0).u32(0).u8(1).text("n").text("Old").u8(1).i32(16).i32(0)
                           .u32(1)
                           .u32(0).u32(0).u8(1).text("c").text("Child").u8(1).i32(3).i32(0)
                           .u32(0)
                           .bytes;
    TJigsawProject2 p;
    Load(p, Stream(Body({Record(7882, static_cast<uint32_t>(tree.size()), tree)})));
    ASSERT_EQ(p.Menus.size(), 1u);
    EXPECT_EQ(p.Menus[0]->script.ID(), 16);
    // The ID fix-up reaches the child of an item that was just given an ID.
    EXPECT_NE(p.Menus[0]->id, 0u);
    // IDs are handed out top-down: the parent gets its new ID first, so the child's parentId can
    // be set to it.
    EXPECT_EQ(p.Menus[0]->children[0]->parentId, p.Menus[0]->id);
    EXPECT_NE(p.Menus[0]->children[0]->id, 0u);
}

// The fix-up only renumbers children of items that had no ID, so an Exit item with ID 0 under a
// File menu that already has an ID keeps ID 0.
TEST(JigsawProject, MenuIdFixupLeavesChildrenOfKnownItems)
{
    TJigsawProject2 source;
    source.Menus[0]->children[0]->id = 0; // Exit under File, which has an ID
    TJigsawProject2 read;
    Load(read, Save(source));
    EXPECT_EQ(read.Menus[0]->id, source.Menus[0]->id);
    EXPECT_EQ(read.Menus[0]->children[0]->id, 0u);
}

// Traces the wallpaper-style fix-up by counts. Two wallpapers are added and one style is removed,
// leaving one style.
TEST(JigsawProject, WallpaperStyleFixup)
{
    TJigsawProject2 source;
    source.DefaultWallpaperStyle = 3;
    source.AddPicture(TJigsawProject2::TPictureKind::Wallpaper, 0x10000);
    source.AddPicture(TJigsawProject2::TPictureKind::Wallpaper, 0x20000);
    source.WallpaperStyles.pop_back();
    TJigsawProject2 read;
    read.Pictures.clear();
    Load(read, Save(source));
    // Reading keeps the stored style and appends one per wallpaper, using DefaultWallpaperStyle 3:
    // 1 + 2 = 3 entries.
    ASSERT_EQ(read.WallpaperStyles.size(), 3u);
    EXPECT_EQ(read.WallpaperStyles[1].wallpaperId, 0x10000u);
    EXPECT_EQ(read.WallpaperStyles[2].wallpaperId, 0x20000u);
    EXPECT_EQ(read.WallpaperStyles[2].style, 3);
    TJigsawProject2 again;
    again.Pictures.clear();
    Load(again, Save(read));
    // Reading the saved three-entry list appends two more again: 3 + 2 = 5.
    EXPECT_EQ(again.WallpaperStyles.size(), 5u);

    TJigsawProject2 one;
    one.AddPicture(TJigsawProject2::TPictureKind::Wallpaper, 0x40000);
    one.WallpaperStyles.clear();
    TJigsawProject2 oneRead;
    oneRead.Pictures.clear();
    Load(oneRead, Save(one));
    // With the style list emptied, the one wallpaper yields exactly one style.
    EXPECT_EQ(oneRead.WallpaperStyles.size(), 1u);
}

// Old-format records must be turned into the current structures. A skin (7870) with a skin button
// (7871) and a legacy play area (7873) becomes one TSkin. The button's script becomes a button
// link, and the sound extensions become sound formats.
TEST(JigsawProject, LegacySkinButtonLinkSoundFormatAndStartIndexFixups)
{
    const Bytes body = Body({
        Record(7856, 0, Writer().u32(0x50000).text("wall").i32(0).bytes),
        Record(7856, 0, Writer().u32(0x60000).text("wall2").i32(0).bytes),
        Record(7857, 1, Writer().u32(5).text("a.wav").raw({1}).i32(0).bytes),
        Record(7857, 1, Writer().u32(0x0300).text("b.mid").raw({1}).i32(0).bytes),
        Record(7857, 1, Writer().u32(0x10001).text("c").raw({1}).i32(0).bytes),
        Record(7870, 13, Writer().u16(15).u32(3).raw({'B', 'M', 0}).i32(2).raw({0, 0}).bytes),
        Record(7871, 60, Writer().u32(41).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(1).i32(1).i32(8).i32(0).bytes),
        Record(7873, 20, Writer().i32(1).i32(2).i32(30).i32(40).i32(1).raw({0}).bytes),
    });
    TJigsawProject2 p;
    p.Pictures.clear();
    Load(p, Stream(body));
    ASSERT_EQ(p.Skins.size(), 1u);
    const TSkin& skin = p.Skins[0];
    EXPECT_EQ(skin.windowStyle, 15);
    EXPECT_EQ(skin.windowBitmap, (Bytes{'B', 'M', 0}));
    EXPECT_EQ(skin.reserved1, 2u);
    EXPECT_EQ(skin.reserved2, 1);
    EXPECT_EQ(skin.playArea.width, 30);
    EXPECT_EQ(skin.buttonIds, (std::vector<uint32_t>{41}));
    ASSERT_EQ(p.ButtonLinks.size(), 1u);
    // The button link takes the button id 41 and script 8, and gets a newly assigned nonzero id.
    EXPECT_EQ(p.ButtonLinks[0]->buttonId, 41u);
    EXPECT_EQ(p.ButtonLinks[0]->script.ID(), 8);
    EXPECT_NE(p.ButtonLinks[0]->id, 0u);
    ASSERT_EQ(p.SoundFormats.Count(), 2);
    EXPECT_EQ(p.SoundFormats.FormatOf(5), TPzSoundFormat::pzsfWAV);
    EXPECT_EQ(p.SoundFormats.FormatOf(0x0300), TPzSoundFormat::pzsfMIDI);
    // Without a start-indexes record: the first wallpaper's index and skin 0.
    EXPECT_EQ(p.BackgroundWallpaperIndex, 0);
    EXPECT_EQ(p.StartSkinIndex, 0);

    TJigsawProject2 indexed;
    indexed.Pictures.clear();
    indexed.StartSkinIndex = 5;
    Load(indexed, Stream(Body({Record(7856, 0, Writer().u32(1).text("puzzle").i32(0).bytes),
                               Record(7856, 0, Writer().u32(0x70000).text("wall").i32(0).bytes)})));
    // The wallpaper is the second picture here, so its index 1 becomes the background, and the
    // preset StartSkinIndex 5 is reset to 0.
    EXPECT_EQ(indexed.BackgroundWallpaperIndex, 1);
    EXPECT_EQ(indexed.StartSkinIndex, 0);
}

// Fixed-size records consume only the fields they hold, never more or fewer than their length
// allows.
TEST(JigsawProject, FixedRecordsTakeOnlyTheBytesTheyHold)
{
    TJigsawProject2 p;
    p.TimeLimit = 99;
    // A short time-limit record changes the count-down flag only; a long piece-scale record
    // cannot overrun into the next record.
    Load(p, Stream(Body({Record(7863, 1, Bytes{1}),
                         Record(7860, 14, Writer().u8(6).u8(1).u8(2).u8(0).i32(4).i32(0).u16(0xFFFF).bytes),
                         Record(7862, 8, Writer().u8(1).raw({0, 0, 0}).i32(0).bytes)})));
    EXPECT_EQ(p.CountDown, 1);
    // The 1-byte 7863 record changes CountDown only, so the preset TimeLimit 99 remains.
    EXPECT_EQ(p.TimeLimit, 99);
    EXPECT_EQ(p.PieceScale, 6);
    EXPECT_EQ(p.ReservedValue, 4);
    // The trailing 0xFFFF of the 14-byte 7860 record is skipped, so the following 7862 record
    // still sets PictureOrder 1.
    EXPECT_EQ(p.PictureOrder, 1);
}

TEST(JigsawProject, ContainersLeaveOutMissingBanners)
{
    const Bytes banner = Writer().u32(10).text("b").text("").i32(0).i32(0).i32(5).i32(100).u8(0).u32(0).bytes;
    // The container lists banner IDs 10 and 11, but only banner 10 exists, so the container ends
    // up with one item.
    const Bytes container = Writer().u32(20).text("c").u32(0).u32(2).u32(10).u32(11).i32(3).i32(4).bytes;
    TJigsawProject2 p;
    Load(p, Stream(Body({Record(7888, 26, banner), Record(7889, 33, container)})));
    ASSERT_EQ(p.Containers.Count(), 1);
    ASSERT_EQ(p.Containers.Items(0).Count(), 1);
    EXPECT_EQ(p.Containers.Items(0).Items(0).ID(), 10u);
    EXPECT_EQ(p.Banners.Items(0).Script().ID(), 5);
}

// Each damaged stream must fail with its exact message.
TEST(JigsawProject, BadStreams)
{
    EXPECT_EQ(ErrorOf(Stream(Writer().raw({1, 2, 3, 4}).raw(Record(7850, 0, {})).bytes)),
              "Stream data contains invalid project format.");
    // A two-byte stream is too short for the 4-byte header at offset 0.
    EXPECT_EQ(ErrorOf(Stream(Bytes{0x03, 0x50})), "Stream read error: 4 bytes needed at offset 0, 2 left");
    // Not zlib, or a zlib stream that inflates beyond what a package can hold (257 MiB from
    // 257 KiB): refused before any of it is kept.
    const std::string noBody = "Stream read error: the project body is damaged or inflates beyond 256 MiB";
    // Twenty bytes with no preview header are taken as a compressed body and refused as damaged.
    EXPECT_EQ(ErrorOf(Bytes(20, 0x55)), noBody);
    // A preview section whose declared length is 0 fails when reading its first 2-byte tag.
    EXPECT_EQ(ErrorOf(Writer().u16(0xDEAD).u16(0).u32(0).raw(Bytes(20, 0x55)).bytes),
              "Stream read error: 2 bytes needed at offset 0, 0 left"); // an empty preview section
    EXPECT_EQ(ErrorOf(testing_support::ZlibOfZeros(257)), noBody);
    // A section length of 2147483647 is reported as needed at offset 8 rather than read.
    EXPECT_EQ(ErrorOf(Bytes{0xAD, 0xDE, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}),
              "Stream read error: 2147483647 bytes needed at offset 8, 0 left");
    // A script inside an action group with a wrong marker stops reading with its message.
    const Bytes group = Writer().u32(0x00CEECEE).u32(0x00CEECEF).u32(8).u32(4).u32(0x12345678).u32(0x00CEECE0).u32(0).bytes;
    EXPECT_EQ(ErrorOf(Stream(Body({Record(7881, 32, Writer().u32(28).raw(group).bytes)}))),
              "Invalid action item stream.");

    TJigsawProject2 full;
    FillProject(full);
    const Bytes body = BodyOf(Save(full));
    // Every seventh prefix of a valid body, wrapped as a stream, must raise EReadError. The loop
    // condition excludes the complete body.
    for (size_t cut = 0; cut + 1 < body.size(); cut += 7) {
        TJigsawProject2 p;
        rtl::TMemoryStream s(Stream(Bytes(body.begin(), body.begin() + static_cast<long>(cut))));
        EXPECT_THROW(p.LoadFromStream(s), rtl::EReadError) << cut;
    }
}

// Keys match case-insensitively and the last matching line wins: "hello" matches both "Hello" and
// "HELLO", giving "Servus".
TEST(JigsawProject, TranslationTakesTheLastMatchingLine)
{
    TJigsawProject2 p;
    p.Translations.Add("Hello=Hallo");
    p.Translations.Add("no equals here");
    p.Translations.Add("HELLO=Servus");
    p.Translations.Add("empty=");
    EXPECT_EQ(p.TranslateText("hello"), "Servus");
    // An empty translation returns the input unchanged, as does an unmatched key.
    EXPECT_EQ(p.TranslateText("Empty"), "Empty");
    EXPECT_EQ(p.TranslateText("other"), "other");
}

TEST(JigsawProject, PicturesAndIdentifiers)
{
    TJigsawProject2 p;
    for (int i = 0; i < 20; ++i) {
        const uint32_t puzzle = p.AddPicture(TJigsawProject2::TPictureKind::Puzzle).id;
        // Puzzle IDs stay within 1 to 0xFFFF, while wallpaper IDs are nonzero with their low 16
        // bits clear, so the two kinds can never collide.
        EXPECT_GE(puzzle, 1u);
        EXPECT_LE(puzzle, 0xFFFFu);
        const uint32_t wallpaper = p.AddPicture(TJigsawProject2::TPictureKind::Wallpaper).id;
        EXPECT_NE(wallpaper, 0u);
        EXPECT_EQ(wallpaper & 0xFFFF, 0u);
    }
    EXPECT_EQ(p.PuzzlePictureCount(), 20);
    EXPECT_EQ(p.WallpaperCount(), 20);
    const TBMPData& first = p.Pictures[0];
    // Adding a puzzle also creates its piece-count record, with range 0 to 50; each wallpaper adds
    // a style, and no piece codes exist yet.
    const TPieceCountRecord* record = p.FindPieceCountRecord(first.id);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->minimum, 0);
    EXPECT_EQ(record->maximum, 50);
    EXPECT_EQ(p.WallpaperStyles.size(), 20u);
    EXPECT_EQ(p.FindPieceCodes(first.id), nullptr);
    EXPECT_NE(p.NewSkinID(), 0u);
    EXPECT_NE(p.NewSkinButtonID(), 0u);
    EXPECT_NE(p.NewButtonLinkID(), 0u);
}

TEST(JigsawProject, PreviewThumbnailOfTheFirstPuzzlePicture)
{
    struct Case {
        int w, h, pw, ph;
    } cases[] = {{64, 48, 64, 48}, {65, 48, 62, 46}, {640, 480, 60, 45}, {10, 300, 2, 61}};
    for (const Case& c : cases) {
        const TPreviewSize size = PreviewSize(c.w, c.h);
        EXPECT_EQ(size.width, c.pw) << c.w << "x" << c.h;
        EXPECT_EQ(size.height, c.ph) << c.w << "x" << c.h;
    }

    TJigsawProject2 p;
    p.AddPicture(TJigsawProject2::TPictureKind::Wallpaper, 0x10000).data = testpictures::Jpeg(8, 8);
    p.PreviewThumbnail = {1, 2, 3};
    Save(p);
    // The thumbnail only comes from a puzzle picture, so with only a wallpaper, saving leaves the
    // stored bytes alone.
    EXPECT_EQ(p.PreviewThumbnail, (Bytes{1, 2, 3})); // no puzzle picture: unchanged

    p.AddPicture(TJigsawProject2::TPictureKind::Puzzle, 9).data = testpictures::Jpeg(130, 40);
    const Bytes stream = Save(p);
    // Saving rewrites PreviewThumbnail in the project itself as a BMP of the preview size of the
    // 130 x 40 puzzle picture.
    const graphics::TBitmap32 thumbnail = graphics::DecodeBMP(p.PreviewThumbnail);
    EXPECT_EQ(thumbnail.Width(), PreviewSize(130, 40).width);
    EXPECT_EQ(thumbnail.Height(), PreviewSize(130, 40).height);
    // Offset 28 of a BMP file is the bits-per-pixel field of its info header.
    EXPECT_EQ(p.PreviewThumbnail[28], 32); // bits per pixel
    TJigsawProject2 read;
    Load(read, stream);
    EXPECT_EQ(read.PreviewThumbnail, p.PreviewThumbnail);
}
