/*
 * Checks how the main window loads and saves its settings file. Each test writes ini text to
 * settings(), creates and shows a window, and checks the fields it filled. It then closes the
 * window and reads the file back with TIniFile. Keys and sections the window does not own survive
 * the rewrite, as do comments. Bad values fall back to defaults instead of failing. A last skin
 * that will not load, and a settings path that is a folder, are both reported through errors()
 * without stopping the show or the close.
 */
#include <string>
#include <vector>

#include <QComboBox>
#include <QDir>
#include <gtest/gtest.h>

#include "editor/main_window.h"
#include "platform/actions.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "tests/editor/main_window_fixture.h"
#include "tools/strings_list.h"

// The settings file: read when the window is shown, written when it is
// hidden.
namespace {

using namespace main_window_test;

TEST_F(MainWindowTest, SettingsAreReadAtShowAndWrittenAtHide)
{
    const std::string last = makeSkin("Last.Skin", kPanelSkin);
    // The comment line, the unknown Main key Other and the Zuzez section prove that writing merges
    // into the existing file. LEDIW=x tests a value that is not an integer.
    writeFile(settings(), "; kept comment\n"
                          "[Main]\nFileName=" + last + "\nDot=3\nPreviewText=0\nOther=kept\n"
                          "[Store]\nLEDGX=11\nLEDGY=12\nLEDGW=13\nLEDGH=14\nLEDIX=21\nLEDIY=22\nLEDIW=x\n"
                          "[Zuzez]\nCopyright=Us\n");
    auto w = create();
    w->show();
    EXPECT_EQ(w->FileName, last);
    EXPECT_EQ(w->cmbDot->currentIndex(), 3);
    EXPECT_FALSE(w->actPreviewText->Checked());
    EXPECT_EQ(w->StoredGlobalLed.X, 11);
    EXPECT_EQ(w->StoredGlobalLed.H, 14);
    EXPECT_EQ(w->StoredItemLed.Y, 22);
    EXPECT_EQ(w->StoredItemLed.W, 10);  // not an integer: the default
    EXPECT_EQ(w->StoredItemLed.H, 10);
    // No stored colours: those of the reopened skin.
    EXPECT_EQ(w->StoredColor1, 255);
    EXPECT_EQ(w->StoredColor2, 65280);

    // These are changed after showing, so the values written must come from the window's state at
    // close, not from the file read at show.
    w->cmbDot->setCurrentIndex(4);
    w->StoredColor1 = 0x123456;
    EXPECT_TRUE(w->close());
    TIniFile ini(settings());
    EXPECT_EQ(ini.ReadString("Main", "FileName", "?"), last);
    EXPECT_EQ(ini.ReadString("Main", "Dot", "?"), "4");
    EXPECT_EQ(ini.ReadString("Main", "PreviewText", "?"), "0");
    EXPECT_EQ(ini.ReadString("Store", "LEDGX", "?"), "11");
    // LEDIW was "x" when read; the default it fell back to is what gets written, so the next write
    // repairs a bad value.
    EXPECT_EQ(ini.ReadString("Store", "LEDIW", "?"), "10");
    // 0x123456 is 1193046, and LEDC1 is written as that decimal text.
    EXPECT_EQ(ini.ReadString("Store", "LEDC1", "?"), std::to_string(0x123456));
    EXPECT_EQ(ini.ReadString("Store", "LEDC2", "?"), "65280");
    EXPECT_EQ(ini.ReadString("Main", "Other", "?"), "kept");
    EXPECT_EQ(ini.ReadString("Zuzez", "Copyright", "?"), "Us");
    EXPECT_NE(readFile(settings()).find("; kept comment"), std::string::npos);
}

TEST_F(MainWindowTest, WithoutSettingsTheDefaultsHoldAndAllThirteenKeysAreWritten)
{
    // There is no file at settings() here, yet closing still writes every key.
    auto w = create();
    w->show();
    EXPECT_TRUE(w->FileName.empty());
    EXPECT_EQ(w->cmbDot->currentIndex(), 1);
    EXPECT_TRUE(w->actPreviewText->Checked());
    EXPECT_EQ(w->StoredGlobalLed.X, 50);
    EXPECT_EQ(w->StoredGlobalLed.W, 10);
    EXPECT_EQ(w->StoredItemLed.Y, 50);
    EXPECT_EQ(w->StoredColor1, clRed);
    EXPECT_EQ(w->StoredColor2, clLime);
    w->close();

    TIniFile ini(settings());
    TStringList main, store;
    ini.ReadSection("Main", main);
    ini.ReadSection("Store", store);
    // ReadSection lists keys in file order, so these lines check both which keys are written and
    // their order: three in Main and ten in Store.
    EXPECT_EQ(main.Text(), "FileName\nDot\nPreviewText\n");
    EXPECT_EQ(store.Text(), "LEDGX\nLEDGY\nLEDGW\nLEDGH\nLEDIX\nLEDIY\nLEDIW\nLEDIH\nLEDC1\nLEDC2\n");
    EXPECT_EQ(ini.ReadString("Main", "PreviewText", "?"), "1");
    EXPECT_EQ(ini.ReadString("Store", "LEDC2", "?"), std::to_string(clLime));
}

TEST_F(MainWindowTest, SettingsValuesFollowTheReadingRules)
{
    struct Case
    {
        const char *dot;
        const char *previewText;
        const char *ledc1;
        int wantDot;
        bool wantPreviewText;
        TColor wantColor1;
    };
    // A negative colour such as -1 is kept as it is. "$FF" reads as 255, so a $ hex prefix is
    // accepted. "10" counts as true because its first character is "1".
    const Case cases[] = {
        {"3", "1", "-1", 3, true, TColor(-1)},
        {"x", "10", "65535", 1, true, 65535},  // Dot not an integer: the combo's own index
        {"-1", "0", "", 1, false, clRed},      // outside the styles: unchanged; empty colour: the panel's
        {"5", "yes", "1.5", 1, false, clRed},  // a first character other than "1" is false
        {"0", "", "255", 0, true, 255},        // an empty Boolean takes the default
        {"4", "true", "$FF", 4, false, 255},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.dot) + " " + c.previewText + " " + c.ledc1);
        writeFile(settings(), std::string("[Main]\nDot=") + c.dot + "\nPreviewText=" + c.previewText +
                                  "\n[Store]\nLEDC1=" + c.ledc1 + "\n");
        auto w = create();
        w->show();
        EXPECT_EQ(w->cmbDot->currentIndex(), c.wantDot);
        EXPECT_EQ(w->actPreviewText->Checked(), c.wantPreviewText);
        EXPECT_EQ(w->StoredColor1, c.wantColor1);
        EXPECT_EQ(w->StoredColor2, clLime);
        w->close();
        TIniFile ini(settings());
        // The Boolean is written back as "1" or "0" whatever text was read; "yes", for example,
        // comes back as "0".
        EXPECT_EQ(ini.ReadString("Main", "PreviewText", "?"), c.wantPreviewText ? "1" : "0");
        EXPECT_EQ(ini.ReadString("Store", "LEDC1", "?"), std::to_string(c.wantColor1));
    }
}

TEST_F(MainWindowTest, AFailingLastSkinDoesNotStopTheShowing)
{
    // The same one-line file is both the stored FileName and a command-line argument, so loading
    // it fails twice.
    const std::string last = makeSkin("Broken.Skin", "only one line\n", false);
    writeFile(settings(), "[Main]\nFileName=" + last + "\nDot=9\nPreviewText=0\n[Store]\nLEDGX=7\n");
    auto w = create({path("Broken.Skin")});
    w->show();
    EXPECT_EQ(errors().size(), 2u);  // the last skin, then the same file from the command line
    EXPECT_EQ(w->cmbDot->currentIndex(), 1);  // 9 is no style
    EXPECT_FALSE(w->actPreviewText->Checked());
    // The Store values are still read after the skin fails, and the check at the end shows they
    // are written back at close.
    EXPECT_EQ(w->StoredGlobalLed.X, 7);
    EXPECT_TRUE(w->FileName.empty());
    w->close();
    EXPECT_EQ(TIniFile(settings()).ReadString("Store", "LEDGX", "?"), "7");
}

TEST_F(MainWindowTest, SettingsThatCannotBeWrittenAreReportedAndTheWindowCloses)
{
    // A folder with the settings file's name makes the write at close fail.
    QDir(QString::fromStdString(path(""))).mkdir(QStringLiteral("pellix-skin-editor.ini"));
    auto w = create();
    w->show();
    dialogs.Requests.clear();
    // The failed write is reported as an error but does not stop the window from closing.
    EXPECT_TRUE(w->close());
    EXPECT_EQ(errors(), std::vector<std::string>{"Unable to open file \"" + settings() + "\": it is a folder."});
}

} // namespace
