/*
 * Checks the catalogue reader, starting with ReadInt32 and DefaultCount as its building blocks.
 * ReadCatalogue turns file lines into separator and item entries with defaults, and counts
 * repeated codes, unreadable lines and an oversized Max as problems. CatalogueMessages turns a
 * read result into messages: one per kept warning, or, once the problems pass a small limit, a
 * single summary saying the file is not an item catalogue and listing its first problems. Find,
 * CopyCatalogueItems and reading real files are covered last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "editor/model/item.h"
#include "tests/common/test_support.h"
#include "tools/strings_list.h"

namespace {

// Returns the whole read result, warnings and problem counts included.
TCatalogueRead readLines(std::initializer_list<std::string> lines)
{
    TStringList l(lines);
    return ReadCatalogue(l);
}

} // namespace

TEST(ReadInt32, DecimalWithOptionalSignInRangeElseDefault)
{
    struct Case { const char *text; int32_t expected; };
    // Only decimal digits with one optional sign fit, leading zeros allowed. A value past the
    // int32 range, a blank, a fraction, an exponent or a prefix gives the default.
    const Case cases[] = {
        {"0", 0}, {"-0", 0}, {"+7", 7}, {"007", 7}, {"-12", -12},
        {"2147483647", std::numeric_limits<int32_t>::max()},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"2147483648", -99}, {"-2147483649", -99}, {"99999999999999999999", -99},
        {"", -99}, {"+", -99}, {"-", -99}, {"1e3", -99}, {"0x10", -99}, {"$10", -99},
        {"1.5", -99}, {" 5", -99}, {"5 ", -99}, {"--5", -99},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReadInt32(c.text, -99), c.expected) << '"' << c.text << '"';
}

TEST(DefaultCount, IsTheSmallerOfMaxAndCellsWithoutOverflow)
{
    // DefaultCount(max, w, h) is the smaller of max and w * h: 5 against 12 gives 5, and 20
    // against 12 gives 12.
    EXPECT_EQ(DefaultCount(5, 4, 3), 5);
    EXPECT_EQ(DefaultCount(20, 4, 3), 12);
    EXPECT_EQ(DefaultCount(20, 0, 3), 0);
    // 65536 * 65536 is 2^32, past int32, yet the result is max, so the product does not wrap.
    EXPECT_EQ(DefaultCount(2147483647, 65536, 65536), 2147483647);
    // A negative width is not rejected: -2 * 3 = -6 is below 7.
    EXPECT_EQ(DefaultCount(7, -2, 3), -6);
}

TEST(Catalogue, LinesGiveEntriesWithDefaults)
{
    // Item lines read code: name: Max, W, H, X1, Y1, X2, Y2, LEDs. Blank and comment lines give no
    // entry, a leading '-' makes a separator whose text follows the colon, and missing values take
    // defaults.
    const auto read = readLines({
        "; Buttons",                                   // comment
        "   ; indented comment",
        " \t ",                                        // blanks only
        "",
        "-",                                           // separator, empty text
        "12: Pads: 16, 4, 4, 2, 12, 10, 16, 16",
        "31: Volume",
        "-5: Test",                                    // separator, not a negative code
        "7",
        "1: Five: 5, 4, 3",
        "2: None: 20, 0",
        "3: Reversed: 1, 1, 1, 10, 5, 2, 1",
        "x: NoCode",
        "4: Tail: 1, 1, 1, 0, 0, 0, 0, 3, 99, 98",
        "5: Bad: x, , y, 1, 1, 1, z, 2",
        "\t 6 :\tSpaced Name\t: 2 ",
        "8: Flat: 1, 1, 1, 0, 3, 5, 3",                // only the left and right edges differ
        "9: Upward: 1, 1, 1, 0, 5, 4, 1",              // bottom above top
    });
    EXPECT_TRUE(read.Warnings.empty());
    const auto &e = read.Catalogue.Entries;
    // The four skipped lines give no entry; every other line gives one.
    ASSERT_EQ(e.size(), 14u);

    EXPECT_TRUE(e[0].IsSeparator());
    EXPECT_EQ(e[0].Text, "");
    EXPECT_TRUE(e[3].IsSeparator());
    EXPECT_EQ(e[3].Text, "Test");

    TItem pads;
    pads.Active = true; pads.Code = 12; pads.Name = "Pads"; pads.Max = 16; pads.W = 4; pads.H = 4;
    pads.Count = 16; pads.DefW = 4; pads.DefH = 4; pads.X1 = 2; pads.Y1 = 12; pads.X2 = 10; pads.Y2 = 16;
    // Count comes from DefaultCount, DefW and DefH copy W and H, Sub is 1, the LED size is 10 by
    // 10, and the eighth value gives LEDs.
    pads.Sub = 1; pads.LedW = 10; pads.LedH = 10; pads.LEDs = 16;
    EXPECT_EQ(e[1].Text, "Pads");
    EXPECT_EQ(*e[1].Item, pads);

    TItem volume;
    // With only a name, Max, W, H and Count are 1, the rectangle is zero and the item is inactive.
    volume.Code = 31; volume.Name = "Volume"; volume.Max = 1; volume.W = 1; volume.H = 1; volume.Count = 1;
    volume.DefW = 1; volume.DefH = 1; volume.Sub = 1; volume.LedW = 10; volume.LedH = 10;
    EXPECT_EQ(*e[2].Item, volume);

    const TItem &seven = *e[4].Item;
    EXPECT_EQ(e[4].Text, "");
    EXPECT_EQ(seven.Code, 7);
    EXPECT_EQ(seven.Name, "");
    EXPECT_EQ(seven.Max, 1);
    EXPECT_EQ(seven.W, 1);
    EXPECT_EQ(seven.H, 1);
    EXPECT_EQ(seven.Count, 1);
    EXPECT_EQ(seven.LEDs, 0);
    EXPECT_FALSE(seven.Active);

    EXPECT_EQ(e[5].Item->Count, 5);
    // A W of 0 makes both Count and DefW 0.
    EXPECT_EQ(e[6].Item->Count, 0);
    EXPECT_EQ(e[6].Item->DefW, 0);
    // X2 and Y2 below X1 and Y1 still make an active item.
    EXPECT_TRUE(e[7].Item->Active);
    // A code that is not a number is kept as code 0 and raises no warning.
    EXPECT_EQ(e[8].Item->Code, 0);
    EXPECT_EQ(e[8].Text, "NoCode");
    // Values after the eighth are ignored.
    EXPECT_EQ(e[9].Item->LEDs, 3);

    const TItem &bad = *e[10].Item;
    // Each unreadable or empty value falls back on its own: Max, W and H to 1 and Y2 to 0, while
    // X1, Y1, X2 and LEDs are still read.
    EXPECT_EQ(bad.Max, 1);
    EXPECT_EQ(bad.W, 1);
    EXPECT_EQ(bad.H, 1);
    EXPECT_EQ(bad.Y2, 0);
    EXPECT_EQ(bad.LEDs, 2);
    EXPECT_FALSE(bad.Active);

    // Blanks and tabs around the code, the name and the values are trimmed.
    EXPECT_EQ(e[11].Text, "Spaced Name");
    EXPECT_EQ(e[11].Item->Code, 6);
    EXPECT_EQ(e[11].Item->Max, 2);

    // Flat, with equal top and bottom, stays inactive; Upward, with its bottom above its top, is
    // active.
    EXPECT_FALSE(e[12].Item->Active);
    EXPECT_TRUE(e[13].Item->Active);
}

TEST(Catalogue, RepeatedCodesWarnOncePerEarlierEntryAndAreKept)
{
    const auto read = readLines({"4: First", "-", "4: Second", "5: Other", "4: Third"});
    const std::vector<std::string> expected = {"Second is duplicated!", "Third is duplicated!",
                                               "Third is duplicated!"};
    EXPECT_EQ(CatalogueMessages(read, "/p/tarvik.lst"), expected);
    EXPECT_EQ(read.Warnings[2].Line, 5);
    ASSERT_EQ(read.Catalogue.Entries.size(), 5u);
    // Find returns the first entry with the code, and nullptr when no entry has it.
    EXPECT_EQ(read.Catalogue.Find(4)->Name, "First");
    EXPECT_EQ(read.Catalogue.Find(5)->Name, "Other");
    EXPECT_EQ(read.Catalogue.Find(6), nullptr);

    // Only items are copied, in order, with repeats included.
    auto copies = CopyCatalogueItems(read.Catalogue);
    ASSERT_EQ(copies.size(), 4u);
    EXPECT_EQ(copies[0].Name, "First");
    EXPECT_EQ(copies[2].Name, "Other");
    EXPECT_EQ(copies[3].Name, "Third");
    // A copy is its own record.
    copies[0].Name = "Changed";
    copies[0].X2 = 9;
    EXPECT_EQ(read.Catalogue.Find(4)->Name, "First");
    EXPECT_EQ(read.Catalogue.Find(4)->X2, 0);
    EXPECT_NE(&copies[0], read.Catalogue.Find(4));
}

TEST(Catalogue, MaxAboveTheBoundIsClampedWithOneWarningNamingTheLine)
{
    // A Max above 4096 becomes kMaxSubItems; 4096 itself and a negative Max are kept.
    const auto read = readLines({"; sizes", "1: Fits: 4096, 64, 64", "2: Huge: 2147483647, 2, 2", "3: Less: -5",
                                 "4: Big: 5000000"});
    const auto &e = read.Catalogue.Entries;
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].Item->Max, 4096);
    EXPECT_EQ(e[0].Item->Count, 4096);
    EXPECT_EQ(e[1].Item->Max, kMaxSubItems);
    // Count is still the smaller of Max and W * H, here 2 * 2 = 4.
    EXPECT_EQ(e[1].Item->Count, 4);
    EXPECT_EQ(e[2].Item->Max, -5);
    EXPECT_EQ(e[3].Item->Max, kMaxSubItems);
    const std::vector<std::string> expected = {
        "tarvik.lst, line 3: Huge has 2147483647 sub-items, more than the 4096 an item may have: 4096 are used.",
        "tarvik.lst, line 5: Big has 5000000 sub-items, more than the 4096 an item may have: 4096 are used."};
    // Messages name the file without its directory and count lines from 1, the comment line
    // included.
    EXPECT_EQ(CatalogueMessages(read, "/opt/editor/tarvik.lst"), expected);
}

// A file that is not a catalogue gets one message listing its first
// problems, however many lines repeat a code.
TEST(Catalogue, AFileThatIsNoCatalogueGetsOneMessage)
{
    std::string random;
    // A fixed-seed generator keeps the garbage the same on every run, taking the top byte of each
    // step.
    uint32_t state = 12345;
    for (int i = 0; i < 4096; ++i) {
        state = state * 1103515245u + 12345u;
        random += static_cast<char>(state >> 24);
    }
    TStringList garbage;
    garbage.SetText(random);

    TStringList duplicates;
    for (int i = 0; i < 100000; ++i)
        duplicates.Add("4: Same");

    TStringList unreadable{"1: One", "Two", "Three: 3", "4: Four", "Five", "6: Six", "Seven", "Eight: 8"};

    // Each input must be judged not a catalogue and keep at most kKeptProblems warnings and
    // problems. It must count no more problem lines than item lines and give one message whose
    // header is followed by five problem lines.
    for (const TStringList *lines : {&garbage, &duplicates, &unreadable}) {
        const TCatalogueRead read = ReadCatalogue(*lines);
        EXPECT_TRUE(IsNotACatalogue(read));
        EXPECT_LE(read.Warnings.size(), TCatalogueRead::kKeptProblems);
        EXPECT_LE(read.Problems.size(), TCatalogueRead::kKeptProblems);
        EXPECT_LE(read.UnreadableLines + read.RepeatedLines + read.OversizedLines, read.ItemLines);
        EXPECT_EQ(read.Lines, lines->Count());
        const auto messages = CatalogueMessages(read, "/p/tarvik.lst");
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind("tarvik.lst is not an item catalogue: ", 0), 0u) << messages[0];
        EXPECT_EQ(std::count(messages[0].begin(), messages[0].end(), '\n'), 5) << messages[0];
    }
    // Each line counts once: 99,999 repeats, not a warning for every pair.
    EXPECT_EQ(ReadCatalogue(duplicates).RepeatedLines, 99999);
    // Every repeat is listed against the first line with code 4, not against the line before it.
    EXPECT_EQ(CatalogueMessages(ReadCatalogue(duplicates), "tarvik.lst")[0],
              "tarvik.lst is not an item catalogue: 99999 of its 100000 lines repeat the code of an earlier line. "
              "The first problems:\n"
              "line 2: the code 4 is already given on line 1\n"
              "line 3: the code 4 is already given on line 1\n"
              "line 4: the code 4 is already given on line 1\n"
              "line 5: the code 4 is already given on line 1\n"
              "line 6: the code 4 is already given on line 1");
    // "Three: 3" and "Eight: 8" have a colon but no numeric code, so they count as unreadable just
    // like the lines without a colon.
    EXPECT_EQ(CatalogueMessages(ReadCatalogue(unreadable), "tarvik.lst")[0],
              "tarvik.lst is not an item catalogue: 5 of its 8 lines are not items (they do not begin with an item "
              "code). The first problems:\n"
              "line 2: the line does not begin with an item code\n"
              "line 3: the line does not begin with an item code\n"
              "line 5: the line does not begin with an item code\n"
              "line 7: the line does not begin with an item code\n"
              "line 8: the line does not begin with an item code");
    // Every kind of problem, one of a kind in the singular; a line is
    // listed once, under its first problem.
    const auto mixed = readLines({"; list", "1: One", "1: Again", "Bad", "2: Big: 5000", "3: Three", "3: Three",
                                  "3: Big: 9000", "1: One"});
    // "3: Big: 9000" both repeats code 3 and is oversized, yet it is counted and listed only once,
    // as a repeat. The final "1: One" is the fourth repeat and falls beyond the five listed
    // problems.
    EXPECT_EQ(CatalogueMessages(mixed, "tarvik.lst")[0],
              "tarvik.lst is not an item catalogue: 1 of its 9 lines is not an item (it does not begin with an item "
              "code), 4 repeat the code of an earlier line and 1 has more than the 4096 sub-items an item may have. "
              "The first problems:\n"
              "line 3: the code 1 is already given on line 2\n"
              "line 4: the line does not begin with an item code\n"
              "line 5: Big has 5000 sub-items, more than the 4096 an item may have: 4096 are used\n"
              "line 7: the code 3 is already given on line 6\n"
              "line 8: the code 3 is already given on line 6");
}

// A catalogue with a few repeated codes keeps one warning for each; one
// line more with a problem, or a code repeated so often that its warnings
// fill more than a handful of boxes, makes it a file that is no catalogue.
TEST(Catalogue, AHandfulOfProblemLinesKeepsTheWarnings)
{
    std::initializer_list<std::string> five = {"1: A", "1: A2", "2: B", "2: B2", "3: C", "3: C2",
                                               "4: D", "4: D2", "5: E", "x: E2"};
    // Four repeated codes and the unreadable "x: E2" make five problem lines, which still allows
    // one warning per repeat.
    const auto read = readLines(five);
    EXPECT_FALSE(IsNotACatalogue(read));
    const std::vector<std::string> expected = {"A2 is duplicated!", "B2 is duplicated!", "C2 is duplicated!",
                                               "D2 is duplicated!"};
    EXPECT_EQ(CatalogueMessages(read, "tarvik.lst"), expected);

    TStringList six(five);
    six.Add("6: F");
    six.Add("6: F2");
    // One more repeated code makes six problem lines and a single summary.
    EXPECT_TRUE(IsNotACatalogue(ReadCatalogue(six)));
    EXPECT_EQ(CatalogueMessages(ReadCatalogue(six), "tarvik.lst").size(), 1u);

    // One code on three lines gives 1 + 2 = 3 warnings, which are kept. A fourth line adds 3 more,
    // 6 in all, and turns the file into a summary of its 3 repeat lines.
    EXPECT_EQ(CatalogueMessages(readLines({"4: A", "4: B", "4: C"}), "tarvik.lst").size(), 3u);
    EXPECT_EQ(CatalogueMessages(readLines({"4: A", "4: B", "4: C", "4: D"}), "tarvik.lst"),
              std::vector<std::string>{"tarvik.lst is not an item catalogue: 3 of its 4 lines repeat the code of an "
                                       "earlier line. The first problems:\n"
                                       "line 2: the code 4 is already given on line 1\n"
                                       "line 3: the code 4 is already given on line 1\n"
                                       "line 4: the code 4 is already given on line 1"});
}

TEST(Catalogue, EmptyOrCommentOnlyFileGivesNothing)
{
    // An empty list and a list of only comment and blank lines both give nothing.
    for (const auto &lines : {std::initializer_list<std::string>{}, {"; only", "  ;", ""}}) {
        const auto read = readLines(lines);
        EXPECT_TRUE(read.Catalogue.Entries.empty());
        EXPECT_TRUE(read.Warnings.empty());
        EXPECT_TRUE(CopyCatalogueItems(read.Catalogue).empty());
    }
}

TEST(Catalogue, FileWithEveryLineEndingReadsAsLines)
{
    TStringList lines;
    // The lines of this file end in different ways, and each ending must split off its own line.
    lines.LoadFromFile(testDataPath("catalogue_line_endings/tarvik.lst"));
    const auto read = ReadCatalogue(lines);
    ASSERT_EQ(read.Catalogue.Entries.size(), 3u);
    EXPECT_EQ(read.Catalogue.Entries[0].Text, "Group");
    EXPECT_EQ(read.Catalogue.Entries[1].Item->Y2, 16);
    EXPECT_EQ(read.Catalogue.Entries[2].Item->Name, "Volume");
}

TEST(Catalogue, ShippedSampleIsCleanAndCoversTheReservedItems)
{
    TStringList lines;
    // The shipped catalogue must read without warnings and have at least five separators. It needs
    // items named Skin Main and Skin Parts, one item with LEDs, only positive codes and a Count of
    // at least 1.
    lines.LoadFromFile(std::string(PELLIX_SOURCE_DIR) + "/resources/tarvik.lst");
    const auto read = ReadCatalogue(lines);
    EXPECT_TRUE(read.Warnings.empty());
    int separators = 0;
    bool main = false, parts = false, withLeds = false;
    for (const auto &e : read.Catalogue.Entries) {
        separators += e.IsSeparator();
        if (e.Item) {
            main |= e.Item->Name == "Skin Main";
            parts |= e.Item->Name == "Skin Parts";
            withLeds |= e.Item->LEDs > 0;
            EXPECT_GT(e.Item->Code, 0) << e.Text;
            EXPECT_GE(e.Item->Count, 1) << e.Text;
        }
    }
    EXPECT_GE(separators, 5);
    EXPECT_TRUE(main && parts && withLeds);
}
