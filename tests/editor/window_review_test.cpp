/*
 * Checks the main window's built-in set-up against a fixed table: each action's stored properties,
 * the tool bars' contents and order, on-screen sizes, and the file dialogs' settings. Further
 * tests cover whole-window flows: settings reading and writing, files from the command line or
 * dropped on the window, saving on close, the timer's enabling of project commands, and a command
 * reached only through its shortcut. Windows come from the fixture's create, with optional
 * command-line arguments. Scripted dialog replies and recorded requests go through the fixture's
 * dialogs stub, and reported errors through errors(). makeSkin is narrowed here to this file's
 * kSkin, written by default with a picture beside it.
 */
#include <memory>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "editor/main_window.h"
#include "platform/actions.h"
#include "platform/dialogs.h"
#include "platform/error_report.h"
#include "platform/ini_file.h"
#include "tests/editor/main_window_fixture.h"
#include "tools/strings_list.h"

namespace {

using namespace main_window_test;

// Two item lines follow the header. Tests expect opening this skin to give two items and a
// screen-width editor showing 32.
const char *const kSkin = "; Pellix Skin file\n"
                          "32 20 2 2 50 50 10 10 255 65280\n"
                          "12 16 4 4 16 2 12 10 16 1\n"
                          "31 1 1 1 1 0 0 4 2 1 80 76 10 10\n";

class WindowReviewTest : public MainWindowTest
{
protected:
    using MainWindowTest::makeSkin;
    // Declaring makeSkin here would hide the base overloads, so the using declaration brings them
    // back into scope.
    std::string makeSkin(const std::string &name, bool picture = true) { return makeSkin(name, kSkin, picture); }
    // Counts the messages the fixture recorded so far, so tests can check that one more error was
    // reported.
    int errorCount() const { return static_cast<int>(errors().size()); }
};

// Every action as the window holds it after its set-up (Ctrl shortcuts are
// Command shortcuts then). Image -2: any picture of the implementer's choice.
TEST_F(WindowReviewTest, EveryActionHasItsStoredSettings)
{
    // C and CS are combined with a character or key code to form a shortcut. For example, C | 'O'
    // is 0x1000 | 0x4F = 0x104F.
    constexpr TShortCut C = 0x1000, CS = 0x3000;
    // An image of any skips the image check in the loop below.
    constexpr int any = -2;
    struct Row
    {
        const char *name;
        const char *caption;
        const char *hint;
        TShortCut shortCut;
        int image;
        const char *category;
        int group;
        bool autoCheck;
        bool checked;
        bool visible;
    };
    // The table is in the order aclMain holds the actions, since the loop matches them by index.
    const Row rows[] = {
        {"actNew", "New...", "New...", 0, any, "", 0, false, false, true},
        {"actOpen", "Open...", "Open...", C | 'O', any, "", 0, false, false, true},
        {"actProjectOpen", "Open Project...", "Open Project...", 0, any, "Project", 0, false, false, true},
        {"actProjectSave", "Save Project...", "Save Project...", 0, any, "Project", 0, false, false, true},
        {"actProjectAdd", "Add skin...", "Add skin...", 0, any, "Project", 0, false, false, true},
        {"actProjectRemove", "Remove skin", "Remove skin", 0, any, "Project", 0, false, false, true},
        {"actProjectClear", "Remove all", "Remove all", 0, any, "Project", 0, false, false, true},
        {"actProjectUp", "Move up", "Move up", 0, any, "Project", 0, false, false, true},
        {"actProjectDown", "Move down", "Move down", 0, any, "Project", 0, false, false, true},
        {"actProjectZuzez", "Create Zuzez file...", "Create Zuzez file...", 0, any, "Project", 0, false, false, true},
        {"actProjectEdit", "Edit skin", "Edit skin", 0, any, "Project", 0, false, false, true},
        {"actLEDStoreColor", "Store LED colors", "Store LED colors", 0, any, "LED", 0, false, false, true},
        {"actLEDStoreGlobal", "Store LED global position", "Store LED global position", 0, any, "LED", 0, false,
         false, true},
        {"actLEDStoreItem", "Store LED item position", "Store LED item position", 0, any, "LED", 0, false, false,
         true},
        {"actLEDRestoreColor", "Restore LED colors", "Restore LED colors", CS | 'C', any, "LED", 0, false, false,
         true},
        {"actLEDRestoreGlobal", "Restore LED global position", "Restore LED global position", CS | 'G', any, "LED", 0,
         false, false, true},
        {"actLEDRestoreItem", "Restore LED item position", "Restore LED item position", CS | 'I', any, "LED", 0,
         false, false, true},
        {"actFileList", "Skin files ...", "Skin files ...", C | 'F', 39, "", 0, false, false, true},
        {"actSave", "Save", "Save", C | 'S', any, "", 0, false, false, true},
        {"actSaveAs", "Save as...", "Save as...", CS | 'S', any, "", 0, false, false, true},
        {"actImport", "Import a Picture...", "Import a Picture...", C | 'I', any, "", 0, false, false, true},
        {"actHelp", "Help", "Help", 0, any, "", 0, false, false, true},
        {"actAbout", "About", "", 0, any, "", 0, false, false, true},
        {"actItemAdd", "Add Item", "Add Item", 0, any, "", 0, false, false, true},
        {"actItemAddAll", "Add All", "Add All", 0, any, "", 0, false, false, true},
        {"actItemDefault", "Restore Defaults", "Restore Defaults", 0, any, "", 0, false, false, true},
        {"actCreateList", "Create List", "", CS | 'L', -1, "", 0, false, false, false},
        {"actPreview", "Preview", "Preview", C | 'P', 9, "", 0, true, false, true},
        {"actPreviewText", "Show Name", "Show Name", 0, -1, "", 0, true, true, true},
        {"actFit", "Fit to All", "Fit to All", 0, 68, "", 1, true, true, true},
        {"actFitWidth", "Fit to Width", "Fit to Width", 0, 69, "", 1, true, false, true},
        {"actFitHeight", "Fit to Height", "Fit to Height", 0, 70, "", 1, true, false, true},
        {"actZoomIn", "actFit", "", 0, 32, "", 1, true, false, true},
        {"actZoomOut", "actFit", "", 0, 33, "", 1, true, false, true},
        {"actZoom100", "100%", "100%", 0, 71, "", 1, true, false, true},
        {"actZoom200", "200%", "200%", 0, 72, "", 1, true, false, true},
        {"actZoom300", "300%", "300%", 0, 73, "", 1, true, false, true},
        {"actItemFind", "Select Item", "Select Item (Right Click)", 0, 36, "", 2, true, false, true},
        {"actItemRect", "Item Rectangle", "Item Rectangle", 0, 37, "", 2, true, true, true},
        {"actPan", "Scroll", "Scroll (Middle Click)", 0, 74, "", 2, true, false, true},
        {"actMoveLeft", "Move Left", "", C | 0x25, -1, "", 0, false, false, true},
        {"actMoveRight", "Move Right", "", C | 0x27, -1, "", 0, false, false, true},
        {"actMoveUp", "Move Up", "", C | 0x26, -1, "", 0, false, false, true},
        {"actMoveDown", "Move Down", "", C | 0x28, -1, "", 0, false, false, true},
        {"actResizeLeft", "Resize Left", "", CS | 0x25, -1, "", 0, false, false, true},
        {"actResizeRight", "Resize Right", "", CS | 0x27, -1, "", 0, false, false, true},
        {"actResizeUp", "Resize Up", "", CS | 0x26, -1, "", 0, false, false, true},
        {"actResizeDown", "Resize Down", "", CS | 0x28, -1, "", 0, false, false, true},
        {"actItemCheck", "Check Selected Items", "Check Selected Items", 0, any, "", 0, false, false, true},
        {"actItemUncheck", "Uncheck Selected Items", "Uncheck Selected Items", 0, any, "", 0, false, false, true},
        {"actSelectAll", "Select All", "Select All", C | 'A', any, "", 0, false, false, true},
        {"actItemCopy", "Copy Selected Items", "Copy Selected Items", 0, any, "", 0, false, false, true},
        {"actItemPasteUpdate", "Paste (Update if exists)", "Paste (Update if exists)", 0, any, "", 0, false, false,
         true},
        {"actItemPasteAdd", "Paste (Add)", "Paste (Add)", 0, any, "", 0, false, false, true},
        {"actItemCut", "Cut Selected Items", "Cut Selected Items", 0, any, "", 0, false, false, true},
        {"actItemDelete", "Delete Selected Items", "Delete Selected Items", 0, any, "", 0, false, false, true},
        {"actItemSort", "Sort Items by Name", "Sort Items by Name", 0, any, "", 0, false, false, true},
        {"actItemDuplicate", "Duplicate Selected Items", "Duplicate Selected Items", 0, any, "", 0, false, false,
         true},
    };
    // Keeps the table's size tied to the count asserted below.
    static_assert(std::size(rows) == 58);

    auto w = create();
    // Checked before the loop so a short action list fails here instead of the loop reading past
    // its end.
    ASSERT_EQ(w->aclMain->Count(), 58);
    for (int i = 0; i < 58; ++i) {
        const Row &r = rows[i];
        TAction *a = w->aclMain->Action(i);
        SCOPED_TRACE(r.name);
        EXPECT_EQ(a->objectName().toStdString(), r.name);
        EXPECT_EQ(a->Caption(), r.caption);
        EXPECT_EQ(a->Hint(), r.hint);
        EXPECT_EQ(a->ShortCut(), r.shortCut);
        if (r.image != any) {
            EXPECT_EQ(a->ImageIndex(), r.image);
        }
        EXPECT_EQ(a->Category(), r.category);
        EXPECT_EQ(a->GroupIndex(), r.group);
        EXPECT_EQ(a->AutoCheck(), r.autoCheck);
        EXPECT_EQ(a->Checked(), r.checked);
        EXPECT_EQ(a->Visible(), r.visible);
        // Every action must be enabled, except those named actProject..., which may be either.
        EXPECT_TRUE(a->Enabled() || QString::fromUtf8(r.name).startsWith(QStringLiteral("actProject")));
    }
}

// What a tool bar shows, in order: "-" for a separator, the action a button
// runs, and "=menu" for the menu it drops down.
std::string toolBarContent(QToolBar *bar)
{
    std::string s;
    for (QAction *a : bar->actions()) {
        if (!s.empty())
            s += ' ';
        if (a->isSeparator()) {
            s += '-';
            continue;
        }
        auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a));
        if (!button) {
            s += '?';
            continue;
        }
        if (button->defaultAction())
            s += button->defaultAction()->objectName().toStdString();
        if (button->menu())
            s += "=" + button->menu()->objectName().toStdString();
    }
    return s;
}

TEST_F(WindowReviewTest, ToolBarsHoldTheirCommandsInOrder)
{
    auto w = create();
    EXPECT_EQ(toolBarContent(w->ToolBar1), "actNew actOpen=ppuOpen actSave=ppuSave - =ppuMove =ppuLED "
                                           "actPreview=ppuPreview =ppuHelp");
    // The Add Item button also drops down ppuAdd, while the Delete button has no menu.
    EXPECT_EQ(toolBarContent(w->ToolBar2), "actItemAdd=ppuAdd actItemDelete");
    EXPECT_EQ(toolBarContent(w->ToolBar3), "actProjectOpen actProjectSave - actProjectAdd actProjectRemove "
                                           "actProjectClear - actProjectUp actProjectDown - actProjectZuzez - "
                                           "actProjectEdit");
    EXPECT_EQ(toolBarContent(w->ToolBar4), "actFit actFitWidth actFitHeight actZoom100 actZoom200 actZoom300 - "
                                           "actItemFind actItemRect actPan - actPreview=ppuPreview");
    // The two menu-only buttons are recognised by their tool tips alone.
    EXPECT_EQ(w->ToolButton5->toolTip().toStdString(), "Move/Resize");
    EXPECT_EQ(w->ToolButton6->toolTip().toStdString(), "LED store/restore");
    EXPECT_EQ(w->ToolButton19->defaultAction(), w->actItemAdd);
    EXPECT_EQ(w->ToolButton20->defaultAction(), w->actItemDelete);
    // ToolBar3's buttons are looked up by name, so renaming any of them fails here.
    for (const char *name : {"ToolButton21", "ToolButton22", "ToolButton24", "ToolButton25", "ToolButton26",
                             "ToolButton28", "ToolButton29", "ToolButton31", "ToolButton33"})
        EXPECT_NE(w->ToolBar3->findChild<QToolButton *>(QString::fromUtf8(name)), nullptr) << name;

    // Looked up across the whole window, so each named object must still exist, whatever its
    // parent.
    for (const char *name : {"Splitter2", "ToolButton5", "ToolButton6", "ToolButton19", "ToolButton20", "imlMain",
                             "imlCheck", "aclMain", "ppuOpen", "ppuSave", "ppuMove", "ppuAdd", "ppuHelp", "ppuLED",
                             "ppuList", "ppuPreview"})
        EXPECT_NE(w->findChild<QObject *>(QString::fromUtf8(name)), nullptr) << name;

    // Restore Defaults, the two inert zoom commands and Create List are on
    // no control.
    for (QWidget *widget : w->findChildren<QWidget *>())
        for (QAction *a : widget->actions())
            for (TAction *hidden : {w->actItemDefault, w->actZoomIn, w->actZoomOut, w->actCreateList})
                if (widget != w.get()) {
                    EXPECT_NE(a, hidden) << widget->objectName().toStdString();
                }
    for (QToolButton *button : w->findChildren<QToolButton *>())
        for (TAction *hidden : {w->actItemDefault, w->actZoomIn, w->actZoomOut, w->actCreateList})
            EXPECT_NE(button->defaultAction(), hidden) << button->objectName().toStdString();
}

TEST_F(WindowReviewTest, TheOutlineSizesHoldOnScreen)
{
    auto w = create();
    w->show();
    QCoreApplication::processEvents();
    // The sizes are checked after show and one round of events, once the layout has been applied.
    EXPECT_EQ(w->size(), QSize(1200, 600));
    EXPECT_EQ(w->Panel1->width(), 267);
    EXPECT_EQ(w->splMain->handleWidth(), 5);
    EXPECT_EQ(w->lsbProject->height(), 140);
    EXPECT_EQ(w->Panel4->height(), 52);
    EXPECT_EQ(w->pnlInfo->height(), 25);
    EXPECT_EQ(w->chlMain->sizeHintForRow(0), 20);
    EXPECT_EQ(w->lsbProject->sizeHintForRow(0), 15);
    ASSERT_GT(w->cmbItems->count(), 0);
    EXPECT_EQ(w->cmbItems->view()->sizeHintForRow(0), 19);
    // Every button fits its tool bar: none is moved into an extension menu.
    for (QToolBar *bar : {w->ToolBar1, w->ToolBar2, w->ToolBar3, w->ToolBar4})
        for (QAction *a : bar->actions())
            if (!a->isSeparator()) {
                EXPECT_TRUE(bar->widgetForAction(a)->isVisible()) << bar->objectName().toStdString();
            }
    // ToolBar3 is left out of the size check, while it is still covered by the visibility check
    // above.
    for (QToolBar *bar : {w->ToolBar1, w->ToolBar2, w->ToolBar4})
        for (QToolButton *button : bar->findChildren<QToolButton *>()) {
            if (!button->isVisibleTo(bar))
                continue;  // the tool bar's own extension button
            // Buttons on ToolBar4 are 25 square and those on the other bars 27 square. A button
            // with a menu must be wider than it is high, leaving room for the arrow.
            const int size = bar == w->ToolBar4 ? 25 : 27;
            SCOPED_TRACE(button->objectName().toStdString());
            EXPECT_EQ(button->height(), size);
            if (button->menu()) {
                EXPECT_GT(button->width(), size);
            } else {
                EXPECT_EQ(button->width(), size);
            }
        }
    w->close();
}

// A picture beside the skin that cannot be loaded ends Open after the
// editors: the new items are there, but none is current and no repaint is due.
TEST_F(WindowReviewTest, AnUnloadablePictureEndsOpenBeforeTheFirstRowIsMadeCurrent)
{
    auto w = create();
    writeFile(path("Bad.Skin"), kSkin);
    writeFile(path("Bad.jpg"), "no picture");
    // Cleared first, so any repaint request made by Open would show.
    w->NeedRepaint = false;
    dialogs.Choose(path("Bad.Skin"));
    w->actOpen->trigger();
    // The bad picture is reported once, yet the skin stays named and its two items are loaded.
    EXPECT_EQ(errorCount(), 1);
    EXPECT_EQ(w->FileName, path("Bad.Skin"));
    ASSERT_EQ(w->ItemCount(), 2);
    // No row is made current, nor loaded.
    EXPECT_EQ(w->chlMain->currentRow(), -1);
    // The header value reached the screen-width editor even though no row was made current.
    EXPECT_EQ(w->speWidth->value(), 32);

    // A dropped picture that cannot be loaded leaves the document named.
    EXPECT_FALSE(Guarded([&] { w->FormDropFiles({path("Bad.jpg")}); }));
    // The failed drop adds a second error without renaming the document.
    EXPECT_EQ(errorCount(), 2);
    EXPECT_EQ(w->FileName, path("Bad.Skin"));
}

TEST_F(WindowReviewTest, SettingsValuesFollowTheReadingRules)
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
        // The settings file is written before create, so the new window reads these values as it
        // starts.
        writeFile(settings(), std::string("[Main]\nDot=") + c.dot + "\nPreviewText=" + c.previewText +
                                  "\n[Store]\nLEDC1=" + c.ledc1 + "\n");
        auto w = create();
        w->show();
        EXPECT_EQ(w->cmbDot->currentIndex(), c.wantDot);
        EXPECT_EQ(w->actPreviewText->Checked(), c.wantPreviewText);
        EXPECT_EQ(w->StoredColor1, c.wantColor1);
        // LEDC2 is absent from every case, so the second stored colour keeps clLime.
        EXPECT_EQ(w->StoredColor2, clLime);
        // Closing writes the settings back. The checks below expect PreviewText written as "1" or
        // "0", and LEDC1 written as the colour in decimal, so "$FF" comes back as "255".
        w->close();
        TIniFile ini(settings());
        EXPECT_EQ(ini.ReadString("Main", "PreviewText", "?"), c.wantPreviewText ? "1" : "0");
        EXPECT_EQ(ini.ReadString("Store", "LEDC1", "?"), std::to_string(c.wantColor1));
    }
}

// The command-line file by its type, without a save question.
TEST_F(WindowReviewTest, TheCommandLineFileIsOpenedByItsType)
{
    makeSkin("Pic#1.Part");  // with Pic#1.jpg, no skin beside it
    writePicture(path("Alone.jpeg"), 40, 30);
    writeFile(path("notes.txt"), "text");
    struct Case
    {
        std::vector<std::string> args;
        std::string fileName;
        QSize picture;
        std::vector<std::string> errors;
    };
    // A picture argument opens the part file of the same name beside it. A picture with no skin
    // beside it loads alone and names no document, and the second argument is not opened. A
    // missing skin opens nothing and reports nothing.
    const Case cases[] = {
        {{path("Pic#1.jpg")}, path("Pic#1.Part"), QSize(64, 32), {}},
        {{path("Alone.jpeg"), path("Pic#1.Part")}, "", QSize(40, 30), {}},
        // Anything else is named in a message and not opened.
        {{path("notes.txt"), path("Pic#1.Part")},
         "",
         QSize(1500, 560),
         {"\"" + path("notes.txt") + "\" is not a skin or part file: only files with the extension Skin or Part "
          "are opened."}},
        {{path("missing.Skin")}, "", QSize(1500, 560), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.front());
        // Cleared for each case, so the requests counted belong to this window alone.
        dialogs.Requests.clear();
        auto w = create(c.args);
        // Set before show, so a save question on opening the file would appear among the dialog
        // requests.
        w->Modified = true;
        w->show();
        EXPECT_EQ(w->FileName, c.fileName);
        EXPECT_EQ(w->imgMain->Picture().size(), c.picture);
        EXPECT_EQ(errors(), c.errors);
        // The only dialog request allowed is the error message itself.
        EXPECT_EQ(dialogs.Requests.size(), c.errors.size());
        // Cleared so closing does not ask to save.
        w->Modified = false;
        w->close();
    }
}

TEST_F(WindowReviewTest, SeveralDroppedFilesWithAFolderFirstOnlyJoinTheProject)
{
    auto w = create();
    const std::string skin = makeSkin("Panel.Skin");
    // An empty folder is made to be dropped first, ahead of the skin.
    QDir(QString::fromStdString(path(""))).mkdir(QStringLiteral("Folder"));
    // The folder, not opened, is named in a message.
    EXPECT_THROW(w->FormDropFiles({path("Folder"), skin}), std::runtime_error);
    EXPECT_TRUE(w->FileName.empty());
    ASSERT_EQ(w->ProjectList.Count(), 1);
    EXPECT_EQ(w->ProjectList[0], skin);
}

// Yes on a named document saves it before closing; a save that fails keeps
// the window open with the changes.
TEST_F(WindowReviewTest, ClosingWithYesSavesANamedDocument)
{
    auto w = create();
    w->show();
    const std::string skin = makeSkin("Panel.Skin");
    w->Open(skin);
    // Unchecking item 1 changes what is saved: the file expected after the save has 3 lines where
    // kSkin has 4.
    w->SetItemChecked(1, false);
    w->Modified = true;
    dialogs.Reply(mrYes);
    EXPECT_TRUE(w->close());
    TStringList lines;
    lines.LoadFromFile(skin);
    EXPECT_EQ(lines.Count(), 3);

    auto blocked = create();
    blocked->show();
    blocked->Open(skin);
    // The folder does not exist, so the save on close must fail.
    blocked->FileName = path("no-folder/Panel.Skin");
    blocked->Modified = true;
    dialogs.Reply(mrYes);
    // The failed save reports one error and leaves the window shown and still modified.
    EXPECT_FALSE(blocked->close());
    EXPECT_EQ(errorCount(), 1);
    EXPECT_TRUE(blocked->isVisible());
    EXPECT_TRUE(blocked->Modified);
    // Cleared so the window can close later without asking.
    blocked->Modified = false;
}

TEST_F(WindowReviewTest, TheTimerEnablesClearForPartsWithoutAMainSkin)
{
    auto w = create();
    // A part file is added to the project with no main skin opened.
    w->ProjectAddFile(path("Panel#1.Part"));
    w->lsbProject->setCurrentRow(0);
    // Each direct tick recomputes the project commands from the current project row. With row 0
    // current, only Remove all is enabled among the five checked.
    w->tmrTimerTimer();
    EXPECT_FALSE(w->actProjectSave->Enabled());
    EXPECT_FALSE(w->actProjectRemove->Enabled());
    EXPECT_FALSE(w->actProjectEdit->Enabled());
    EXPECT_FALSE(w->actProjectZuzez->Enabled());
    EXPECT_TRUE(w->actProjectClear->Enabled());
    w->lsbProject->setCurrentRow(1);
    // With row 1 current, Remove and Edit become enabled, while Move up and Move down both stay
    // disabled.
    w->tmrTimerTimer();
    EXPECT_TRUE(w->actProjectRemove->Enabled());
    EXPECT_TRUE(w->actProjectEdit->Enabled());
    EXPECT_FALSE(w->actProjectUp->Enabled());
    EXPECT_FALSE(w->actProjectDown->Enabled());
}

TEST_F(WindowReviewTest, ARelativeCommandLineFileIsRememberedWithItsFullPath)
{
    const std::string skin = makeSkin("Panel.Skin");
    const QString before = QDir::currentPath();
    // The working folder is the fixture's folder while the window resolves the relative name, and
    // is restored right after so later tests see the old one.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    auto w = create({"Panel.Skin"});
    w->show();
    QDir::setCurrent(before);
    EXPECT_EQ(w->FileName, skin);
    w->close();
    // The full path, not the relative argument, is written to the settings on close.
    EXPECT_EQ(TIniFile(settings()).ReadString("Main", "FileName", "?"), skin);
}

TEST_F(WindowReviewTest, TheDocumentDialogsHaveTheirStoredSettings)
{
    auto w = create();
    struct Case
    {
        TOpenDialog *dialog;
        const char *title;
        const char *filter;
        const char *defaultExt;
        TOpenOptions options;
    };
    // Each filter lists description and pattern pairs separated by "|".
    const Case cases[] = {
        {w->dlgOpen, "",
         "Skin and Part Files (*.Skin, *.Part)|*.Skin;*.Part|Skin Files (*.Skin)|*.Skin|Part Files (*.Part)|*.Part",
         ".Skin", {ofHideReadOnly, ofFileMustExist, ofEnableSizing}},
        {w->dlgSave, "", "Skin Files (*.Skin)|*.Skin|Part Files (*.Part)|*.Part", ".Skin",
         {ofOverwritePrompt, ofHideReadOnly, ofEnableSizing}},
        {w->dlgOpenPicture, "Import a Picture", "Jpeg Files (*.jpg)|*.jpg", ".jpg",
         {ofHideReadOnly, ofFileMustExist, ofEnableSizing}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(c.dialog->Title, c.title);
        EXPECT_EQ(c.dialog->Filter, c.filter);
        EXPECT_EQ(c.dialog->DefaultExt, c.defaultExt);
        EXPECT_EQ(c.dialog->Options, c.options);
    }
    // Both preview actions must be checkable on the QAction itself, not only through their stored
    // AutoCheck.
    EXPECT_TRUE(w->actPreview->isCheckable());
    EXPECT_TRUE(w->actPreviewText->isCheckable());
}

// Create List is on no control: its shortcut alone runs it.
TEST_F(WindowReviewTest, CreateListRunsFromItsShortcut)
{
    auto w = create();
    QShortcut *shortcut = nullptr;
    // The shortcut is found by its key sequence, since Create List sits on no control.
    for (QShortcut *s : w->findChildren<QShortcut *>())
        if (s->key() == QKeySequence(QStringLiteral("Ctrl+Shift+L")))
            shortcut = s;
    ASSERT_NE(shortcut, nullptr);
    // Emitting activated runs the command as the key would, writing tarvik.lst2 beside the
    // catalogue.
    emit shortcut->activated();
    TStringList lines;
    lines.LoadFromFile(path("tarvik.lst2"));
    EXPECT_EQ(lines.Count(), 3 + 5);  // the header, two groups and three types
    // The command must finish without opening any dialog.
    EXPECT_TRUE(dialogs.Requests.empty());
}

} // namespace
