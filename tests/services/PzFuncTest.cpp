/*
 * Checks the standard helper functions: strict text-to-integer parsing, the divide-by-25 table,
 * small word, text and folder helpers, the shared replayable random source, and the clock text
 * format.
 */
#include "services/ClockText.h"
#include "services/PzFunc.h"

#include <gtest/gtest.h>

using namespace services;

TEST(PzFunc, TextToIntOrZero)
{
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {{"12", 12}, {"-5", -5}, {"+7", 7}, {"  3", 3}, {"12a", 0}, {"", 0}, {"a", 0},
                 {"3 ", 0},  {"2147483647", 2147483647}, {"2147483648", 0}, {"+-5", 0}};
    // Leading spaces and one sign are accepted; trailing characters, overflow past 2147483647 or
    // an empty text give 0.
    for (const auto& c : cases)
        EXPECT_EQ(TPzStandardFunc::TextToIntOrZero(c.text), c.value) << c.text;
}

TEST(PzFunc, DivBy25Table)
{
    TDivBy25Table table;
    DivBy25Table(table);
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[24], 0);
    EXPECT_EQ(table[25], 1);
    // Each entry is its index divided by 25, rounded down: 6399 / 25 is 255.96.
    EXPECT_EQ(table[6399], 255);
}

TEST(PzFunc, SmallHelpers)
{
    uint32_t words[6] = {1, 2, 3, 4, 5, 6};
    TPzStandardFunc::MoveLongs(words, words + 2, 4); // overlapping
    // Copying four words from the start to two words further on behaves like memmove, reading each
    // word before the overlap overwrites it.
    EXPECT_EQ(std::vector<uint32_t>(words, words + 6), (std::vector<uint32_t>{1, 2, 1, 2, 3, 4}));
    EXPECT_EQ(TPzStandardFunc::LowerText("AbC"), "abc");
    EXPECT_EQ(TPzStandardFunc::IntToText(-42), "-42");
    EXPECT_FALSE(TPzStandardFunc::DocumentsFolder().empty());
}

TEST(PzFunc, TheSharedRandomSourceReplaysFromItsSeed)
{
    TPzStandardFunc& f = StandardFunc();
    // StandardFunc returns the same object on every call.
    EXPECT_EQ(&f, &StandardFunc());
    f.RandomSource().SetSeed(2026);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(f.Random(1000));
    f.RandomSource().SetSeed(2026);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(f.Random(1000), first[static_cast<size_t>(i)]);
}

TEST(ClockText, HoursMinutesAndSecondsWithHoursGrowingPastTwoDigits)
{
    const std::pair<int64_t, const char*> cases[] = {
        {0, "00:00:00"}, {90, "00:01:30"}, {3725, "01:02:05"}, {360000, "100:00:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(services::ClockText(seconds), text) << seconds;
}
