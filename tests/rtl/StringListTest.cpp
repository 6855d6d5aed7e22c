/*
 * Covers reading and writing comma text, case-insensitive name=value access and line-break
 * splitting of TStringList.
 */
#include "rtl/StringList.h"

#include <gtest/gtest.h>

using namespace rtl;

TEST(StringList, CommaTextReading)
{
    const struct {
        std::string text;
        std::vector<std::string> items;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a b  c", {"a", "b", "c"}},
        {"  a , b ", {"a", "b"}},
        {"\"x y\",z", {"x y", "z"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"a,", {"a", ""}},
        {"a,,b", {"a", "", "b"}},
        {"", {}},
        {"\"C:\\Temp Files\\0_1.wav\",/tmp/0_2.wav", {"C:\\Temp Files\\0_1.wav", "/tmp/0_2.wav"}},
    };
    // Outside quotes, spaces separate items like commas; a doubled quote inside quotes is one
    // quote; a trailing comma adds an empty item; empty text gives no items.
    for (const auto& c : cases) {
        TStringList list;
        list.SetCommaText(c.text);
        EXPECT_EQ(list.Items(), c.items) << c.text;
    }
}

TEST(StringList, CommaTextRoundTripQuotesWhatNeedsIt)
{
    TStringList list{"plain", "with space", "with,comma", "with\"quote", ""};
    EXPECT_EQ(list.CommaText(), "plain,\"with space\",\"with,comma\",\"with\"\"quote\",");
    TStringList back;
    back.SetCommaText(list.CommaText());
    EXPECT_EQ(back, list);

    TStringList single{""};
    // A lone empty item must be quoted, since empty text reads back as no items.
    EXPECT_EQ(single.CommaText(), "\"\"");
}

TEST(StringList, NameValueAccessIgnoresCase)
{
    TStringList list{"Title=My Game", "x", "count=3"};
    EXPECT_EQ(list.Value("title"), "My Game");
    EXPECT_EQ(list.Value("missing"), "");
    list.SetValue("COUNT", "4");
    // SetValue keeps the entry's position but writes the name in the case given.
    EXPECT_EQ(list[2], "COUNT=4");
    list.SetValue("new", "v");
    EXPECT_EQ(list.Value("NEW"), "v");
    list.SetValue("title", "");
    // Setting an empty value removes the entry.
    EXPECT_EQ(list.IndexOfName("title"), -1);
}

TEST(StringList, TextSplitsOnAnyLineBreak)
{
    TStringList list;
    list.SetText("a\r\nb\nc\rd");
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"a", "b", "c", "d"}));
    // Every line, the last included, ends in CRLF.
    EXPECT_EQ(list.Text(), "a\r\nb\r\nc\r\nd\r\n");
}
