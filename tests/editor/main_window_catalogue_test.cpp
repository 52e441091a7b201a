/*
 * Checks how the main window reads the item catalogue when it is created, and how it writes it
 * back. Each test builds a window with `create()` from the shared fixture after optionally
 * rewriting `tarvik.lst`. It then inspects the Add combo, the item list and the dialog requests
 * the fixture records. Faults in the catalogue (duplicates, oversized counts, unreadable bytes, a
 * missing file) must each produce the expected message while the window still opens.
 */
#include <string>
#include <vector>

#include <QComboBox>
#include <QFile>
#include <gtest/gtest.h>

#include "editor/main_window.h"
#include "editor/model/item.h"
#include "platform/actions.h"
#include "platform/dialogs.h"
#include "tests/editor/main_window_fixture.h"
#include "tools/strings_list.h"

// The item catalogue: read at creation into the Add combo and the item list,
// its faults reported, and written back by Create List.
namespace {

using namespace main_window_test;

using CatalogueTest = MainWindowTest;

TEST_F(CatalogueTest, CreationReadsTheCatalogueAndFillsTheItemList)
{
    auto w = create();
    EXPECT_EQ(w->windowTitle().toStdString(), caption());
    ASSERT_EQ(w->cmbItems->count(), 5);
    // The combo has five entries, and the first row's item selects entry 1, not 0.
    EXPECT_EQ(w->cmbItems->currentIndex(), 1);  // in step with the first row's type
    // Entry 0 carries no catalogue record, so only entries from 1 on map to items.
    EXPECT_EQ(w->CatalogueItem(0), nullptr);
    ASSERT_NE(w->CatalogueItem(1), nullptr);
    EXPECT_EQ(w->CatalogueItem(1)->Code, 12);
    ASSERT_EQ(w->ItemCount(), 3);
    EXPECT_EQ(w->chlMain->ItemText(0), "Pads");
    EXPECT_TRUE(w->ItemChecked(0));   // has a default rectangle
    EXPECT_FALSE(w->ItemChecked(1));  // Volume has none
    // Rows hold their own copies: the pointers differ while the values compare equal, so editing a
    // row cannot alter the catalogue.
    EXPECT_NE(w->Item(0), w->CatalogueItem(1));  // a copy, never the catalogue's record
    EXPECT_EQ(*w->Item(0), *w->CatalogueItem(1));
    EXPECT_EQ(w->chlMain->currentRow(), 0);
    EXPECT_FALSE(w->Modified);
    ASSERT_EQ(w->ProjectList.Count(), 1);
    EXPECT_EQ(w->ProjectList[0], "*.Skin");
    EXPECT_TRUE(dialogs.Requests.empty());
}

TEST_F(CatalogueTest, DuplicateCodesAreReportedOnePerEarlierEntry)
{
    writeFile(path("tarvik.lst"), "4: A\n4: B\n4: C\n");
    auto w = create();
    std::vector<std::string> warnings;
    for (const TDialogRequest &r : dialogs.Requests) {
        EXPECT_EQ(r.DlgType, mtWarning);
        EXPECT_EQ(r.Buttons, TMsgDlgButtons({mbOK}));
        warnings.push_back(r.Text);
    }
    // One warning per earlier entry with the same code. B repeats A once, and C repeats both A and
    // B, which gives three warnings for three lines.
    EXPECT_EQ(warnings, (std::vector<std::string>{"B is duplicated!", "C is duplicated!", "C is duplicated!"}));
    EXPECT_EQ(w->ItemCount(), 3);
}

// Catalogues that would have the editor allocate without bound, or show a
// box per duplicate pair, give one message each.
TEST_F(CatalogueTest, UntrustedCataloguesAreBoundedAndToldOnce)
{
    // The Max field is set to the largest 32-bit signed value, so a parser that trusted it would
    // size the sub-item combos by it.
    writeFile(path("tarvik.lst"), "; sizes\n12: Pads: 2147483647, 4, 4\n");
    auto w = create();
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].DlgType, mtWarning);
    EXPECT_EQ(dialogs.Requests[0].Text,
              "tarvik.lst, line 2: Pads has 2147483647 sub-items, more than the 4096 an item may have: 4096 are used.");
    // The item's Max and the count combo are both cut to kMaxSubItems, and the single warning
    // states that cap.
    EXPECT_EQ(w->Item(0)->Max, kMaxSubItems);
    EXPECT_EQ(w->cmbItemCount->count(), kMaxSubItems);
    EXPECT_EQ(w->cmbItemWidth->currentText().toStdString(), "4");
    w.reset();

    std::string random;
    uint32_t state = 99;
    // A fixed-seed linear congruential generator makes 4096 bytes that are the same on every run,
    // so the garbage catalogue is reproducible.
    for (int i = 0; i < 4096; ++i) {
        state = state * 1103515245u + 12345u;
        random += static_cast<char>(state >> 24);
    }
    writeFile(path("tarvik.lst"), random);
    dialogs.Requests.clear();
    w = create();
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    // Only the message prefix is checked, since the reason after it depends on where the bytes
    // first fail to parse.
    EXPECT_EQ(dialogs.Requests[0].Text.rfind("tarvik.lst is not an item catalogue: ", 0), 0u)
        << dialogs.Requests[0].Text;
}

TEST_F(CatalogueTest, MissingCatalogueIsReportedAndTheWindowStillOpens)
{
    // With no catalogue the window must still open, empty, with no current row. The failure goes
    // to the error report, not to a dialog.
    QFile::remove(QString::fromStdString(path("tarvik.lst")));
    auto w = create();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "Unable to open file \"" + path("tarvik.lst") + "\": No such file or directory.");
    EXPECT_EQ(w->ItemCount(), 0);
    EXPECT_EQ(w->cmbItems->count(), 0);
    EXPECT_EQ(w->chlMain->currentRow(), -1);
}

TEST_F(CatalogueTest, CreateListWritesTheCatalogueBesideTheProgram)
{
    auto w = create();
    w->Open(makeSkin("Panel.Skin", "; Pellix Skin file\n32 20 0 1 50 50 10 10 255 65280\n"
                                   "31 1 1 1 1 0 0 4 2 1\n"));
    EXPECT_TRUE(w->actCreateList->Execute());
    const std::string written = readFile(path("tarvik.lst2"));
    // Names are right-aligned so that each colon lands in the same column: 28 spaces plus "Pads"
    // (4), 26 plus "Volume" (6) and 23 plus "Skin Main" (9) each fill 32 characters. Codes are
    // padded to three digits and the values to two.
    const std::string expected = std::string("; ATTENTION: Don't change this file\n") + ";" + std::string(42, ' ') +
                                 "_______Default________\n" + ";Code Name" + std::string(28, ' ') +
                                 "Max  W   H   X1  Y1  X2  Y2\n" + "-\n" + " 012:" + std::string(28, ' ') +
                                 "Pads: 16, 04, 04, 00, 00, 00, 00\n" + " 031:" + std::string(26, ' ') +
                                 "Volume: 01, 01, 01, 00, 00, 04, 02\n" + "-\n" + " 001:" + std::string(23, ' ') +
                                 "Skin Main: 01, 01, 01, 00, 00, 00, 00\n";
    EXPECT_EQ(written, expected);
    // Writing the list leaves the catalogue entry inactive and the document unmodified.
    EXPECT_FALSE(w->CatalogueItem(1)->Active);
    EXPECT_FALSE(w->Modified);

    TStringList lines;
    lines.LoadFromFile(path("tarvik.lst2"));
    // Reading the written file back with ReadCatalogue proves the output parses. It must keep
    // Volume's X2 of 4, taken from the opened skin, and Pads' Max of 16.
    const TCatalogueRead back = ReadCatalogue(lines);
    ASSERT_NE(back.Catalogue.Find(31), nullptr);
    EXPECT_EQ(back.Catalogue.Find(31)->X2, 4);
    EXPECT_EQ(back.Catalogue.Find(12)->Max, 16);
}

} // namespace
