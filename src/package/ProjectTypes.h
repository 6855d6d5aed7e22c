#pragma once

#include "package/ScriptItem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The plain records a project keeps in its lists. Byte streams are held as byte vectors;
// "ext" is the extension size a record was read with (writers always write 0).
namespace package {

using TBytes = std::vector<uint8_t>;

// One picture (a JPEG file) or one sound (a sound file) of the project.
struct TBMPData {
    uint32_t id = 0;
    std::string name; // a display name for pictures, the source path for sounds
    TBytes data;
    int32_t ext = 0;
};
using TWaveData = TBMPData;

// Picture kinds by ID: puzzle pictures fit in 16 bits, wallpapers have their low 16 bits 0.
inline bool IsPuzzlePictureID(uint32_t id)
{
    return id <= 0xFFFF;
}
inline bool IsWallpaperID(uint32_t id)
{
    return (id & 0xFFFF) == 0;
}

// A game carried by the package: the grid and its 40-byte piece records, row by row.
struct TStoredGame {
    int32_t columns = 0;
    int32_t rows = 0;
    TBytes pieces;
};

struct TPictureStoredGame {
    uint32_t pictureId = 0;
    TStoredGame game;
    int32_t ext = 0;
};

struct TPieceCountRecord {
    uint32_t pictureId = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
    uint8_t storedGame = 0;
    int32_t ext = 0;
};

struct TWallpaperStyle {
    uint32_t wallpaperId = 0;
    int32_t style = 0;
    int32_t reserved = 0;
    int32_t ext = 0;
};

struct TPlayArea {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// A skinned-window description: the window bitmap (a BMP file) and its play area.
struct TSkin {
    uint32_t id = 0;
    uint16_t windowStyle = 19;
    TBytes windowBitmap;
    uint32_t reserved1 = 0;
    std::vector<uint32_t> buttonIds;
    TPlayArea playArea;
    int32_t reserved2 = 0;
    uint32_t reserved3 = 0;
};

// An image button drawn on a skin; images are raw 32-bit pixels of width x height.
struct TSkinButton {
    static constexpr int kImages = 4; // normal, hover, pressed, unused

    uint32_t id = 0;
    int32_t left = 0;
    int32_t top = 0;
    TBytes images[kImages];
    int32_t width = 0;
    int32_t height = 0;
    int32_t commandId = 0;
    int32_t reserved = 0;
};

// What clicking a skin button runs.
struct TButtonLink {
    uint32_t id = 0;
    uint32_t buttonId = 0;
    TScriptItem script;
    int32_t reserved = 0;
};

struct TClockFont {
    int32_t color = 0;
    std::string name;
    int32_t height = 0;
    int32_t size = 0;
    uint8_t style = 0; // bit 0 bold, 1 italic, 2 underline, 3 strike-out
};

// A game clock drawn on a skin.
struct TClock {
    uint32_t id = 0;
    uint32_t skinId = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint8_t transparent = 0;
    uint8_t reserved = 0;
    int32_t backgroundColor = 0;
    TClockFont font;
    TBytes data; // stored, not used
};

// The edge codes of a picture's pieces: four edge bytes per piece as one word.
struct TPieceCodes {
    uint32_t pictureId = 0;
    std::vector<uint32_t> codes;
};

struct TSoundSlot {
    uint32_t index = 0;
    std::vector<uint32_t> soundIds;
    int32_t ext = 0;
};

// An entry of the old menu list, kept as read.
struct TMenuRec {
    std::string name;
    std::string text;
    uint8_t value = 0;
    int32_t ext = 0;
};

// The HTML page used to enter a high-score name.
struct TCustomHighscoreEntryDlg {
    uint8_t enabled = 0;
    uint8_t showListAfterEntry = 0;
    std::string pageFile;
    int32_t width = 0;
    int32_t height = 0;
};

struct TApplicationTitle {
    std::string text = "Vellacort Jigsaw";
    int32_t ext = 0;
};

} // namespace package
