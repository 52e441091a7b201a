/*
 * Checks the clipboard format. ClipboardText writes a fixed marker, a colon and a blank, then each
 * item as its name followed by 19 values in parentheses, with entries joined by " ,".
 * ReadClipboardText splits such text into TClipboardEntry name and value strings. ApplyTo writes
 * each readable value over its field in an existing TItem, and leaves the field alone when the
 * value is missing or malformed. ClipboardWarning names pasted entries whose Max was clamped.
 */
#include <gtest/gtest.h>

#include <limits>

#include "editor/model/clipboard.h"

namespace {

// Sets every field the clipboard text carries, so a round trip that drops one shows up.
TItem pads()
{
    TItem item;
    item.Active = true;
    item.Code = 5;
    item.Name = "Pads";
    item.Max = 16;
    item.W = 4;
    item.H = 4;
    item.Count = 16;
    item.DefW = 4;
    item.DefH = 4;
    item.X1 = 2;
    item.Y1 = 12;
    item.X2 = 10;
    item.Y2 = 16;
    item.Sub = 1;
    item.ItemLED = false;
    item.LedX = 50;
    item.LedY = -3;
    item.LedW = 10;
    item.LedH = 10;
    item.LEDs = 16;
    return item;
}

TItem volume()
{
    TItem item;
    item.Code = 7;
    item.Name = "Master Volume";
    item.Max = 1;
    item.W = item.H = item.Count = item.DefW = item.DefH = item.Sub = 1;
    item.ItemLED = true;
    // The int32 extremes check that the full range survives writing and reading.
    item.LedX = std::numeric_limits<int32_t>::min();
    item.LedY = std::numeric_limits<int32_t>::max();
    return item;
}

// The entries of TEXT, each applied to a fresh record.
std::vector<TItem> paste(const std::string &text)
{
    std::vector<TItem> items;
    const auto entries = ReadClipboardText(text);
    // Text without the marker gives no items.
    if (!entries)
        return items;
    for (const TClipboardEntry &entry : *entries) {
        items.emplace_back();
        entry.ApplyTo(items.back());
    }
    return items;
}

} // namespace

TEST(Clipboard, TextIsTheMarkerAndEntriesJoinedByBlankComma)
{
    const TItem a = pads(), b = volume();
    // True is written as -1 and false as 0; the values begin with Active, Code and Max.
    EXPECT_EQ(ClipboardText({&a, &b}),
              "Quandrel Tarvik: Pads (-1 5 16 4 4 16 4 4 2 12 10 16 1 0 50 -3 10 10 16) ,"
              "Master Volume (0 7 1 1 1 1 1 1 0 0 0 0 1 -1 -2147483648 2147483647 0 0 0)");
    // With no items, only the marker, colon and blank remain.
    EXPECT_EQ(ClipboardText({}), "Quandrel Tarvik: ");
}

TEST(Clipboard, RoundTripGivesEveryFieldBack)
{
    TItem unnamed = volume();
    unnamed.Name.clear();
    const TItem a = pads(), b = volume();
    // An empty name survives, and a repeated item is not merged.
    const auto items = paste(ClipboardText({&a, &b, &unnamed, &a}));
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0], a);
    EXPECT_EQ(items[1], b);
    EXPECT_EQ(items[2], unnamed);
    EXPECT_EQ(items[3], a);
}

TEST(Clipboard, TheMarkerMustMatchExactlyBeforeTheFirstColon)
{
    // The marker is compared exactly: case, inner blanks and a leading character all matter, and
    // text with no colon has no marker.
    EXPECT_FALSE(ReadClipboardText(""));
    EXPECT_FALSE(ReadClipboardText("quandrel tarvik: A (-1 5)"));
    EXPECT_FALSE(ReadClipboardText("Quandrel  Tarvik: A (-1 5)"));
    EXPECT_FALSE(ReadClipboardText("Pads (-1 5 16)"));
    EXPECT_FALSE(ReadClipboardText("XQuandrel Tarvik: A (-1 5)"));
    // Blanks around the marker are trimmed; the body may be empty or missing.
    for (const char *text : {"Quandrel Tarvik", "Quandrel Tarvik:", "  Quandrel Tarvik :  ", "Quandrel Tarvik::A (1 5)"}) {
        // In the last text the body ends at once at the second colon, so "A (1 5)" is not read.
        const auto entries = ReadClipboardText(text);
        ASSERT_TRUE(entries) << text;
        EXPECT_TRUE(entries->empty()) << text;
    }
}

TEST(Clipboard, EntriesAreTheCommaFieldsOfTheTextBetweenTheFirstTwoColons)
{
    // Entries are split at commas and trimmed. The text after the second colon is dropped, ",,"
    // gives an empty entry, and "B(0 7)" needs no blank before its parenthesis.
    const auto entries = ReadClipboardText("Quandrel Tarvik:  A (-1 5 9) , B(0 7)  ,, C : D (1 8)");
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 4u);
    EXPECT_EQ((*entries)[0].Name, "A");
    EXPECT_EQ((*entries)[0].Values, "-1 5 9");
    EXPECT_EQ((*entries)[1].Name, "B");
    EXPECT_EQ((*entries)[1].Values, "0 7");
    EXPECT_EQ((*entries)[2].Name, "");  // an empty entry: no code, skipped by paste
    EXPECT_EQ((*entries)[2].Code(), 0);
    EXPECT_EQ((*entries)[3].Name, "C");  // no parentheses: no values
    EXPECT_EQ((*entries)[3].Values, "");
}

TEST(Clipboard, ParenthesesInANameShiftTheValues)
{
    // The values are read between the first two parentheses, and what
    // follows the second one is ignored.
    const auto entries = ReadClipboardText("Quandrel Tarvik: Pad (big) (-1 5 16) tail");
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1u);
    // The name is the trimmed text before the first parenthesis.
    EXPECT_EQ((*entries)[0].Name, "Pad");
    EXPECT_EQ((*entries)[0].Values, "big");
    // "big" is the only value, so there is no value 2 for the code, and value 1 is no flag, which
    // leaves Mark at its default.
    EXPECT_EQ((*entries)[0].Code(), 0);
    EXPECT_TRUE((*entries)[0].Mark());

    const auto closed = ReadClipboardText("Quandrel Tarvik: Pad (-1 5 16) (0 9)");
    EXPECT_EQ((*closed)[0].Code(), 5);
}

TEST(Clipboard, MissingOrMalformedValuesKeepTheFieldAndDoubleBlanksShiftThem)
{
    // Values are split at single blanks and numbered from 1: 1 "x" Active, 2 "9" Code, 3 "" Max, 4
    // "6" W, 5 "-" H, 6 "7.5" Count, 7 "+3" DefW, 8 "1e2" DefH. Only 9, 6 and +3 are whole
    // numbers.
    TClipboardEntry entry{"Renamed", "x 9  6 - 7.5 +3 1e2"};
    TItem item = pads();
    entry.ApplyTo(item);
    TItem expected = pads();
    expected.Name = "Renamed";
    expected.Code = 9;          // value 2
    expected.W = 6;             // value 4 ("" is value 3, so Max stays)
    expected.DefW = 3;          // "+3"
    EXPECT_EQ(item, expected);
    EXPECT_TRUE(entry.Mark());  // "x" is no flag: the default holds
    EXPECT_EQ(entry.Value(3), "");
    // An index past the last value also reads as empty.
    EXPECT_EQ(entry.Value(99), "");
}

TEST(Clipboard, CodeAndMarkDefaults)
{
    struct Case { const char *values; bool mark; int32_t code; };
    // Mark is value 1 and defaults to true. Code is value 2 and falls back to 0 when missing or
    // not an int32, as with "3x" and 99999999999; a negative code is kept.
    const Case cases[] = {
        {"", true, 0},           {"0", false, 0},        {"-1 5", true, 5},  {"0 -5", false, -5},
        {"FALSE 12", false, 12}, {"true 3x", true, 0},   {"2.5 7", true, 7}, {"0.0 7", false, 7},
        {"yes 99999999999", true, 0},
    };
    for (const Case &c : cases) {
        const TClipboardEntry entry{"N", c.values};
        EXPECT_EQ(entry.Mark(), c.mark) << c.values;
        EXPECT_EQ(entry.Code(), c.code) << c.values;
    }
}

TEST(Clipboard, BooleansAreNumbersOrTheWordsTrueAndFalse)
{
    struct Case { const char *text; int expected; };  // -1: the default
    // Numbers may carry a sign, a fraction and an exponent, and they are true when not zero;
    // 1e-400 counts as true although a double would round it to zero. Anything else gives the
    // passed default, including a leading blank, hex, inf and nan.
    const Case cases[] = {
        {"-1", 1},   {"1", 1},     {"0", 0},    {"-0", 0},   {"+0", 0},    {"00", 0},    {"2", 1},
        {"0.5", 1},  {".5", 1},    {"5.", 1},   {"0.00", 0}, {"1e-400", 1}, {"0e5", 0},  {"1E+3", 1},
        {"true", 1}, {"TRUE", 1},  {"False", 0}, {"fAlSe", 0},
        {"", -1},    {"yes", -1},  {"1x", -1},  {".", -1},   {"-", -1},    {"1e", -1},   {"1.2.3", -1},
        {"inf", -1}, {"nan", -1},  {"0x1", -1}, {" 1", -1},  {"truee", -1}, {"e5", -1},
    };
    for (const Case &c : cases) {
        // Both defaults are tried, so a default cannot pass for a parsed value.
        if (c.expected < 0) {
            EXPECT_TRUE(ReadBoolean(c.text, true)) << c.text;
            EXPECT_FALSE(ReadBoolean(c.text, false)) << c.text;
        } else {
            EXPECT_EQ(ReadBoolean(c.text, false), c.expected == 1) << c.text;
            EXPECT_EQ(ReadBoolean(c.text, true), c.expected == 1) << c.text;
        }
    }
}

TEST(Clipboard, MaxAboveTheBoundIsClampedAndNamedInOneWarning)
{
    const auto entries =
        ReadClipboardText("Quandrel Tarvik: A (-1 5 2147483647 2 2) ,B (-1 6 16) ,C (-1 0 9999) ,D (0 7 4097)");
    ASSERT_TRUE(entries);
    std::vector<int32_t> max;
    for (const TClipboardEntry &entry : *entries) {
        TItem item = pads();
        entry.ApplyTo(item);
        max.push_back(item.Max);
    }
    // ApplyTo clamps all four, even C with code 0. The warning below numbers entries from 1 and
    // still names the inactive D.
    EXPECT_EQ(max, (std::vector<int32_t>{kMaxSubItems, 16, kMaxSubItems, kMaxSubItems}));
    // C has no code and is not pasted, so it is not named.
    EXPECT_EQ(ClipboardWarning(*entries),
              "The pasted text gives 2 items more than the 4096 sub-items an item may have; each gets 4096 "
              "sub-items:\nentry 1, A: 2147483647 sub-items\nentry 4, D: 4097 sub-items");
    // Exactly 4096 is within the bound and gives no warning.
    EXPECT_EQ(ClipboardWarning(*ReadClipboardText("Quandrel Tarvik: B (-1 6 4096)")), "");
}
