// The demo game's generated project holds what a player meets: pictures, wallpapers, sounds in
// every slot, music, menus for the first commands, icon and animations.
#include "bgv/PzBGVClass.h"
#include "bgv/PzBGVPlayer.h"
#include "graphics/Bitmap32.h"
#include "graphics/IcoCodec.h"
#include "graphics/JpegCodec.h"
#include "package/JigsawProject2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace package;

namespace {

// The project is loaded once for the whole suite and shared by every test in it, so anything one
// test changes is seen by the ones after it.
class DemoGame : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        project_ = new TJigsawProject2;
        project_->LoadFromFile(DEMO_PROJECT);
    }
    static void TearDownTestSuite()
    {
        delete project_;
        project_ = nullptr;
    }
    static TJigsawProject2& Project() { return *project_; }

    // The slot must name its own index and exactly one sound; the search runs from the back, so
    // the last sound with that ID wins, and a slot naming no sound throws.
    static const TWaveData& SoundOfSlot(int slot)
    {
        const TSoundSlot& entry = Project().SoundSlots.at(slot);
        EXPECT_EQ(entry.index, static_cast<uint32_t>(slot));
        EXPECT_EQ(entry.soundIds.size(), 1u) << "slot " << slot;
        const auto& sounds = Project().Sounds;
        const auto found = std::find_if(sounds.rbegin(), sounds.rend(),
                                        [&](const TWaveData& s) { return s.id == entry.soundIds.at(0); });
        if (found == sounds.rend())
            throw std::runtime_error("slot names no sound");
        return *found;
    }

private:
    static inline TJigsawProject2* project_ = nullptr;
};

// Reads a little-endian value of the given byte count, highest byte first into the shift; bytes
// 0x2C 0x01 give 0x012C. at() throws on a read past the end.
uint32_t LE(const std::vector<uint8_t>& b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | b.at(at + i);
    return v;
}
// Reads a big-endian value, as MIDI headers use.
uint32_t BE(const std::vector<uint8_t>& b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | b.at(at + i);
    return v;
}

TEST_F(DemoGame, SettingsForAFirstGame)
{
    const TJigsawProject2& p = Project();
    EXPECT_EQ(p.Title.text, "Vellacort Jigsaw - Nature");
    // Either of the two window styles is accepted.
    EXPECT_TRUE(p.WindowStyle == 20 || p.WindowStyle == 21);
    EXPECT_EQ(p.PictureOrder, 0);
    EXPECT_EQ(p.CountDown, 0);
    EXPECT_EQ(p.RotationOff, 0);
    EXPECT_EQ(p.OptionFlags & TJigsawProject2::kHighScoresOff, 0);
    EXPECT_EQ(p.OptionFlags & TJigsawProject2::kGhostAtStart, 0);
    EXPECT_NE(p.OptionFlags & TJigsawProject2::kPreviewAtStart, 0);
    // Names are entered on the game's own page; the welcome page greets the player.
    EXPECT_EQ(p.HighscoreEntryPage.enabled, 1);
    EXPECT_EQ(p.HighscoreEntryPage.pageFile, "entry.html");
    ASSERT_EQ(p.StartupAction.ScriptCount(), 1);
    EXPECT_EQ(p.StartupAction.Scripts(0).ID(), 13);
    ASSERT_EQ(p.StartupAction.Scripts(0).Parameter().Count(), 1);
    EXPECT_EQ(p.StartupAction.Scripts(0).Parameter().Items(0).AsText(), "welcome.html");
    // The starting range sits in one difficulty band and one high-score level.
    EXPECT_EQ(p.PieceCountMin, 25);
    EXPECT_EQ(p.PieceCountMax, 50);

    // Every icon image must be square, and the set of sides must be exactly 16, 32, 48 and 256; a
    // side may appear more than once.
    const std::vector<graphics::TBitmap32> icons = graphics::DecodeICO(p.Icon);
    std::set<int> sides;
    for (const graphics::TBitmap32& icon : icons) {
        EXPECT_EQ(icon.Width(), icon.Height());
        sides.insert(icon.Width());
    }
    EXPECT_EQ(sides, (std::set<int>{16, 32, 48, 256}));
}

TEST_F(DemoGame, PhotographsAsNamedPuzzlePictures)
{
    TJigsawProject2& p = Project();
    // Between 8 and 12 puzzle pictures, each a JPEG 1024 wide and over 500 high, with a
    // piece-count record of 25 to 50.
    ASSERT_GE(p.PuzzlePictureCount(), 8);
    ASSERT_LE(p.PuzzlePictureCount(), 12);
    std::set<std::string> names;
    for (const TBMPData& picture : p.Pictures) {
        if (!IsPuzzlePictureID(picture.id))
            continue;
        const graphics::TBitmap32 bitmap = graphics::DecodeJPEG(picture.data);
        EXPECT_EQ(bitmap.Width(), 1024) << picture.name;
        EXPECT_GT(bitmap.Height(), 500) << picture.name;
        names.insert(picture.name);
        const TPieceCountRecord* range = p.FindPieceCountRecord(picture.id);
        ASSERT_NE(range, nullptr);
        EXPECT_EQ(range->minimum, 25);
        EXPECT_EQ(range->maximum, 50);
    }
    // The name set grows only for new names, so its size equals the picture count only if no two
    // names match.
    EXPECT_EQ(names.size(), static_cast<size_t>(p.PuzzlePictureCount())) << "names are distinct";
    EXPECT_TRUE(names.count("Fresh Flower") && names.count("Lady Bird"));
}

TEST_F(DemoGame, TwoWallpapersOneBehindTheBoard)
{
    const TJigsawProject2& p = Project();
    ASSERT_EQ(p.WallpaperCount(), 2);
    // The background index must point at a wallpaper picture, not at a puzzle picture.
    const TBMPData& background = p.Pictures.at(p.BackgroundWallpaperIndex);
    EXPECT_TRUE(IsWallpaperID(background.id));
    std::map<uint32_t, int> placements;
    for (const TWallpaperStyle& style : p.WallpaperStyles)
        placements.emplace(style.wallpaperId, style.style);
    for (const TBMPData& picture : p.Pictures) {
        if (!IsWallpaperID(picture.id))
            continue;
        EXPECT_FALSE(graphics::DecodeJPEG(picture.data).Empty());
        ASSERT_TRUE(placements.count(picture.id));
        // Each wallpaper must have a style from 1 to 3.
        EXPECT_GE(placements[picture.id], 1);
        EXPECT_LE(placements[picture.id], 3);
    }
}

// Slot -> (format, shortest and longest length in seconds).
struct TEffectCase {
    int slot;
    double minSeconds, maxSeconds;
};

TEST_F(DemoGame, EffectSlotsHoldShortCleanWavSounds)
{
    const TEffectCase cases[] = {{9, 0.05, 0.5}, {8, 0.05, 0.5}, {7, 0.05, 0.5},
                                 {3, 0.1, 1.0},  {5, 0.5, 3.0},  {6, 1.0, 4.0}};
    for (const TEffectCase& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        const TWaveData& sound = SoundOfSlot(c.slot);
        EXPECT_EQ(Project().SoundFormats.FormatOf(static_cast<int32_t>(sound.id)), TPzSoundFormat::pzsfWAV);
        const std::vector<uint8_t>& w = sound.data;
        ASSERT_GE(w.size(), 44u);
        EXPECT_EQ(std::string(w.begin(), w.begin() + 4), "RIFF");
        EXPECT_EQ(std::string(w.begin() + 8, w.begin() + 12), "WAVE");
        // Offsets are those of the canonical 44-byte header: 20 format, 22 channels, 24 sample
        // rate, 34 bits per sample, 40 data size.
        EXPECT_EQ(LE(w, 20, 2), 1u);  // PCM
        EXPECT_EQ(LE(w, 34, 2), 16u); // bits per sample
        const uint32_t channels = LE(w, 22, 2), rate = LE(w, 24, 4), dataBytes = LE(w, 40, 4);
        // The file must be exactly header plus data, with no further chunks.
        ASSERT_EQ(44u + dataBytes, w.size());
        // At 16 bits a sample takes 2 bytes per channel; mono at 22050 Hz with 11025 data bytes
        // gives 0.25 s.
        const double seconds = double(dataBytes) / (2 * channels * rate);
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        int peak = 0;
        // Scans the data as signed 16-bit samples; a peak above 16000 and below 32000, out of
        // 32767, means loud enough but not clipped.
        for (size_t i = 44; i + 1 < w.size(); i += 2)
            peak = std::max(peak, std::abs(int(int16_t(LE(w, i, 2)))));
        EXPECT_GT(peak, 16000) << "audible";
        EXPECT_LT(peak, 32000) << "no clipping";
    }
    // Slots 1, 2 and 4 hold no sound.
    for (int unused : {1, 2, 4})
        EXPECT_TRUE(Project().SoundSlots.at(unused).soundIds.empty());
}

TEST_F(DemoGame, MusicIsALoopableMidiTuneOfHalfAMinute)
{
    const TWaveData& music = SoundOfSlot(0);
    EXPECT_EQ(Project().SoundFormats.FormatOf(static_cast<int32_t>(music.id)), TPzSoundFormat::pzsfMIDI);
    const std::vector<uint8_t>& m = music.data;
    ASSERT_GE(m.size(), 14u);
    EXPECT_EQ(std::string(m.begin(), m.begin() + 4), "MThd");
    // The header chunk is 6 bytes long and the format, at offset 8, must be 1; division is ticks
    // per quarter note.
    EXPECT_EQ(BE(m, 4, 4), 6u);
    const uint32_t tracks = BE(m, 10, 2), division = BE(m, 12, 2);
    EXPECT_EQ(BE(m, 8, 2), 1u);
    // 500000 microseconds per quarter note is the MIDI default until a tempo event is read.
    uint32_t tempo = 500000, endTick = 0;
    std::set<int> programs;
    size_t at = 14;
    for (uint32_t t = 0; t < tracks; ++t) {
        ASSERT_EQ(std::string(m.begin() + at, m.begin() + at + 4), "MTrk");
        const size_t end = at + 8 + BE(m, at + 4, 4);
        at += 8;
        uint32_t tick = 0;
        std::map<int, int> sounding; // (channel << 8 | pitch) -> open notes
        bool ended = false;
        while (at < end) {
            uint32_t delta = 0;
            uint8_t byte;
            // Delta times are variable-length: 7 bits per byte, high bit set while more follow;
            // 0x81 0x00 gives 128.
            do {
                byte = m.at(at++);
                delta = (delta << 7) | (byte & 0x7F);
            } while (byte & 0x80);
            tick += delta;
            const uint8_t status = m.at(at);
            ASSERT_TRUE(status & 0x80) << "no running status is written";
            // A meta event's length is read as a single byte, and ended is set by whichever meta
            // event comes last, so the track must close with end-of-track (0x2F).
            if (status == 0xFF) {
                const uint8_t type = m.at(at + 1), length = m.at(at + 2);
                if (type == 0x51)
                    tempo = BE(m, at + 3, 3);
                ended = type == 0x2F;
                at += 3 + length;
            } else if ((status & 0xF0) == 0xC0) {
                programs.insert(m.at(at + 1));
                at += 2;
            } else {
                // Any other event is taken as a three-byte message; note-on with velocity above 0
                // opens a note, note-off or note-on with velocity 0 closes it, keyed by channel
                // and pitch.
                const int key = (status & 0x0F) << 8 | m.at(at + 1);
                if ((status & 0xF0) == 0x90 && m.at(at + 2) > 0)
                    ++sounding[key];
                else if ((status & 0xF0) == 0x80 || (status & 0xF0) == 0x90)
                    --sounding[key];
                at += 3;
            }
        }
        EXPECT_TRUE(ended) << "track " << t;
        for (const auto& [key, open] : sounding)
            EXPECT_EQ(open, 0) << "a note left sounding at the loop point: " << key;
        // The tune's length is the longest track's last tick.
        endTick = std::max(endTick, tick);
    }
    EXPECT_GE(tracks, 2u);
    EXPECT_GE(programs.size(), 3u) << "melody and accompaniment";
    // Uses the last tempo read; at division 480 and tempo 500000, 30 s needs 60 quarter notes,
    // that is 28800 ticks.
    const double seconds = double(endTick) / division * tempo / 1e6;
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 60.0);
}

// Walks the tree depth first, skipping items of another placement together with their subtrees;
// only leaves add their script ID, and each child must point back at its parent.
void CollectCommands(const TMenuTree& tree, uint8_t placement, std::set<int>& commands)
{
    for (const auto& item : tree) {
        if (item->placement != placement)
            continue;
        EXPECT_FALSE(item->DisplayText().empty());
        for (const auto& child : item->children)
            EXPECT_EQ(child->parentId, item->id);
        if (item->children.empty())
            commands.insert(item->script.ID());
        CollectCommands(item->children, placement, commands);
    }
}

TEST_F(DemoGame, ToolbarAndPopupMenuReachEveryPlayerCommand)
{
    const TMenuTree& menus = Project().Menus;
    // New game, open, save, hint, solve, pause, difficulty, save picture, about, exit, sound,
    // preview, edges only, select all and none, make a game, high scores, help, own picture.
    const std::set<int> wanted{15, 1, 2, 10, 7, 24, 23, 21, 5, 3, 8, 6, 28, 25, 26, 22, 12, 4, 29};
    // Both the toolbar and the popup menu must reach every wanted command, and also 27.
    for (uint8_t placement : {TMenuExRec::kToolbar, TMenuExRec::kPopupMenu}) {
        SCOPED_TRACE("placement " + std::to_string(placement));
        std::set<int> commands;
        CollectCommands(menus, placement, commands);
        for (int command : wanted)
            EXPECT_TRUE(commands.count(command)) << "command " << command;
        EXPECT_TRUE(commands.count(27)) << "the ghost picture stays reachable";
    }
    std::vector<std::string> submenus;
    std::set<uint32_t> ids;
    // ForEachMenu visits items of every placement, so IDs must be unique across the whole tree.
    ForEachMenu(menus, [&](TMenuExRec& item) {
        EXPECT_TRUE(ids.insert(item.id).second) << "menu IDs are unique";
        // A top-level toolbar item with children is a submenu; it runs no script, and the submenus
        // must be exactly Game, View and Help in this order.
        if (item.placement == TMenuExRec::kToolbar && item.parentId == 0 && !item.children.empty()) {
            submenus.push_back(item.name);
            EXPECT_EQ(item.script.ID(), -1);
        }
    });
    EXPECT_EQ(submenus, (std::vector<std::string>{"Game", "View", "Help"}));
}

TEST_F(DemoGame, SplashAndAboutAnimationsDrawACard)
{
    // Plays both the splash and the about animations to their last frame.
    for (TPzBGVDocument* animation : {&Project().Splash2, &Project().About2}) {
        bgv::TPzBGVClass& document = animation->Document;
        ASSERT_FALSE(document.Empty());
        graphics::TBitmap32 canvas;
        bgv::TPzBGVPlayer player;
        player.SetCanvas(&canvas);
        player.SetDocument(&document);
        player.Play();
        ASSERT_GT(canvas.Width(), 300);
        ASSERT_GT(canvas.Height(), 200);
        // The top-left pixel must have alpha 0, while over nine tenths of all pixels are fully
        // opaque.
        EXPECT_EQ(canvas.Pixel(0, 0) >> 24, 0u) << "rounded corners stay transparent";
        int opaque = 0;
        std::set<graphics::TColor32> colours;
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x) {
                opaque += canvas.Pixel(x, y) >> 24 == 255;
                colours.insert(canvas.Pixel(x, y));
            }
        EXPECT_GT(opaque, canvas.Width() * canvas.Height() * 9 / 10);
        // More than 1000 distinct colours rules out a card of a few flat colours.
        EXPECT_GT(colours.size(), 1000u) << "a photograph and text, not a flat card";
    }
}

} // namespace
