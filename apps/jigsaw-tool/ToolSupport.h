#pragma once

// What several jigsaw-tool commands share: option values, pictures in and out, and the cut
// and pieces of a game.

#include "engine/PzJigsawCreator.h"
#include "engine/PzJigsawTypes.h"
#include "graphics/Bitmap32.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The value that follows the option at args[i]; i moves onto it. Raises UsageError when the
// option is the last argument.
const std::string& OptionValue(const std::vector<std::string>& args, size_t& i);
// The whole number in text, within lo..hi; raises UsageError naming the option otherwise.
long ParseNumber(const std::string& text, const std::string& option, long lo, long hi);
// A seed for the random source: 0 .. 4294967295.
uint32_t ParseSeed(const std::string& text, const std::string& option);
// "WIDTHxHEIGHT", each side within lo..hi.
std::pair<int, int> ParseSize(const std::string& text, const std::string& option, int lo, int hi);

// all.pzkt beside the tool, where the build puts it.
std::string DefaultTemplatesPath();

// The bytes of a regular file of bounded size; anything else raises an error naming it.
std::vector<uint8_t> ReadFileBytes(const std::string& path);
// Runs read, which reads the named file; whatever it raises comes back as an rtl::Exception
// whose message names the file and says what is wrong (the cause behind a saved game's
// "Error", "not enough memory" for a failed allocation).
void ReportingFile(const std::string& path, const std::function<void()>& read);
// A JPEG, PNG, BMP or GIF (first frame) picture through the game's own decoders, with their
// size limits; other formats through Qt.
graphics::TBitmap32 DecodePicture(const std::vector<uint8_t>& bytes);
graphics::TBitmap32 ReadPicture(const std::string& path);
// Written beside the target, then renamed over it.
void WritePNG(const graphics::TBitmap32& bitmap, const std::string& path);

// A picture cut and made into pieces exactly as a game does it.
struct TGameCut {
    engine::TPzJigsawPieceCollection collection;
    engine::TPieces pieces;
};

struct TGameCutOptions {
    std::string picture;
    std::string templates;
    int band = 1;
    // The random source is seeded with it when given, so a cut can be made again.
    std::optional<uint32_t> seed;
    int areaWidth = 1024;
    int areaHeight = 768;
    bool rotation = false;
    // About this many pieces instead of the band, scattered over a table with room for them
    // (0: the band decides).
    int pieces = 0;
};

std::unique_ptr<TGameCut> CutAsGame(const TGameCutOptions& options);
