#pragma once

#include "package/ActionGroup.h"
#include "package/ActionItem.h"
#include "package/BannerContainer.h"
#include "package/MenuExRec.h"
#include "package/ProjectTypes.h"
#include "package/PzCustomJigsawProject.h"
#include "package/SoundIdFormatAssoc.h"
#include "rtl/Exceptions.h"
#include "rtl/Stream.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace package {

class EExecDataError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// A game package's project: every setting and list of one game, and its stream form (an
// uncompressed preview section, then a zlib-compressed body of tagged records).
class TJigsawProject2 : public TPzCustomJigsawProject {
public:
    enum class TPictureKind { Puzzle = 0, Wallpaper = 1 };
    static constexpr int kSoundSlots = 10;
    static constexpr std::array<uint8_t, 4> kSignature{0x03, 0x50, 0x5A, 0x5A};

    // Builds the defaults; a failure raises EExecDataError "Error initializing object.".
    TJigsawProject2();
    ~TJigsawProject2() override;

    std::array<uint8_t, 4> Signature = kSignature; // as last read
    uint8_t PieceScale = 4; // piece cell 15 x scale, knob 4 x scale pixels
    uint8_t ReservedByte = 7;
    int32_t ReservedValue = 0;
    uint8_t ReservedFlag = 0;
    std::vector<TWaveData> Sounds;
    std::vector<TSoundSlot> SoundSlots;
    TStoredGame StoredGame;
    int32_t StoredGameExt = 0;
    uint8_t IncludeStoredGame = 0;
    std::vector<TPictureStoredGame> PictureStoredGames;
    TMenuTree Menus;
    std::vector<TMenuRec> OldMenus;
    std::vector<TPieceCountRecord> PieceCountRecords;
    uint8_t PictureOrder = 0; // 0 the player chooses, 1 in sequence, 2 at random
    uint8_t CountDown = 0;
    int32_t TimeLimit = 0; // seconds
    int32_t PieceCountMin = 0; // -1 none: the per-picture records apply
    int32_t PieceCountMax = 0;
    int16_t WindowStyle = 0;
    int32_t WindowStyleExt = 0;
    TBytes LegacySkinBitmap;
    TPlayArea LegacyPlayArea;
    int32_t LegacyPlayAreaExt = 0;
    std::vector<TSkinButton> SkinButtons;
    std::vector<TSkin> Skins;
    int32_t DefaultWallpaperStyle = 0;
    TApplicationTitle Title;
    TBytes Icon; // an ICO file, empty for none
    uint8_t SoundOn = 1;
    uint8_t WindowPosition = 4;
    std::vector<TWallpaperStyle> WallpaperStyles;
    std::vector<std::unique_ptr<TActionGroup>> ActionGroups;
    std::vector<TClock> Clocks;
    int32_t BackgroundWallpaperIndex = 0;
    int32_t StartSkinIndex = 0;
    std::vector<TPieceCodes> PieceCodeCache;
    uint8_t UsePieceCodeCache = 1;
    uint8_t RotationOff = 0;
    uint8_t ReservedEdgeByte = 0;
    uint8_t PlainEdges = 0;
    TBanners Banners;
    TBannerContainerManager Containers;
    TSoundIDFormatAssoc SoundFormats;
    std::vector<std::unique_ptr<TButtonLink>> ButtonLinks;
    TActionItem StartupAction;
    TActionItem ExitAction;
    TActionItem WinAction;
    TCustomHighscoreEntryDlg HighscoreEntryPage;
    int32_t PreviewColumns = 0;
    int32_t PreviewRows = 0;
    TBytes PreviewThumbnail; // a BMP file
    int32_t CurrentSkinIndex = 0;
    // The cutting-template library the writer takes its template subset from; empty for
    // all.pzkt in the program's folder.
    std::string TemplateLibraryPath;

    // Writes the whole project stream at the stream's position. Builds the template subset
    // from the library first, and the preview and stored layouts the project asks for.
    void SaveToStream(rtl::TStream& stream);
    // Reads a project stream (with or without its preview section) into this project.
    void LoadFromStream(rtl::TStream& stream);
    void LoadFromFile(const std::string& path);
    // A deep copy through the stream form.
    void Assign(TJigsawProject2& source);
    // Makes the published-properties text from Splash2, About2, Icon2 and Language, for a
    // project put together in memory (a read project writes back the text it read).
    void StorePublishedProperties();

    // Appends a picture of that kind; ID 0 asks the generator for one.
    TBMPData& AddPicture(TPictureKind kind, uint32_t id = 0);
    uint32_t NewPictureID(TPictureKind kind) const;
    uint32_t NewMenuID() const;
    // The same for many new items at once: an ID in neither the tree nor taken, which gains
    // it. Start taken from MenuIDs(), so each draw costs no walk of the tree.
    uint32_t NewMenuID(std::unordered_set<uint32_t>& taken) const;
    std::unordered_set<uint32_t> MenuIDs() const;
    uint32_t NewSkinID() const;
    uint32_t NewSkinButtonID() const;
    uint32_t NewButtonLinkID() const;

    TPieceCountRecord* FindPieceCountRecord(uint32_t pictureId);
    const std::vector<uint32_t>* FindPieceCodes(uint32_t pictureId) const;
    int PuzzlePictureCount() const { return puzzlePictureCount_; }
    int WallpaperCount() const { return wallpaperCount_; }
    // Recounts puzzle pictures and wallpapers from the picture list.
    void CountPictures();

private:
    friend class TProjectStreamReader;

    void BuildDefaultMenus();
    void ClearListsForReading();
    void ApplyFixups();

    int puzzlePictureCount_ = 0;
    int wallpaperCount_ = 0;
};

} // namespace package
