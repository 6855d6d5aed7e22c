/*
 * Holds one game project and keeps its derived data consistent around the stream form, which
 * TProjectStreamWriter and TProjectStreamReader produce and parse. Saving first rebuilds the
 * template subset, piece-code cache, preview and stored layouts, then writes. Loading reads,
 * recounts pictures, then fills in what older streams lack through ApplyFixups. Every new
 * identifier comes from DrawId, each kind with its own range and a uniqueness test against the
 * matching list.
 */
#include "package/JigsawProject2.h"

#include "package/IdGenerator.h"
#include "package/ProjectCutting.h"
#include "package/ProjectPreview.h"
#include "package/ProjectStreamReader.h"
#include "package/ProjectStreamWriter.h"
#include "rtl/FileStream.h"
#include "rtl/MemoryStream.h"
#include "services/PzFunc.h"
#include "services/PzProjectReflection.h"

#include <QCoreApplication>

#include <algorithm>

namespace package {

namespace {

std::unique_ptr<TMenuExRec> NewMenu(const std::string& text, int32_t command, uint32_t id, uint32_t parentId)
{
    // Name and caption both take the text, and the command number becomes the item's script ID.
    auto item = std::make_unique<TMenuExRec>();
    item->id = id;
    item->parentId = parentId;
    item->name = text;
    item->caption = text;
    item->script.SetID(command);
    return item;
}

// Gives every item with ID 0 of this level an ID, and does the same for the children of the
// items it gave one. Children of items that already had an ID keep theirs, even 0.
void AssignMenuIds(TMenuTree& tree, uint32_t parentId, const TJigsawProject2& project,
                   std::unordered_set<uint32_t>& taken)
{
    for (const auto& item : tree) {
        if (item->id != 0)
            continue;
        item->id = project.NewMenuID(taken);
        item->parentId = parentId;
        // Recursing only under newly numbered items gives their children the new parent ID.
        AssignMenuIds(item->children, item->id, project, taken);
    }
}

// The reflection may create a project by its class name.
const bool registered = [] {
    // The lambda runs once, while this file's statics are initialized.
    services::TPzObject::RegisterClass("TJigsawProject2", [] { return std::make_unique<TJigsawProject2>(); });
    return true;
}();

} // namespace

TJigsawProject2::TJigsawProject2()
{
    try {
        // Containers keeps a pointer to Banners; Banners is declared first, so it is built before
        // Containers and destroyed after it.
        Containers.SetBanners(&Banners);
        for (uint32_t i = 0; i < kSoundSlots; ++i)
            SoundSlots.push_back({i, {}, 0});
        BuildDefaultMenus();
    } catch (const std::exception&) {
        throw EExecDataError("Error initializing object.");
    }
}

TJigsawProject2::~TJigsawProject2() = default;

void TJigsawProject2::BuildDefaultMenus()
{
    // Each NewMenuID() call collects the IDs already in Menus, so the Exit and Help draws, made
    // after File was pushed, cannot repeat the File ID.
    const uint32_t fileId = NewMenuID();
    Menus.push_back(NewMenu("&File", 0, fileId, 0));
    Menus.back()->children.push_back(NewMenu("E&xit", 3, NewMenuID(), fileId));
    Menus.push_back(NewMenu("&Help", 0, NewMenuID(), 0));
}

void TJigsawProject2::SaveToStream(rtl::TStream& stream)
{
    // The stream carries only the templates its pictures use; stored layouts are cut with
    // those, so they come first.
    const std::string library = TemplateLibraryPath.empty()
                                    ? (QCoreApplication::applicationDirPath() + QStringLiteral("/all.pzkt")).toStdString()
                                    : TemplateLibraryPath;
    CuttingTemplates = BuildTemplateSubset(*this, library);
    // Written with the file, the cache spares every later load cutting each picture again.
    RebuildPieceCodeCache(*this);
    UpdatePreview(*this);
    ComputeStoredGame(*this);
    ComputePictureStoredGames(*this);
    TProjectStreamWriter(*this).Write(stream);
}

void TJigsawProject2::LoadFromStream(rtl::TStream& stream)
{
    TProjectStreamReader reader(*this);
    reader.Read(stream);
    CountPictures();
    // Streams without start indexes get defaults: the background index is the first wallpaper's
    // position among all pictures, so the pictures puzzle, puzzle, wallpaper give 2; with skins
    // but no wallpaper the index is left as read.
    if (!reader.SawStartIndexes() && (wallpaperCount_ > 0 || !Skins.empty())) {
        const auto wallpaper = std::find_if(Pictures.begin(), Pictures.end(),
                                            [](const TBMPData& p) { return IsWallpaperID(p.id); });
        if (wallpaper != Pictures.end())
            BackgroundWallpaperIndex = static_cast<int32_t>(wallpaper - Pictures.begin());
        StartSkinIndex = 0;
    }
    // ApplyFixups relies on the counts CountPictures has just made.
    ApplyFixups();
}

void TJigsawProject2::LoadFromFile(const std::string& path)
{
    rtl::RequireRegularFile(path);
    rtl::TFileStream file(path, rtl::TFileStream::Mode::Read);
    rtl::NameFileInErrors(path, [&] { LoadFromStream(file); });
}

void TJigsawProject2::Assign(TJigsawProject2& source)
{
    rtl::TMemoryStream buffer;
    source.SaveToStream(buffer);
    // Rewinding is needed because saving leaves the position at the buffer's end.
    buffer.SetPosition(0);
    LoadFromStream(buffer);
}

void TJigsawProject2::StorePublishedProperties()
{
    rtl::TMemoryStream text;
    services::TPzProjectReflection reflection;
    reflection.SaveToStream(text, *this);
    PublishedPropertiesText = text.TakeBytes();
}

void TJigsawProject2::ClearListsForReading()
{
    Sounds.clear();
    SoundSlots.clear();
    OldMenus.clear();
    Menus.clear();
    PieceCountRecords.clear();
    PictureStoredGames.clear();
    Skins.clear();
    SkinButtons.clear();
    ButtonLinks.clear();
    WallpaperStyles.clear();
    ActionGroups.clear();
    PieceCodeCache.clear();
    Clocks.clear();
    Containers.Clear(); // before the banners they refer to
    Banners.Clear();
    puzzlePictureCount_ = 0;
    wallpaperCount_ = 0;
}

void TJigsawProject2::CountPictures()
{
    puzzlePictureCount_ = static_cast<int>(
        std::count_if(Pictures.begin(), Pictures.end(), [](const TBMPData& p) { return IsPuzzlePictureID(p.id); }));
    wallpaperCount_ = static_cast<int>(
        std::count_if(Pictures.begin(), Pictures.end(), [](const TBMPData& p) { return IsWallpaperID(p.id); }));
}

void TJigsawProject2::ApplyFixups()
{
    // A single skin of older packages becomes the first skin of the list.
    if (!LegacySkinBitmap.empty() && Skins.empty()) {
        TSkin skin;
        skin.id = NewSkinID();
        // The skin takes the project-level window style and legacy play area, and lists every skin
        // button.
        skin.windowStyle = static_cast<uint16_t>(WindowStyle);
        skin.windowBitmap = LegacySkinBitmap;
        skin.reserved1 = static_cast<uint32_t>(WindowStyleExt);
        skin.playArea = LegacyPlayArea;
        skin.reserved2 = LegacyPlayAreaExt;
        skin.reserved3 = 0;
        for (const TSkinButton& button : SkinButtons)
            skin.buttonIds.push_back(button.id);
        Skins.insert(Skins.begin(), std::move(skin));
    }

    // When the style count differs from the wallpaper count, a default-style entry is appended for
    // each wallpaper.
    if (static_cast<int>(WallpaperStyles.size()) != wallpaperCount_)
        for (const TBMPData& picture : Pictures)
            if (IsWallpaperID(picture.id))
                WallpaperStyles.push_back({picture.id, DefaultWallpaperStyle, 0, 0});

    // The piece-code cache is not rebuilt here: no game takes its codes (they belong to the
    // old fixed grid, not to a game's cut), so only a written stream needs it to match, and
    // SaveToStream brings it up to date.

    if (!SkinButtons.empty() && ButtonLinks.empty())
        for (const TSkinButton& button : SkinButtons) {
            // Links are made only when the stream had buttons but no links; each one runs its
            // button's command through the script ID.
            auto link = std::make_unique<TButtonLink>();
            link->id = NewButtonLinkID();
            link->buttonId = button.id;
            link->script.SetID(button.commandId);
            ButtonLinks.push_back(std::move(link));
        }

    // taken starts with every ID in the tree, so IDs drawn for zero-ID items avoid both those and
    // each other.
    std::unordered_set<uint32_t> taken = MenuIDs();
    AssignMenuIds(Menus, 0, *this, taken);

    if (SoundFormats.Count() == 0)
        for (const TWaveData& sound : Sounds) {
            // Without recorded formats, IDs 0 to 255 count as WAV, and IDs with only bits 8 to 15
            // set, such as 0x0300, count as MIDI; 0x0105 gets no format.
            if (sound.id <= 0xFF)
                SoundFormats.Add(static_cast<int32_t>(sound.id), TPzSoundFormat::pzsfWAV);
            else if ((sound.id & ~0xFF00u) == 0)
                SoundFormats.Add(static_cast<int32_t>(sound.id), TPzSoundFormat::pzsfMIDI);
        }
}

TBMPData& TJigsawProject2::AddPicture(TPictureKind kind, uint32_t id)
{
    if (id == 0)
        id = NewPictureID(kind);
    TBMPData picture;
    picture.id = id;
    Pictures.push_back(std::move(picture));
    if (kind == TPictureKind::Puzzle) {
        ++puzzlePictureCount_;
        // Every puzzle picture gets a piece-count record and every wallpaper a style entry, so
        // both lists stay in step with the picture list.
        PieceCountRecords.push_back({id, 0, 50, 0, 0});
    } else {
        ++wallpaperCount_;
        WallpaperStyles.push_back({id, DefaultWallpaperStyle, 0, 0});
    }
    // The reference points into Pictures and is no longer valid once the list grows again.
    return Pictures.back();
}

uint32_t TJigsawProject2::NewPictureID(TPictureKind kind) const
{
    return DrawId([&](uint32_t id) {
        // Puzzle IDs must lie in 1..0xFFFF; with draws up to 2147483646 about one draw in 32768 is
        // accepted, so the loop typically runs tens of thousands of times.
        const bool fits = kind == TPictureKind::Puzzle ? id >= 1 && id <= 0xFFFF : id != 0 && IsWallpaperID(id);
        return fits && std::none_of(Pictures.begin(), Pictures.end(), [id](const TBMPData& p) { return p.id == id; });
    });
}

uint32_t TJigsawProject2::NewMenuID() const
{
    std::unordered_set<uint32_t> taken = MenuIDs();
    return NewMenuID(taken);
}

uint32_t TJigsawProject2::NewMenuID(std::unordered_set<uint32_t>& taken) const
{
    // The random source is reseeded on every call, before drawing.
    services::StandardFunc().RandomSource().Randomize();
    const uint32_t id = DrawId([&](uint32_t id) { return id != 0 && !taken.contains(id); });
    // Adding the ID to taken lets the next call in a batch skip it without rescanning the tree.
    taken.insert(id);
    return id;
}

std::unordered_set<uint32_t> TJigsawProject2::MenuIDs() const
{
    std::unordered_set<uint32_t> ids;
    ForEachMenu(Menus, [&](const TMenuExRec& item) { ids.insert(item.id); });
    return ids;
}

uint32_t TJigsawProject2::NewSkinID() const
{
    return DrawId([&](uint32_t id) {
        return id != 0 && std::none_of(Skins.begin(), Skins.end(), [id](const TSkin& s) { return s.id == id; });
    });
}

uint32_t TJigsawProject2::NewSkinButtonID() const
{
    return DrawId([&](uint32_t id) {
        return id != 0 &&
               std::none_of(SkinButtons.begin(), SkinButtons.end(), [id](const TSkinButton& b) { return b.id == id; });
    });
}

uint32_t TJigsawProject2::NewButtonLinkID() const
{
    return DrawId([&](uint32_t id) {
        return id != 0 && std::none_of(ButtonLinks.begin(), ButtonLinks.end(),
                                       [id](const auto& link) { return link->id == id; });
    });
}

TPieceCountRecord* TJigsawProject2::FindPieceCountRecord(uint32_t pictureId)
{
    const auto at = std::find_if(PieceCountRecords.begin(), PieceCountRecords.end(),
                                 [pictureId](const TPieceCountRecord& r) { return r.pictureId == pictureId; });
    // The pointer refers into PieceCountRecords and holds only until that list changes; nullptr
    // when no record has the ID.
    return at == PieceCountRecords.end() ? nullptr : &*at;
}

const std::vector<uint32_t>* TJigsawProject2::FindPieceCodes(uint32_t pictureId) const
{
    const auto at = std::find_if(PieceCodeCache.begin(), PieceCodeCache.end(),
                                 [pictureId](const TPieceCodes& e) { return e.pictureId == pictureId; });
    // The same rule applies to PieceCodeCache: nullptr when absent, valid until the cache changes.
    return at == PieceCodeCache.end() ? nullptr : &at->codes;
}

} // namespace package
