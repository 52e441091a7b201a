/*
 * Checks the main window's actions against a table of their stored settings, then checks which
 * tool bars, buttons, menus and named parts carry them, the three document dialogs' settings, and
 * that Create List runs from its shortcut alone. Each test builds a fresh window through the
 * fixture's create(). The tool bar test turns each bar into one string with toolBarContent, so any
 * missing, extra or reordered button shows up as a single failing comparison.
 */
#include <iterator>
#include <string>

#include <QKeySequence>
#include <QMenu>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "editor/main_window.h"
#include "platform/actions.h"
#include "platform/dialogs.h"
#include "tests/editor/main_window_fixture.h"
#include "tools/strings_list.h"

// The window's actions as stored, the tool bars that run them and the
// dialogs they open.
namespace {

using namespace main_window_test;

// Every action as the window holds it after its set-up (Ctrl shortcuts are
// Command shortcuts then), each with its handler. Image -2 (any): any of our
// pictures will do.
TEST_F(MainWindowTest, EveryActionHasItsStoredSettings)
{
    // A shortcut in the table is one of these two modifier values OR-ed with a key code, as in C |
    // 'O'. It is compared whole with the action's ShortCut(), so both the modifier and the key
    // must match.
    constexpr TShortCut C = 0x1000, CS = 0x3000;
    // A sentinel that no stored index uses. Rows holding it skip the image check. Rows holding -1
    // or a number are compared exactly.
    constexpr int any = -2;
    // One row per action, with its fields in the order the loop checks them.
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
    // Rows must follow the order in which aclMain holds its actions. The loop pairs row i with
    // Action(i), so inserting or moving a row shifts every later comparison.
    const Row rows[] = {
        {"actNew", "New...", "New...", 0, any, "", 0, false, false, true},
        {"actOpen", "Open...", "Open...", C | 'O', TfrmMain::imgOpen, "", 0, false, false, true},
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
        {"actLEDRestoreItem", "Restore LED item position", "Restore LED item position", CS | 'I', -1, "LED", 0,
         false, false, true},
        {"actFileList", "Skin files ...", "Skin files ...", C | 'F', 39, "", 0, false, false, true},
        {"actSave", "Save", "Save", C | 'S', any, "", 0, false, false, true},
        {"actSaveAs", "Save as...", "Save as...", CS | 'S', TfrmMain::imgSaveAs, "", 0, false, false, true},
        {"actImport", "Import a Picture...", "Import a Picture...", C | 'I', TfrmMain::imgImport, "", 0, false, false,
         true},
        {"actHelp", "Help", "Help", 0, TfrmMain::imgHelp, "", 0, false, false, true},
        {"actAbout", "About", "", 0, TfrmMain::imgAbout, "", 0, false, false, true},
        {"actItemAdd", "Add Item", "Add Item", 0, any, "", 0, false, false, true},
        {"actItemAddAll", "Add All", "Add All", 0, any, "", 0, false, false, true},
        {"actItemDefault", "Restore Defaults", "Restore Defaults", 0, -1, "", 0, false, false, true},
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
        {"actSelectAll", "Select All", "Select All", C | 'A', -1, "", 0, false, false, true},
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
    // Fails the build if a row is added or removed without changing the count of 58 used below.
    static_assert(std::size(rows) == 58);

    auto w = create();
    // Stops the test here if the count differs, so that Action(i) below is never asked for a
    // position past the end.
    ASSERT_EQ(w->aclMain->Count(), 58);
    for (int i = 0; i < 58; ++i) {
        const Row &r = rows[i];
        TAction *a = w->aclMain->Action(i);
        // Adds the row's name to every failure message inside the loop, so a mismatch names its
        // action rather than only its index.
        SCOPED_TRACE(r.name);
        // The name comes first. A table out of order then fails on the name, not only on a caption
        // that happens to match.
        EXPECT_EQ(a->objectName().toStdString(), r.name);
        EXPECT_EQ(a->Caption(), r.caption);
        EXPECT_EQ(a->Hint(), r.hint);
        EXPECT_EQ(a->ShortCut(), r.shortCut);
        // Row images set to any are not checked, so they may hold any value.
        if (r.image != any) {
            EXPECT_EQ(a->ImageIndex(), r.image);
        }
        EXPECT_EQ(a->Category(), r.category);
        EXPECT_EQ(a->GroupIndex(), r.group);
        EXPECT_EQ(a->AutoCheck(), r.autoCheck);
        EXPECT_EQ(a->Checked(), r.checked);
        EXPECT_EQ(a->Visible(), r.visible);
        // Every action must be enabled, except that those whose names begin with actProject may be
        // either enabled or disabled.
        EXPECT_TRUE(a->Enabled() || QString::fromUtf8(r.name).startsWith(QStringLiteral("actProject")));
        // Passes only if the action's OnExecute handler tests as set, so each action runs
        // something.
        EXPECT_TRUE(a->OnExecute);
    }
}

// What a tool bar shows, in order: "-" for a separator, the action a button
// runs, and "=menu" for the menu it drops down.
std::string toolBarContent(QToolBar *bar)
{
    // Entries are joined by single spaces. A button with a default action and a menu gives, for
    // example, "actOpen=ppuOpen". A button with only a menu gives "=ppuMove".
    std::string s;
    for (QAction *a : bar->actions()) {
        // A space goes in only before the second and later entries, so the string never starts or
        // ends with one.
        if (!s.empty())
            s += ' ';
        if (a->isSeparator()) {
            s += '-';
            continue;
        }
        // The widget the bar made for this action. Anything that is not a tool button, including
        // no widget at all, counts as not a button.
        auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a));
        // Writes '?' instead of failing on the spot, so the whole string still gets built and the
        // comparison shows where the odd widget sits.
        if (!button) {
            s += '?';
            continue;
        }
        // A button with no default action adds nothing here, which is why menu-only buttons begin
        // with "=".
        if (button->defaultAction())
            s += button->defaultAction()->objectName().toStdString();
        // The menu is named by its objectName, so an unnamed menu appears as a bare "=".
        if (button->menu())
            s += "=" + button->menu()->objectName().toStdString();
    }
    return s;
}

// Compares each bar's whole layout at once: buttons, separators and the menus they drop down, in
// order.
TEST_F(MainWindowTest, ToolBarsHoldTheirCommandsInOrder)
{
    auto w = create();
    EXPECT_EQ(toolBarContent(w->ToolBar1), "actNew actOpen=ppuOpen actSave=ppuSave - =ppuMove =ppuLED "
                                           "actPreview=ppuPreview =ppuHelp");
    EXPECT_EQ(toolBarContent(w->ToolBar2), "actItemAdd=ppuAdd actItemDelete");
    EXPECT_EQ(toolBarContent(w->ToolBar3), "actProjectOpen actProjectSave - actProjectAdd actProjectRemove "
                                           "actProjectClear - actProjectUp actProjectDown - actProjectZuzez - "
                                           "actProjectEdit");
    EXPECT_EQ(toolBarContent(w->ToolBar4), "actFit actFitWidth actFitHeight actZoom100 actZoom200 actZoom300 - "
                                           "actItemFind actItemRect actPan - actPreview=ppuPreview");
    // These two buttons are identified only by their tool tips.
    EXPECT_EQ(w->ToolButton5->toolTip().toStdString(), "Move/Resize");
    EXPECT_EQ(w->ToolButton6->toolTip().toStdString(), "LED store/restore");
    // Checks ToolButton19 and ToolButton20 by their objects rather than by name: each must run its
    // action and, for ToolButton19, open its menu.
    EXPECT_EQ(w->ToolButton19->defaultAction(), w->actItemAdd);
    EXPECT_EQ(w->ToolButton19->menu(), w->ppuAdd);
    EXPECT_EQ(w->ToolButton20->defaultAction(), w->actItemDelete);
    // These buttons need only exist under ToolBar3 under these names. What they run is already
    // fixed by the ToolBar3 string above.
    for (const char *name : {"ToolButton21", "ToolButton22", "ToolButton24", "ToolButton25", "ToolButton26",
                             "ToolButton28", "ToolButton29", "ToolButton31", "ToolButton33"})
        EXPECT_NE(w->ToolBar3->findChild<QToolButton *>(QString::fromUtf8(name)), nullptr) << name;

    // Each name must belong to some object anywhere under the window, whatever its type.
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
                    // The window itself is skipped, so these actions may still sit on the window.
                    // Every other widget must not hold them.
                    EXPECT_NE(a, hidden) << widget->objectName().toStdString();
                }
    // Also checks the default action of every tool button anywhere in the window.
    for (QToolButton *button : w->findChildren<QToolButton *>())
        for (TAction *hidden : {w->actItemDefault, w->actZoomIn, w->actZoomOut, w->actCreateList})
            EXPECT_NE(button->defaultAction(), hidden) << button->objectName().toStdString();
}

// Checks each document dialog's title, filter, default extension and option set, then that the two
// preview actions can be checked.
TEST_F(MainWindowTest, TheDocumentDialogsHaveTheirStoredSettings)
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
    // Each filter holds pairs of a description and its pattern, all separated by "|". Options are
    // compared as a whole set, so an extra option also fails.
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
    EXPECT_TRUE(w->actPreview->isCheckable());
    EXPECT_TRUE(w->actPreviewText->isCheckable());
}

// Create List is on no control: its shortcut alone runs it.
TEST_F(MainWindowTest, CreateListRunsFromItsShortcut)
{
    // Finds the Create List shortcut by its key sequence. If more than one matches, the last one
    // found is used.
    auto w = create();
    QShortcut *shortcut = nullptr;
    for (QShortcut *s : w->findChildren<QShortcut *>())
        if (s->key() == QKeySequence(QStringLiteral("Ctrl+Shift+L")))
            shortcut = s;
    ASSERT_NE(shortcut, nullptr);
    // Emitting the signal directly runs the shortcut's handler without any key event reaching the
    // window.
    emit shortcut->activated();
    TStringList lines;
    // Reads back the list file that the command should have written.
    lines.LoadFromFile(path("tarvik.lst2"));
    EXPECT_EQ(lines.Count(), 3 + 5);  // the header, two groups and three types
    // The command must run without asking for any dialog, so the fixture's record of dialog
    // requests stays empty.
    EXPECT_TRUE(dialogs.Requests.empty());
}

} // namespace
