/*
 * Checks CatalogueFileLines, which writes one line for each catalogue entry in order. An item's
 * numbers come from the first document item with the same code, or else from the catalogue item
 * with a zero rectangle. catalogueOf and placed build the inputs, and linesOf flattens the output
 * so whole files compare at once. One test reads the written lines back through ReadCatalogue.
 */
#include <gtest/gtest.h>

#include "editor/model/catalogue_writer.h"

namespace {

// Every written file starts with these three lines, even when there are no entries.
const std::vector<std::string> kHeader = {
    "; ATTENTION: Don't change this file",
    ";                                          _______Default________",
    ";Code Name                            Max  W   H   X1  Y1  X2  Y2",
};

// Warnings from reading the literal lines are dropped here.
TCatalogue catalogueOf(std::initializer_list<std::string> lines)
{
    TStringList l(lines);
    return ReadCatalogue(l).Catalogue;
}

std::vector<std::string> linesOf(const TStringList &l)
{
    std::vector<std::string> v;
    for (int i = 0; i < l.Count(); ++i)
        v.push_back(l[i]);
    return v;
}

// Fields not set here keep the TItem defaults.
TItem placed(int32_t code, const std::string &name, int32_t max, int32_t w, int32_t h, int32_t x1, int32_t y1,
             int32_t x2, int32_t y2)
{
    TItem i;
    i.Active = true; i.Code = code; i.Name = name; i.Max = max; i.W = w; i.H = h;
    i.X1 = x1; i.Y1 = y1; i.X2 = x2; i.Y2 = y2;
    return i;
}

} // namespace

TEST(CatalogueWriter, EmptyCatalogueGivesTheHeaderOnly)
{
    // The column ruler is 1 + 42 + 7 + 7 + 8 = 65 characters wide.
    EXPECT_EQ(kHeader[1].size(), 1u + 42 + 7 + 7 + 8);
    EXPECT_EQ(linesOf(CatalogueFileLines(TCatalogue{}, {})), kHeader);
}

TEST(CatalogueWriter, LinesComeFromTheFirstDocumentItemElseTheCatalogueWithoutRectangle)
{
    // Separator text, the eighth catalogue value and a catalogue item's own rectangle are never
    // written.
    const TCatalogue catalogue = catalogueOf({
        "12: Pads: 16, 4, 4, 2, 12, 10, 16, 16",
        "-: Group text is not written",
        "31: Volume: 1, 1, 1, 3, 3, 5, 5, 1",        // its default rectangle is not written
        "1000: A name longer than thirty-one bytes: 123, 7, 1",
        "40: Twice: 2",
        "41: Unplaced: 3",
        "12: Pads Again",
        "42: Wide: 1",
    });
    const TItem pads = placed(12, "Pads", 16, 4, 4, 2, 12, 10, 16);
    const TItem first = placed(40, "Twice", 2, 1, 2, 1, 2, 3, 4);
    const TItem second = placed(40, "Twice", 2, 9, 9, 9, 9, 19, 19);
    TItem unplaced = placed(41, "Unplaced", 3, 3, 1, 4, 4, 8, 8);
    unplaced.Active = false;
    // Code 999 is not in the catalogue, so this item gives no line, though it is passed first.
    TItem negative = placed(999, "Not in catalogue", 1, 1, 1, 0, 0, 1, 1);
    // Padding goes in front of the sign and never shortens a value.
    const TItem wide = placed(42, "Wide", 100, 12, 3, -3, -10, 120, 7);

    const auto lines = linesOf(CatalogueFileLines(catalogue, {&negative, &pads, &first, &second, &unplaced, &wide}));
    std::vector<std::string> expected = kHeader;
    // Code and name fill 38 characters before the values: 5 for " 012:", 28 blanks and 5 for
    // "Pads:".
    expected.push_back(" 012:" + std::string(28, ' ') + "Pads: 16, 04, 04, 02, 12, 10, 16");
    expected.push_back("-");
    // No document item has code 31, so the rectangle 3, 3, 5, 5 is written as zeros, and 1 becomes
    // 01.
    expected.push_back(" 031:" + std::string(26, ' ') + "Volume: 01, 01, 01, 00, 00, 00, 00");
    // A name too long for the column gets one blank and is not cut.
    expected.push_back(" 1000: A name longer than thirty-one bytes: 123, 07, 01, 00, 00, 00, 00");
    // Of the two items with code 40, only the first is used.
    expected.push_back(" 040:" + std::string(27, ' ') + "Twice: 02, 01, 02, 01, 02, 03, 04");
    // The inactive document item gives no rectangle, so zeros are written.
    expected.push_back(" 041:" + std::string(24, ' ') + "Unplaced: 03, 03, 01, 00, 00, 00, 00");
    // The repeated code 12 is written again from the same document item, under its name and not
    // "Pads Again".
    expected.push_back(" 012:" + std::string(28, ' ') + "Pads: 16, 04, 04, 02, 12, 10, 16");
    expected.push_back(" 042:" + std::string(28, ' ') + "Wide: 100, 12, 03, -3, -10, 120, 07");
    EXPECT_EQ(lines, expected);
}

TEST(CatalogueWriter, ReadsBackAsTheSameCatalogueWithoutLeds)
{
    const TCatalogue catalogue = catalogueOf({"-", "5: Buttons: 8, 4, 2, 0, 0, 0, 0, 8", "-: Two", "7: Knob: 1",
                                              "9: Slider: 1, 1, 1, 0, 0, 0, 0, 1"});
    const TItem buttons = placed(5, "Buttons", 8, 4, 2, 1, 2, 9, 4);
    const TItem slider = placed(9, "Slider", 1, 1, 1, 10, 0, 12, 8);
    // Writes the catalogue with two placed items, then reads the written lines back.
    const TCatalogueRead back = ReadCatalogue(CatalogueFileLines(catalogue, {&buttons, &slider}));
    EXPECT_TRUE(back.Warnings.empty());
    ASSERT_EQ(back.Catalogue.Entries.size(), catalogue.Entries.size());
    for (std::size_t i = 0; i < catalogue.Entries.size(); ++i) {
        const TCatalogueEntry &was = catalogue.Entries[i], &now = back.Catalogue.Entries[i];
        ASSERT_EQ(now.IsSeparator(), was.IsSeparator()) << i;
        if (was.IsSeparator()) {
            // Separator text such as "Two" is not written, so it reads back empty.
            EXPECT_EQ(now.Text, "");
            continue;
        }
        const TItem *source = was.Item->Code == 5 ? &buttons : was.Item->Code == 9 ? &slider : was.Item.get();
        const TItem &item = *now.Item;
        EXPECT_EQ(item.Code, source->Code);
        EXPECT_EQ(item.Name, source->Name);
        EXPECT_EQ(item.Max, source->Max);
        EXPECT_EQ(item.W, source->W);
        EXPECT_EQ(item.H, source->H);
        // Catalogue-only items were written with zero rectangles, so they read back as zeros and
        // inactive.
        const bool fromDocument = source != was.Item.get();
        EXPECT_EQ(item.X1, fromDocument ? source->X1 : 0);
        EXPECT_EQ(item.Y2, fromDocument ? source->Y2 : 0);
        EXPECT_EQ(item.Active, fromDocument);
        // LEDs are not written, so Buttons' 8 comes back as 0.
        EXPECT_EQ(item.LEDs, 0);
    }
}

TEST(CatalogueWriter, ClearingActiveTouchesEveryCatalogueItem)
{
    // ClearCatalogueActive must reach the active items on both sides of the separator.
    TCatalogue catalogue = catalogueOf({"1: A: 1, 1, 1, 0, 0, 2, 2", "-", "2: B: 1, 1, 1, 2, 2, 0, 0"});
    ClearCatalogueActive(catalogue);
    for (const TItem *item : catalogue.Items())
        EXPECT_FALSE(item->Active) << item->Name;
}
