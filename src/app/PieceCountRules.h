#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace app {

// A cut by piece count (a picture of the player's own): the counts offered, and the count a
// picture gets when none is asked for.
constexpr int kFewestPieces = 12;
constexpr int kMostPieces = 5000;
constexpr int kDefaultPieces = 100;

// The piece-count rules of a game, in one place: the difficulty classes the cutting uses, the
// level (high-score table) a finished game counts for, and the difficulty dialog's choices.

struct TPieceRange {
    int32_t min;
    int32_t max;
};

// Levels of a finished game, the high-score tables.
enum TLevel : uint8_t { lvEasy = 0, lvNormal = 1, lvHard = 2, lvVeryEasy = 3 };
constexpr int kLevelCount = 4;
std::string_view LevelText(uint8_t level);

// The difficulty class (0..5) from the project-wide range, when the project has no
// per-picture records.
uint8_t DifficultyClassOfProjectRange(TPieceRange range);
// The difficulty class from the current picture's record; 0 without one.
uint8_t DifficultyClassOfRecord(const TPieceRange* record);
// The level a finished game counts for, by the range of its cut; none when no level fits.
std::optional<uint8_t> LevelOfRange(TPieceRange range);

struct TDifficultyChoice {
    std::string_view text;
    TPieceRange range;
};
// The difficulty dialog's choices, in order.
extern const std::array<TDifficultyChoice, 6> kDifficultyChoices;
// The choice that shows a range.
int DifficultyChoiceOf(TPieceRange range);

} // namespace app
