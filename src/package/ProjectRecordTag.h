/*
 * Numbers the records of the project stream. Each record in the preview section and in the body is
 * a u16 tag and a u32 length. rtPreviewEnd closes the preview section and rtEnd closes the body. A
 * u16 equal to kPreviewMagic at the start of the stream marks a preview section. The reader skips
 * tags it does not handle by their length.
 */
#pragma once

#include <cstdint>

namespace package {

// The record tags of the project stream.
enum TProjectRecordTag : uint16_t {
    rtEnd = 7850,
    rtPicture = 7856,
    rtSound = 7857,
    rtSoundSlot = 7858,
    rtStoredGame = 7859,
    rtPieceScale = 7860,
    rtOldMenus = 7861,
    rtPictureOrder = 7862,
    rtTimeLimit = 7863,
    // Read only inside the preview section; in the body it is skipped by its length.
    rtPreview = 7864,
    rtPreviewEnd = 7865,
    rtPieceCountRange = 7866,
    rtPieceCountRecord = 7867,
    rtPictureStoredGame = 7868,
    rtWindowStyle = 7870,
    rtSkinButton = 7871,
    rtLegacyPlayArea = 7873,
    // Skipped by its length wherever it appears.
    rtObsoleteBlock = 7874,
    rtDefaultWallpaperStyle = 7875,
    rtSkin = 7876,
    rtTitle = 7877,
    rtIcon = 7878,
    rtSoundAndPosition = 7879,
    rtWallpaperStyle = 7880,
    rtActionGroup = 7881,
    rtOldMenuTree = 7882,
    rtClock = 7883,
    rtStartIndexes = 7884,
    rtPieceCodes = 7885,
    rtUsePieceCodes = 7886,
    rtRotationAndEdges = 7887,
    rtBanner = 7888,
    rtBannerContainer = 7889,
    rtMenuTree = 7890,
    rtSoundFormats = 7891,
    rtButtonLink = 7893,
    rtStartupAction = 7894,
    rtExitAction = 7895,
    rtWinAction = 7896,
    rtHighscoreEntryPage = 7897,
    rtOptionBits = 8080,
    rtCuttingTemplates = 8081,
    rtGhost = 8084,
    rtHighScoreFileName = 8085,
    rtSkinThemeBitmaps = 8086,
    rtPublishedProperties = 8087,
};

// The preview section in front of the compressed body.
constexpr uint16_t kPreviewMagic = 0xDEAD;

} // namespace package
