/*
 * Maps piece-count ranges to the six difficulty choices and to level names, each function with its
 * own bounds: the project mapping takes any range inside a band and falls back to 5, while the
 * record mapping matches the first three bands exactly and falls back to 0.
 */
#include "app/PieceCountRules.h"

namespace app {

const std::array<TDifficultyChoice, 6> kDifficultyChoices{{
    {"< 25 pieces", {0, 24}},
    {"25 - 50 pieces", {25, 50}},
    {"50 -100 pieces", {51, 100}},
    {"100 - 150 pieces", {101, 150}},
    {"150 - 200 pieces", {151, 200}},
    {"> 200 pieces", {201, 65535}},
}};

std::string_view LevelText(uint8_t level)
{
    switch (level) {
    case lvEasy: return "Easy";
    case lvNormal: return "Normal";
    case lvHard: return "Hard";
    case lvVeryEasy: return "Very Easy";
    default: return {};
    }
}

uint8_t DifficultyClassOfProjectRange(TPieceRange range)
{
    const int m = range.min, M = range.max;
    if (m >= 0 && M < 25)
        return 0;
    if (m >= 25 && M <= 50)
        return 1;
    if (m >= 50 && M <= 100)
        return 2;
    if (m > 100 && M <= 150)
        return 3;
    if (m > 150 && M <= 200)
        return 4;
    return 5;
}

uint8_t DifficultyClassOfRecord(const TPieceRange* record)
{
    // A missing record gives class 0, and so does any range that matches no band, such as {10,
    // 30}.
    if (!record)
        return 0;
    const int m = record->min, M = record->max;
    if (m == 0 && M == 24)
        return 0;
    if (m == 25 && M == 50)
        return 1;
    if (m == 51 && M == 100)
        return 2;
    if (m > 100 && M <= 150)
        return 3;
    if (m > 150 && M <= 200)
        return 4;
    if (m > 200)
        return 5;
    return 0;
}

std::optional<uint8_t> LevelOfRange(TPieceRange range)
{
    const int lower = range.min, upper = range.max;
    // A range {0, 24} gives very easy and {51, 100} gives normal; any range with a minimum above
    // 100 is hard, whatever its maximum.
    if (lower >= 0 && upper < 25)
        return lvVeryEasy;
    if (lower >= 25 && upper < 50)
        return lvEasy;
    if (lower >= 50 && upper <= 100)
        return lvNormal;
    if (lower > 100)
        return lvHard;
    return std::nullopt;
}

int DifficultyChoiceOf(TPieceRange range)
{
    // Only the first three choices are matched exactly, so {25, 50} gives 1; {30, 40} passes none
    // of the thresholds below and gives 0.
    for (int item = 0; item < 3; ++item)
        if (range.min == kDifficultyChoices[size_t(item)].range.min && range.max == kDifficultyChoices[size_t(item)].range.max)
            return item;
    if (range.min > 200)
        return 5;
    if (range.min > 150)
        return 4;
    if (range.min > 100)
        return 3;
    return 0;
}

} // namespace app
