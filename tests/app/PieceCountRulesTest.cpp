// The piece-count rules: difficulty classes, levels and the difficulty dialog's choices.
#include "app/PieceCountRules.h"

#include <gtest/gtest.h>

namespace {

using app::TPieceRange;

TEST(PieceCountRules, DifficultyClassesLevelsAndChoicesByRange)
{
    struct Case {
        TPieceRange range;
        int projectClass; // from the project-wide range
        int recordClass;  // from a picture's record
        int level;        // -1: none
        int choice;       // the dialog's item
    };
    const Case cases[] = {
        {{0, 24}, 0, 0, app::lvVeryEasy, 0},
        {{0, 20}, 0, 0, app::lvVeryEasy, 0},
        {{0, 25}, 5, 0, -1, 0},
        {{25, 50}, 1, 1, -1, 1}, // 50 is not below 50: no level
        {{25, 49}, 1, 0, app::lvEasy, 0},
        {{30, 40}, 1, 0, app::lvEasy, 0},
        {{50, 100}, 2, 0, app::lvNormal, 0},
        {{51, 100}, 2, 2, app::lvNormal, 2},
        {{101, 150}, 3, 3, app::lvHard, 3},
        {{100, 150}, 5, 0, -1, 0}, // above Normal, and Hard starts above 100
        {{151, 200}, 4, 4, app::lvHard, 4},
        {{201, 65535}, 5, 5, app::lvHard, 5},
        {{300, 10}, 0, 3, app::lvVeryEasy, 5}, // a reversed range falls to the first rule that fits
        {{-1, -1}, 5, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.range.min) + ".." + std::to_string(c.range.max));
        EXPECT_EQ(app::DifficultyClassOfProjectRange(c.range), c.projectClass);
        EXPECT_EQ(app::DifficultyClassOfRecord(&c.range), c.recordClass);
        const std::optional<uint8_t> level = app::LevelOfRange(c.range);
        EXPECT_EQ(level ? int(*level) : -1, c.level);
        EXPECT_EQ(app::DifficultyChoiceOf(c.range), c.choice);
    }
    EXPECT_EQ(app::DifficultyClassOfRecord(nullptr), 0);
}

TEST(PieceCountRules, EveryChoiceSetsARangeThatShowsAsItselfAndCutsInItsOwnClass)
{
    for (size_t item = 0; item < app::kDifficultyChoices.size(); ++item) {
        const TPieceRange range = app::kDifficultyChoices[item].range;
        EXPECT_EQ(app::DifficultyChoiceOf(range), int(item));
        EXPECT_EQ(app::DifficultyClassOfRecord(&range), int(item));
    }
    EXPECT_EQ(app::LevelText(app::lvVeryEasy), "Very Easy");
}

} // namespace
