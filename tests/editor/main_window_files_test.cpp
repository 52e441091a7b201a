#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QSpinBox>
#include <gtest/gtest.h>

#include "editor/main_window.h"
#include "editor/model/item.h"
#include "platform/actions.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "tests/common/test_support.h"
#include "tests/editor/main_window_fixture.h"
#include "tools/file_io.h"

// The document's file commands: Open, Save and Save As, New and Import.
namespace {

using namespace main_window_test;

using FilesTest = MainWindowTest;

// kPanelSkin with two lines of a code that the test catalogue lacks.
const char *const kSkinWithUnknownCode = "; Pellix Skin file\n"
                                         "32 20 2 2 50 50 10 10 255 65280\n"
                                         "12 16 4 4 16 2 12 10 16 1\n"
                                         "99 1 1 1 1 0 0 4 2 1\n"
                                         "\n"
                                         "99 1 1 1 1 0 0 4 2 1\n"
                                         "31 1 1 1 1 0 0 4 2 1 80 76 10 10\n";

TEST_F(FilesTest, OpenReadsTheSkinAndItsPicture)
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

TEST_F(FilesTest, OpenWithoutPictureKeepsTheShownOneAndAbsentFilesDoNothing)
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

TEST_F(FilesTest, FailedOpensReportTheErrorAndLeaveTheDocument)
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
TEST_F(FilesTest, AFailedOpenLeavesTheDocumentAsItWas)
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

TEST_F(FilesTest, SaveRoundTripsAndWritesThePictureOnce)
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

TEST_F(FilesTest, SaveOfAnUnnamedDocumentAsksForANameAndAFailedSaveKeepsItModified)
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

TEST_F(FilesTest, NewAndImport)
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

} // namespace
