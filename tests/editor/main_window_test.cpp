#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>
#include <gtest/gtest.h>

#include "editor/main_window.h"
#include "tests/about/url_recorder.h"
#include "tests/common/test_support.h"
#include "tests/editor/main_window_fixture.h"
#include "editor/model/item.h"
#include "platform/actions.h"
#include "platform/dialogs.h"
#include "platform/error_report.h"
#include "tools/file_io.h"
#include "tools/strings_list.h"

namespace {

using namespace main_window_test;

std::string caption(const std::string &name = {})
{
    std::string c = "Skin Editor v" PELLIX_VERSION " for Brevatone and Pellix - Quandrel\xC2\xAE";
    return name.empty() ? c : c + " [" + name + "]";
}

// kPanelSkin with two lines of a code that the test catalogue lacks.
const char *const kSkinWithUnknownCode = "; Pellix Skin file\n"
                                         "32 20 2 2 50 50 10 10 255 65280\n"
                                         "12 16 4 4 16 2 12 10 16 1\n"
                                         "99 1 1 1 1 0 0 4 2 1\n"
                                         "\n"
                                         "99 1 1 1 1 0 0 4 2 1\n"
                                         "31 1 1 1 1 0 0 4 2 1 80 76 10 10\n";

TEST_F(MainWindowTest, CreationBuildsTheMenusAndControls)
{
    auto w = create();
    auto names = [](QMenu *menu) {
        std::string s;
        for (QAction *a : menu->actions())
            s += (a->isSeparator() ? std::string("-") : a->objectName().toStdString()) + " ";
        return s;
    };
    EXPECT_EQ(names(w->ppuOpen), "actOpen actImport - actFileList ");
    EXPECT_EQ(names(w->ppuSave), "actSave actSaveAs ");
    EXPECT_EQ(names(w->ppuMove), "actMoveLeft actMoveRight actMoveUp actMoveDown - actResizeLeft actResizeRight "
                                 "actResizeUp actResizeDown ");
    EXPECT_EQ(names(w->ppuAdd), "actItemAdd actItemAddAll - actSelectAll - actItemCopy actItemPasteAdd "
                                "actItemPasteUpdate actItemCut actItemDelete - actItemCheck actItemUncheck - "
                                "actItemDuplicate actItemSort ");
    EXPECT_EQ(names(w->ppuHelp), "actHelp actAbout ");
    EXPECT_EQ(names(w->ppuLED), "actLEDStoreGlobal actLEDStoreItem actLEDStoreColor - actLEDRestoreGlobal "
                                "actLEDRestoreItem actLEDRestoreColor ");
    EXPECT_EQ(names(w->ppuList), "actSelectAll - actItemCopy actItemPasteAdd actItemPasteUpdate actItemCut "
                                 "actItemDelete - actItemCheck actItemUncheck - actItemDuplicate actItemSort ");
    EXPECT_EQ(names(w->ppuPreview), "actPreview actPreviewText ");

    for (const char *name : {"Panel1", "ToolBar1", "pnlList", "cmbItems", "ToolBar2", "chlMain", "ToolBar3",
                             "lsbProject", "splMain", "Panel3", "Panel4", "scbMain", "imgMain", "pnbMain",
                             "imgWarning", "pnlInfo", "cmbDot", "ToolBar4", "pnlBlock", "speWidth", "speHeight",
                             "chbTAB", "speTABHeight", "cmbTABCount", "cmbItemWidth", "cmbItemHeight",
                             "cmbItemIndex", "cmbItemCount", "rdbLED", "rdbItemLED", "speLEDX", "speItemLEDHeight",
                             "pnlLEDColor1", "pnlLEDColor2", "lblScreen", "shpScreen", "btnBlockOk", "tmrTimer"})
        EXPECT_NE(w->findChild<QObject *>(QString::fromUtf8(name)), nullptr) << name;
    EXPECT_FALSE(w->pnlBlock->isVisibleTo(w.get()));
    EXPECT_FALSE(w->imgWarning->isVisibleTo(w.get()));
    EXPECT_EQ(w->lsbProject->item(0)->text().toStdString(), "Add the Main Skin...");
    EXPECT_EQ(w->cmbDot->currentIndex(), 1);
    EXPECT_EQ(w->imgMain->Picture().size(), QSize(1500, 560));
    EXPECT_EQ(w->size(), QSize(1200, 600));
    EXPECT_EQ(w->minimumSize(), QSize(1100, 400));
    EXPECT_TRUE(w->acceptDrops());
}

TEST_F(MainWindowTest, CreationReadsTheCatalogueAndFillsTheItemList)
{
    auto w = create();
    EXPECT_EQ(w->windowTitle().toStdString(), caption());
    ASSERT_EQ(w->cmbItems->count(), 5);
    EXPECT_EQ(w->cmbItems->currentIndex(), 1);  // in step with the first row's type
    EXPECT_EQ(w->CatalogueItem(0), nullptr);
    ASSERT_NE(w->CatalogueItem(1), nullptr);
    EXPECT_EQ(w->CatalogueItem(1)->Code, 12);
    ASSERT_EQ(w->ItemCount(), 3);
    EXPECT_EQ(w->chlMain->ItemText(0), "Pads");
    EXPECT_TRUE(w->ItemChecked(0));   // has a default rectangle
    EXPECT_FALSE(w->ItemChecked(1));  // Volume has none
    EXPECT_NE(w->Item(0), w->CatalogueItem(1));  // a copy, never the catalogue's record
    EXPECT_EQ(*w->Item(0), *w->CatalogueItem(1));
    EXPECT_EQ(w->chlMain->currentRow(), 0);
    EXPECT_FALSE(w->Modified);
    ASSERT_EQ(w->ProjectList.Count(), 1);
    EXPECT_EQ(w->ProjectList[0], "*.Skin");
    EXPECT_TRUE(dialogs.Requests.empty());
}

TEST_F(MainWindowTest, DuplicateCodesAreReportedOnePerEarlierEntry)
{
    writeFile(path("tarvik.lst"), "4: A\n4: B\n4: C\n");
    auto w = create();
    std::vector<std::string> warnings;
    for (const TDialogRequest &r : dialogs.Requests) {
        EXPECT_EQ(r.DlgType, mtWarning);
        EXPECT_EQ(r.Buttons, TMsgDlgButtons({mbOK}));
        warnings.push_back(r.Text);
    }
    EXPECT_EQ(warnings, (std::vector<std::string>{"B is duplicated!", "C is duplicated!", "C is duplicated!"}));
    EXPECT_EQ(w->ItemCount(), 3);
}

// Catalogues that would have the editor allocate without bound, or show a
// box per duplicate pair, give one message each.
TEST_F(MainWindowTest, UntrustedCataloguesAreBoundedAndToldOnce)
{
    writeFile(path("tarvik.lst"), "; sizes\n12: Pads: 2147483647, 4, 4\n");
    auto w = create();
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].DlgType, mtWarning);
    EXPECT_EQ(dialogs.Requests[0].Text,
              "tarvik.lst, line 2: Pads has 2147483647 sub-items, more than the 4096 an item may have: 4096 are used.");
    EXPECT_EQ(w->Item(0)->Max, kMaxSubItems);
    EXPECT_EQ(w->cmbItemCount->count(), kMaxSubItems);
    EXPECT_EQ(w->cmbItemWidth->currentText().toStdString(), "4");
    w.reset();

    std::string random;
    uint32_t state = 99;
    for (int i = 0; i < 4096; ++i) {
        state = state * 1103515245u + 12345u;
        random += static_cast<char>(state >> 24);
    }
    writeFile(path("tarvik.lst"), random);
    dialogs.Requests.clear();
    w = create();
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].Text.rfind("tarvik.lst is not an item catalogue: ", 0), 0u)
        << dialogs.Requests[0].Text;
}

TEST_F(MainWindowTest, MissingCatalogueIsReportedAndTheWindowStillOpens)
{
    QFile::remove(QString::fromStdString(path("tarvik.lst")));
    auto w = create();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "Unable to open file \"" + path("tarvik.lst") + "\": No such file or directory.");
    EXPECT_EQ(w->ItemCount(), 0);
    EXPECT_EQ(w->cmbItems->count(), 0);
    EXPECT_EQ(w->chlMain->currentRow(), -1);
}

TEST_F(MainWindowTest, OpenReadsTheSkinAndItsPicture)
{
    auto w = create();
    const std::string skin = makeSkin("Panel.Skin", kSkinWithUnknownCode);
    dialogs.Choose(skin);
    w->actOpen->Execute();
    EXPECT_EQ(w->windowTitle().toStdString(), caption("Panel.Skin"));
    EXPECT_EQ(w->FileName, skin);
    EXPECT_EQ(w->dlgSave->FileName, skin);
    EXPECT_FALSE(w->Modified);
    EXPECT_TRUE(w->NeedRepaint);
    ASSERT_EQ(w->ItemCount(), 2);  // code 99 is not in the catalogue
    EXPECT_EQ(w->Item(0)->Code, 12);
    EXPECT_TRUE(w->ItemChecked(0));
    EXPECT_TRUE(w->Item(1)->ItemLED);
    EXPECT_EQ(w->chlMain->ItemText(1), "Volume");
    EXPECT_EQ(w->speWidth->value(), 32);
    EXPECT_EQ(w->speHeight->value(), 20);
    EXPECT_EQ(w->speTABHeight->value(), 2);
    EXPECT_TRUE(w->chbTAB->isChecked());
    EXPECT_EQ(w->cmbTABCount->currentText().toStdString(), "2");
    EXPECT_EQ(w->speLEDX->value(), 50);
    EXPECT_EQ(w->Grid, (TSkinGrid{32, 20, 2, 2, 50, 50, 10, 10}));
    EXPECT_EQ(ControlColor(w->pnlLEDColor1), 255);
    EXPECT_EQ(ControlColor(w->pnlLEDColor2), 65280);
    EXPECT_EQ(w->imgMain->Picture().size(), QSize(64, 32));
    EXPECT_EQ(w->chlMain->currentRow(), 0);
    ASSERT_EQ(dialogs.Requests.size(), 2u);
    EXPECT_EQ(dialogs.Requests[0].Kind, dkOpen);
    EXPECT_EQ(dialogs.Requests[0].Filter, "Skin and Part Files (*.Skin, *.Part)|*.Skin;*.Part|Skin Files "
                                          "(*.Skin)|*.Skin|Part Files (*.Part)|*.Part");
    EXPECT_FALSE(dialogs.Requests[0].Options.Contains(ofAllowMultiSelect));
    // One warning for the lines left out, the blank line not among them.
    EXPECT_EQ(dialogs.Requests[1].Kind, dkMessage);
    EXPECT_EQ(dialogs.Requests[1].DlgType, mtWarning);
    EXPECT_EQ(dialogs.Requests[1].Text, "2 item lines of Panel.Skin were left out: the item catalogue has no item of "
                                        "code 99.\nSaving Panel.Skin will remove them.");
}

TEST_F(MainWindowTest, OpenWithoutPictureKeepsTheShownOneAndAbsentFilesDoNothing)
{
    auto w = create();
    const QSize before = w->imgMain->Picture().size();
    w->Open(makeSkin("NoPicture.Part", kPanelSkin, false));
    EXPECT_EQ(w->imgMain->Picture().size(), before);
    EXPECT_EQ(w->ItemCount(), 2);
    const std::string name = w->FileName;
    w->Open(path("missing.Skin"));
    w->OpenImage(path("missing.jpg"));
    EXPECT_EQ(w->FileName, name);
    EXPECT_TRUE(dialogs.Requests.empty());
}

TEST_F(MainWindowTest, FailedOpensReportTheErrorAndLeaveTheDocument)
{
    auto w = create();
    const std::string good = makeSkin("Good.Skin", kPanelSkin);
    w->Open(good);
    w->Modified = true;
    const std::string shortFile = makeSkin("Short.Skin", "; Pellix Skin file\n", false);
    dialogs.Reply(mrNo).Choose(shortFile);
    w->actOpen->trigger();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0],
              "Short.Skin is not a skin file: it has fewer than two lines. (List index (1) out of bounds).");
    EXPECT_EQ(w->FileName, good);
    EXPECT_EQ(w->dlgSave->FileName, good);
    EXPECT_EQ(w->windowTitle().toStdString(), caption("Good.Skin"));
    EXPECT_TRUE(w->Modified);
    EXPECT_EQ(w->ItemCount(), 2);

    // A picture that is no JPEG is an error naming it.
    makeSkin("Bad.Skin", kPanelSkin, false);
    writeFile(path("Bad.jpg"), "not a picture");
    dialogs.Reply(mrNo).Choose(path("Bad.Skin"));
    w->actOpen->trigger();
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_NE(errors()[1].find(path("Bad.jpg")), std::string::npos) << errors()[1];
    EXPECT_EQ(w->imgMain->Picture().size(), QSize(64, 32));
}

// What the window shows of its document, to compare before and after a
// command that must leave it as it was.
struct TShownDocument
{
    std::string FileName, Preset;
    QString Caption;
    std::vector<TItem> Items;
    std::vector<bool> Checked;
    std::vector<int> Globals;  // the grid, tab and LED editors and the two colours
    QImage Picture;
    bool Modified = false;
    int Row = -1;

    bool operator==(const TShownDocument &) const = default;
};

TShownDocument shownDocument(const TfrmMain &w)
{
    TShownDocument d{w.FileName, w.dlgSave->FileName, w.windowTitle()};
    for (int row = 0; row < w.ItemCount(); ++row) {
        d.Items.push_back(*w.Item(row));
        d.Checked.push_back(w.ItemChecked(row));
    }
    d.Globals = {w.speWidth->value(),        w.speHeight->value(), w.speTABHeight->value(),
                 w.chbTAB->isChecked(),      w.cmbTABCount->currentIndex(), w.speLEDX->value(),
                 w.speLEDY->value(),         w.speLEDWidth->value(), w.speLEDHeight->value(),
                 ControlColor(w.pnlLEDColor1), ControlColor(w.pnlLEDColor2)};
    d.Picture = w.imgMain->Picture();
    d.Modified = w.Modified;
    d.Row = w.chlMain->currentRow();
    return d;
}

// An open is whole or nothing: a skin that cannot be read, or a picture
// beside it that is refused or cannot be decoded, leaves the open document
// exactly as it was, and the one message names the file and why. The
// warning about left-out lines belongs to an open that goes ahead, so it is
// not shown.
TEST_F(MainWindowTest, AFailedOpenLeavesTheDocumentAsItWas)
{
    const std::string good = makeSkin("Good.Skin", kPanelSkin);
    const std::string unknownCode = std::string(kPanelSkin) + "99 1 1 1 1 0 0 2 2 1\n";
    const struct
    {
        const char *skin;
        std::string body;
        std::string picture;  // the bytes of the picture beside it; empty: none
        std::string error;    // a part of the message
    } cases[] = {
        {"Huge.Skin", unknownCode, FReadAll(testDataPath("picture_limit/tall.jpg")),
         "Unable to load picture \"" + path("Huge.jpg") + "\": it is 4112 x 64271 pixels"},
        {"Garbage.Skin", unknownCode, "no picture", "Unable to load picture \"" + path("Garbage.jpg") + "\": "},
        {"Short.Skin", "; Pellix Skin file\n", "",
         "Short.Skin is not a skin file: it has fewer than two lines."},
        {"ShortWithBadPicture.Skin", "; Pellix Skin file\n", "no picture",
         "ShortWithBadPicture.Skin is not a skin file: it has fewer than two lines."},
    };
    auto w = create();
    w->Open(good);
    w->chlMain->setCurrentRow(1);
    w->speLEDX->setValue(7);
    w->Modified = true;
    const TShownDocument before = shownDocument(*w);
    ASSERT_EQ(before.Items.size(), 2u);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.skin);
        writeFile(path(c.skin), c.body);
        const std::string picture = path(QFileInfo(QString::fromUtf8(c.skin)).completeBaseName().toStdString() + ".jpg");
        if (!c.picture.empty())
            writeFile(picture, c.picture);
        dialogs.Requests.clear();
        dialogs.Reply(mrNo).Choose(path(c.skin));  // the save question, then the file
        w->actOpen->trigger();
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_NE(errors()[0].find(c.error), std::string::npos) << errors()[0];
        EXPECT_EQ(dialogs.Requests.size(), 3u);  // no warning about left-out lines
        EXPECT_EQ(w->FileName, good);
        EXPECT_TRUE(shownDocument(*w) == before);
    }

    // The same at start-up, when the remembered skin's picture is refused:
    // the window keeps the document it starts with.
    const TShownDocument fresh = shownDocument(*create());
    writeFile(settings(), "[Main]\nFileName=" + path("Huge.Skin") + "\n");
    dialogs.Requests.clear();
    auto started = create();
    started->show();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find(path("Huge.jpg")), std::string::npos) << errors()[0];
    EXPECT_TRUE(shownDocument(*started) == fresh);
}

TEST_F(MainWindowTest, SaveRoundTripsAndWritesThePictureOnce)
{
    auto w = create();
    w->Open(makeSkin("Panel.Skin", kPanelSkin));
    w->SetItemChecked(1, false);
    w->speWidth->setValue(40);  // no paint has copied it yet
    const std::string target = path("Copy.Part");
    dialogs.Choose(target);
    w->actSaveAs->Execute();
    EXPECT_EQ(readFile(target), "; Pellix Skin file\n"
                                "40 20 2 2 50 50 10 10 255 65280\n"
                                "12 16 4 4 16 2 12 10 16 1\n");
    EXPECT_EQ(w->FileName, target);
    EXPECT_EQ(w->windowTitle().toStdString(), caption("Copy.Part"));
    EXPECT_FALSE(w->Modified);
    ASSERT_TRUE(exists(path("Copy.jpg")));
    EXPECT_EQ(QImage(QString::fromStdString(path("Copy.jpg"))).size(), QSize(64, 32));

    // An existing picture is never overwritten; Save goes to FileName
    // without a dialog.
    writePicture(path("Copy.jpg"), 10, 10);
    w->Modified = true;
    w->actSave->Execute();
    EXPECT_EQ(QImage(QString::fromStdString(path("Copy.jpg"))).size(), QSize(10, 10));
    EXPECT_EQ(dialogs.Requests.size(), 1u);

    auto again = create();
    again->Open(target);
    ASSERT_EQ(again->ItemCount(), 1);
    EXPECT_EQ(*again->Item(0), *w->Item(0));

    // With the tab rows off the file gets no tab height, and the window's
    // fields say so too.
    w->chbTAB->setChecked(false);
    w->actSave->Execute();
    EXPECT_EQ(readFile(target), "; Pellix Skin file\n"
                                "40 20 0 2 50 50 10 10 255 65280\n"
                                "12 16 4 4 16 2 12 10 16 1\n");
    EXPECT_EQ(w->TabH, 0);
}

TEST_F(MainWindowTest, SaveOfAnUnnamedDocumentAsksForANameAndAFailedSaveKeepsItModified)
{
    auto w = create();
    w->Modified = true;
    dialogs.Cancel();
    w->actSave->Execute();
    EXPECT_TRUE(w->Modified);
    EXPECT_TRUE(w->FileName.empty());
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].Kind, dkSave);
    EXPECT_EQ(dialogs.Requests[0].Filter, "Skin Files (*.Skin)|*.Skin|Part Files (*.Part)|*.Part");
    EXPECT_TRUE(dialogs.Requests[0].Options.Contains(ofOverwritePrompt));

    // The initial picture becomes the skin's picture.
    dialogs.Choose(path("First.Skin"));
    w->actSave->Execute();
    EXPECT_FALSE(w->Modified);
    EXPECT_EQ(QImage(QString::fromStdString(path("First.jpg"))).size(), QSize(1500, 560));

    w->Modified = true;
    const std::string blocked = path("no-such-folder/Other.Skin");
    dialogs.Choose(blocked);
    w->actSaveAs->trigger();  // as the user runs it: errors reach the report
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "Unable to create file \"" + blocked + "\": No such file or directory.");
    EXPECT_TRUE(w->Modified);
    EXPECT_EQ(w->windowTitle().toStdString(), caption("First.Skin"));
}

TEST_F(MainWindowTest, NewAndImport)
{
    auto w = create();
    w->Open(makeSkin("Panel.Skin", kPanelSkin));
    const std::string picture = path("Photo.jpg");
    writePicture(picture, 80, 40);

    // Import keeps the items and leaves the document unnamed.
    dialogs.Choose(picture);
    w->actImport->Execute();
    EXPECT_EQ(dialogs.Requests.back().Caption, "Import a Picture");
    EXPECT_EQ(dialogs.Requests.back().Filter, "Jpeg Files (*.jpg)|*.jpg");
    EXPECT_EQ(w->imgMain->Picture().size(), QSize(80, 40));
    EXPECT_EQ(w->ItemCount(), 2);
    EXPECT_TRUE(w->FileName.empty());
    EXPECT_EQ(w->dlgSave->FileName, path("Photo.Skin"));
    EXPECT_EQ(w->dlgOpen->FileName, path("Photo.Skin"));
    EXPECT_EQ(w->windowTitle().toStdString(), caption());

    // New: one unchecked row per catalogue code, not modified.
    w->Modified = true;
    dialogs.Reply(mrCancel);
    w->actNew->Execute();
    EXPECT_EQ(w->ItemCount(), 2);
    dialogs.Reply(mrNo).Cancel();
    w->actNew->Execute();
    EXPECT_EQ(w->ItemCount(), 2);
    EXPECT_TRUE(w->Modified);
    dialogs.Reply(mrNo).Choose(picture);
    w->actNew->Execute();
    ASSERT_EQ(w->ItemCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(w->ItemChecked(row));
    EXPECT_EQ(w->chlMain->currentRow(), 0);
    EXPECT_FALSE(w->Modified);
    EXPECT_TRUE(w->FileName.empty());
    EXPECT_EQ(dialogs.Unanswered, 0);
}

TEST_F(MainWindowTest, CreateListWritesTheCatalogueBesideTheProgram)
{
    auto w = create();
    w->Open(makeSkin("Panel.Skin", "; Pellix Skin file\n32 20 0 1 50 50 10 10 255 65280\n"
                                   "31 1 1 1 1 0 0 4 2 1\n"));
    EXPECT_TRUE(w->actCreateList->Execute());
    const std::string written = readFile(path("tarvik.lst2"));
    const std::string expected = std::string("; ATTENTION: Don't change this file\n") + ";" + std::string(42, ' ') +
                                 "_______Default________\n" + ";Code Name" + std::string(28, ' ') +
                                 "Max  W   H   X1  Y1  X2  Y2\n" + "-\n" + " 012:" + std::string(28, ' ') +
                                 "Pads: 16, 04, 04, 00, 00, 00, 00\n" + " 031:" + std::string(26, ' ') +
                                 "Volume: 01, 01, 01, 00, 00, 04, 02\n" + "-\n" + " 001:" + std::string(23, ' ') +
                                 "Skin Main: 01, 01, 01, 00, 00, 00, 00\n";
    EXPECT_EQ(written, expected);
    EXPECT_FALSE(w->CatalogueItem(1)->Active);
    EXPECT_FALSE(w->Modified);

    TStringList lines;
    lines.LoadFromFile(path("tarvik.lst2"));
    const TCatalogueRead back = ReadCatalogue(lines);
    ASSERT_NE(back.Catalogue.Find(31), nullptr);
    EXPECT_EQ(back.Catalogue.Find(31)->X2, 4);
    EXPECT_EQ(back.Catalogue.Find(12)->Max, 16);
}

TEST_F(MainWindowTest, TheTimerEnablesTheProjectCommands)
{
    auto w = create();
    w->tmrTimerTimer();
    for (TAction *a : {w->actProjectSave, w->actProjectRemove, w->actProjectClear, w->actProjectUp,
                       w->actProjectDown, w->actProjectZuzez, w->actProjectEdit})
        EXPECT_FALSE(a->Enabled()) << a->objectName().toStdString();
    w->lsbProject->setCurrentRow(0);
    w->tmrTimerTimer();
    EXPECT_FALSE(w->actProjectRemove->Enabled());

    w->ProjectAddFile(makeSkin("Panel.Skin", kPanelSkin));
    w->ProjectAddFile(path("Panel#1.Part"));
    w->ProjectAddFile(path("Panel#2.Part"));
    w->lsbProject->setCurrentRow(0);
    w->tmrTimerTimer();
    EXPECT_TRUE(w->actProjectSave->Enabled());
    EXPECT_TRUE(w->actProjectRemove->Enabled());
    EXPECT_TRUE(w->actProjectEdit->Enabled());
    EXPECT_TRUE(w->actProjectZuzez->Enabled());
    EXPECT_FALSE(w->actProjectUp->Enabled());
    EXPECT_FALSE(w->actProjectDown->Enabled());
    w->lsbProject->setCurrentRow(1);
    w->tmrTimerTimer();
    EXPECT_FALSE(w->actProjectUp->Enabled());
    EXPECT_TRUE(w->actProjectDown->Enabled());
    w->lsbProject->setCurrentRow(2);
    w->tmrTimerTimer();
    EXPECT_TRUE(w->actProjectUp->Enabled());
    EXPECT_FALSE(w->actProjectDown->Enabled());
    EXPECT_TRUE(w->actProjectOpen->Enabled());
    EXPECT_TRUE(w->actProjectAdd->Enabled());
}

TEST_F(MainWindowTest, TheTimerEnablesClearForPartsWithoutAMainSkin)
{
    auto w = create();
    w->ProjectAddFile(path("Panel#1.Part"));
    w->lsbProject->setCurrentRow(0);
    w->tmrTimerTimer();
    EXPECT_FALSE(w->actProjectSave->Enabled());
    EXPECT_FALSE(w->actProjectRemove->Enabled());
    EXPECT_FALSE(w->actProjectEdit->Enabled());
    EXPECT_FALSE(w->actProjectZuzez->Enabled());
    EXPECT_TRUE(w->actProjectClear->Enabled());
    w->lsbProject->setCurrentRow(1);
    w->tmrTimerTimer();
    EXPECT_TRUE(w->actProjectRemove->Enabled());
    EXPECT_TRUE(w->actProjectEdit->Enabled());
    EXPECT_FALSE(w->actProjectUp->Enabled());
    EXPECT_FALSE(w->actProjectDown->Enabled());
}

TEST_F(MainWindowTest, TheTimerRepaintsOncePerTickAndKeepsTheCanvasOverThePicture)
{
    auto w = create();
    w->show();
    QCoreApplication::processEvents();  // the window is exposed
    w->actZoom300->Execute();
    w->NeedRepaint = true;
    w->tmrTimerTimer();
    EXPECT_FALSE(w->NeedRepaint);
    EXPECT_GT(w->ScaleX, 0.0);
    w->pnbMain->setGeometry(0, 0, 5, 5);
    w->scbMain->horizontalScrollBar()->setValue(w->scbMain->horizontalScrollBar()->value() + 10);
    w->tmrTimerTimer();
    EXPECT_EQ(w->pnbMain->geometry(), w->imgMain->geometry());
}

// Counts the paint events that reach the watched widgets.
class PaintCounter : public QObject
{
public:
    std::map<QObject *, int> paints;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        return false;
    }
};

TEST_F(MainWindowTest, ATickPaintsThePictureAndTheCanvasOnce)
{
    auto w = create();
    w->show();
    QCoreApplication::processEvents();  // the window is exposed
    w->tmrTimerTimer();
    QCoreApplication::processEvents();
    PaintCounter counter;
    w->imgMain->installEventFilter(&counter);
    w->pnbMain->installEventFilter(&counter);
    w->NeedRepaint = true;
    w->tmrTimerTimer();
    EXPECT_EQ(counter.paints[w->imgMain], 1);
    EXPECT_EQ(counter.paints[w->pnbMain], 1);
    // Nothing to repaint, nothing painted.
    w->tmrTimerTimer();
    EXPECT_EQ(counter.paints[w->imgMain], 1);
    EXPECT_EQ(counter.paints[w->pnbMain], 1);
}

class UrlCatcher : public QObject
{
    Q_OBJECT
public slots:
    void open(const QUrl &url) { urls.push_back(url); }

public:
    std::vector<QUrl> urls;
};

TEST_F(MainWindowTest, HelpOpensOurHelpPage)
{
    auto w = create();
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    w->actHelp->Execute();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(catcher.urls.size(), 1u);
    EXPECT_EQ(catcher.urls[0].toString().toStdString(), TfrmMain::kHelpPage);
    EXPECT_TRUE(dialogs.Requests.empty());
}

TEST_F(MainWindowTest, HelpThatCannotBeOpenedShowsItsAddress)
{
    auto w = create();
    UrlRecorder noBrowser(false);
    w->actHelp->Execute();
    EXPECT_EQ(noBrowser.urls, std::vector<std::string>{TfrmMain::kHelpPage});
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].DlgType, mtWarning);
    EXPECT_NE(dialogs.Requests[0].Text.find(TfrmMain::kHelpPage), std::string::npos);
}

} // namespace

#include "main_window_test.moc"
