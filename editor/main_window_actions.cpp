/*
 * Builds the main window's file and colour dialogs, its action list and its popup menus.
 * createActions walks the kActions table in order, creating one TAction per row in aclMain and
 * storing it in the TfrmMain field that the row names. createMenus then reads those fields, so it
 * needs createActions to have run first; otherwise it would read action fields that are not yet
 * set. The same action objects are shared between menus, so the one action serves every menu it
 * appears in.
 */
#include "editor/main_window.h"

#include <initializer_list>
#include <iterator>

#include <QMenu>

#include "platform/actions.h"
#include "platform/dialogs.h"
#include "tools/qt_text.h"

void TfrmMain::createDialogs()
{
    dlgOpen = new TOpenDialog();
    // Each filter is a list of description|pattern pairs joined by '|', and several patterns in
    // one pair are separated by ';'. This one gives three choices: both kinds together first, then
    // each alone.
    dlgOpen->Filter = "Skin and Part Files (*.Skin, *.Part)|*.Skin;*.Part|Skin Files (*.Skin)|*.Skin|Part Files "
                      "(*.Part)|*.Part";
    dlgOpen->DefaultExt = ".Skin";
    // Open dialogs require an existing file, while the save dialogs below ask before overwriting
    // instead.
    dlgOpen->Options = {ofHideReadOnly, ofFileMustExist, ofEnableSizing};

    dlgSave = new TSaveDialog();
    // Saving offers each kind on its own, with no combined entry, so the chosen filter decides a
    // single extension.
    dlgSave->Filter = "Skin Files (*.Skin)|*.Skin|Part Files (*.Part)|*.Part";
    dlgSave->DefaultExt = ".Skin";
    dlgSave->Options = {ofOverwritePrompt, ofHideReadOnly, ofEnableSizing};

    dlgOpenPicture = new TOpenDialog();
    dlgOpenPicture->Title = "Import a Picture";
    // Only the .jpg pattern is offered, so pictures with other extensions are hidden unless the
    // user types the name.
    dlgOpenPicture->Filter = "Jpeg Files (*.jpg)|*.jpg";
    dlgOpenPicture->DefaultExt = ".jpg";
    dlgOpenPicture->Options = {ofHideReadOnly, ofFileMustExist, ofEnableSizing};

    dlgProjectOpen = new TOpenDialog();
    dlgProjectOpen->Filter = "Skin Project Files (*.SkinProject)|*.SkinProject";
    dlgProjectOpen->DefaultExt = ".SkinProject";
    dlgProjectOpen->Options = {ofHideReadOnly, ofFileMustExist, ofEnableSizing};

    dlgProjectSave = new TSaveDialog();
    dlgProjectSave->Filter = "Skin Project Files (*.SkinProject)|*.SkinProject";
    dlgProjectSave->DefaultExt = ".SkinProject";
    dlgProjectSave->Options = {ofOverwritePrompt, ofHideReadOnly, ofEnableSizing};

    dlgColor = new TColorDialog();
    dlgColor->Color = clBlack;
    // This sets twenty custom colours, and black is also the initial selection set just above.
    dlgColor->CustomColors = {clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal,
                              clGray,  clSilver, clRed,   clLime,  clYellow, clBlue, clFuchsia,
                              clAqua,  clWhite,  clMoneyGreen, clSkyBlue, clCream, clMedGray};
}

namespace {

// One action as the window stores it.
struct TActionData
{
    // Pointer to a TfrmMain member; createActions writes the new action through it, which is how
    // each row fills its named field.
    TAction *TfrmMain::*field;
    // Passed to the TAction constructor as its name, separately from the caption shown to the
    // user.
    const char *name;
    const char *caption;
    // This may be empty, as for actAbout and the move and resize rows, which then get an empty
    // hint.
    const char *hint;
    // Zero means no shortcut; otherwise a modifier is ORed with a key, e.g. kCtrl | 'O' for
    // actOpen.
    TShortCut shortCut;
    // This is -1 for rows that have no image; otherwise it is an image index constant declared in
    // TfrmMain.
    int image;
    // An empty string leaves the action without a category; the table uses "Project" and "LED" for
    // the others.
    const char *category;
    // Rows sharing a nonzero group form one set: group 1 holds the fit and zoom rows with actFit
    // initially checked, and group 2 holds the mouse tool rows with actItemRect initially checked.
    int group;       // radio group; 0 for none
    // All rows in groups 1 and 2 set this, as do actPreview and actPreviewText.
    bool autoCheck;
    bool checked;
    // Only actCreateList is false, so it has no visible menu entry but keeps its shortcut,
    // kCtrlShift | 'L'.
    bool visible;
};

constexpr TShortCut kCtrl = scCtrl;
// The modifiers are ORed together, and then with the key, so kCtrlShift | 'S' differs from kCtrl |
// 'S'.
constexpr TShortCut kCtrlShift = scCtrl | scShift;

// aclMain in its stored order.
const TActionData kActions[] = {
    {&TfrmMain::actNew, "actNew", "New...", "New...", 0, TfrmMain::imgNew, "", 0, false, false, true},
    {&TfrmMain::actOpen, "actOpen", "Open...", "Open...", kCtrl | 'O', TfrmMain::imgOpen, "", 0, false, false, true},
    {&TfrmMain::actProjectOpen, "actProjectOpen", "Open Project...", "Open Project...", 0, TfrmMain::imgProjectOpen,
     "Project", 0, false, false, true},
    {&TfrmMain::actProjectSave, "actProjectSave", "Save Project...", "Save Project...", 0, TfrmMain::imgProjectSave,
     "Project", 0, false, false, true},
    {&TfrmMain::actProjectAdd, "actProjectAdd", "Add skin...", "Add skin...", 0, TfrmMain::imgProjectAdd, "Project",
     0, false, false, true},
    {&TfrmMain::actProjectRemove, "actProjectRemove", "Remove skin", "Remove skin", 0, TfrmMain::imgProjectRemove,
     "Project", 0, false, false, true},
    {&TfrmMain::actProjectClear, "actProjectClear", "Remove all", "Remove all", 0, TfrmMain::imgProjectClear,
     "Project", 0, false, false, true},
    {&TfrmMain::actProjectUp, "actProjectUp", "Move up", "Move up", 0, TfrmMain::imgProjectUp, "Project", 0, false,
     false, true},
    {&TfrmMain::actProjectDown, "actProjectDown", "Move down", "Move down", 0, TfrmMain::imgProjectDown, "Project",
     0, false, false, true},
    {&TfrmMain::actProjectZuzez, "actProjectZuzez", "Create Zuzez file...", "Create Zuzez file...", 0,
     TfrmMain::imgProjectZuzez, "Project", 0, false, false, true},
    {&TfrmMain::actProjectEdit, "actProjectEdit", "Edit skin", "Edit skin", 0, TfrmMain::imgProjectEdit, "Project",
     0, false, false, true},
    {&TfrmMain::actLEDStoreColor, "actLEDStoreColor", "Store LED colors", "Store LED colors", 0, -1, "LED", 0,
     false, false, true},
    {&TfrmMain::actLEDStoreGlobal, "actLEDStoreGlobal", "Store LED global position", "Store LED global position", 0,
     -1, "LED", 0, false, false, true},
    {&TfrmMain::actLEDStoreItem, "actLEDStoreItem", "Store LED item position", "Store LED item position", 0, -1,
     "LED", 0, false, false, true},
    {&TfrmMain::actLEDRestoreColor, "actLEDRestoreColor", "Restore LED colors", "Restore LED colors",
     kCtrlShift | 'C', -1, "LED", 0, false, false, true},
    {&TfrmMain::actLEDRestoreGlobal, "actLEDRestoreGlobal", "Restore LED global position",
     "Restore LED global position", kCtrlShift | 'G', -1, "LED", 0, false, false, true},
    {&TfrmMain::actLEDRestoreItem, "actLEDRestoreItem", "Restore LED item position", "Restore LED item position",
     kCtrlShift | 'I', -1, "LED", 0, false, false, true},
    {&TfrmMain::actFileList, "actFileList", "Skin files ...", "Skin files ...", kCtrl | 'F', TfrmMain::imgFileList,
     "", 0, false, false, true},
    {&TfrmMain::actSave, "actSave", "Save", "Save", kCtrl | 'S', TfrmMain::imgSave, "", 0, false, false, true},
    {&TfrmMain::actSaveAs, "actSaveAs", "Save as...", "Save as...", kCtrlShift | 'S', TfrmMain::imgSaveAs, "", 0,
     false, false, true},
    {&TfrmMain::actImport, "actImport", "Import a Picture...", "Import a Picture...", kCtrl | 'I',
     TfrmMain::imgImport, "", 0, false, false, true},
    {&TfrmMain::actHelp, "actHelp", "Help", "Help", 0, TfrmMain::imgHelp, "", 0, false, false, true},
    {&TfrmMain::actAbout, "actAbout", "About", "", 0, TfrmMain::imgAbout, "", 0, false, false, true},
    {&TfrmMain::actItemAdd, "actItemAdd", "Add Item", "Add Item", 0, TfrmMain::imgItemAdd, "", 0, false, false, true},
    {&TfrmMain::actItemAddAll, "actItemAddAll", "Add All", "Add All", 0, -1, "", 0, false, false, true},
    {&TfrmMain::actItemDefault, "actItemDefault", "Restore Defaults", "Restore Defaults", 0, -1, "", 0, false, false,
     true},
    {&TfrmMain::actCreateList, "actCreateList", "Create List", "", kCtrlShift | 'L', -1, "", 0, false, false, false},
    {&TfrmMain::actPreview, "actPreview", "Preview", "Preview", kCtrl | 'P', TfrmMain::imgPreview, "", 0, true, false,
     true},
    {&TfrmMain::actPreviewText, "actPreviewText", "Show Name", "Show Name", 0, -1, "", 0, true, true, true},
    {&TfrmMain::actFit, "actFit", "Fit to All", "Fit to All", 0, TfrmMain::imgFit, "", 1, true, true, true},
    {&TfrmMain::actFitWidth, "actFitWidth", "Fit to Width", "Fit to Width", 0, TfrmMain::imgFitWidth, "", 1, true,
     false, true},
    {&TfrmMain::actFitHeight, "actFitHeight", "Fit to Height", "Fit to Height", 0, TfrmMain::imgFitHeight, "", 1,
     true, false, true},
    {&TfrmMain::actZoomIn, "actZoomIn", "actFit", "", 0, TfrmMain::imgZoomIn, "", 1, true, false, true},
    {&TfrmMain::actZoomOut, "actZoomOut", "actFit", "", 0, TfrmMain::imgZoomOut, "", 1, true, false, true},
    {&TfrmMain::actZoom100, "actZoom100", "100%", "100%", 0, TfrmMain::imgZoom100, "", 1, true, false, true},
    {&TfrmMain::actZoom200, "actZoom200", "200%", "200%", 0, TfrmMain::imgZoom200, "", 1, true, false, true},
    {&TfrmMain::actZoom300, "actZoom300", "300%", "300%", 0, TfrmMain::imgZoom300, "", 1, true, false, true},
    {&TfrmMain::actItemFind, "actItemFind", "Select Item", "Select Item (Right Click)", 0, TfrmMain::imgItemFind, "",
     2, true, false, true},
    {&TfrmMain::actItemRect, "actItemRect", "Item Rectangle", "Item Rectangle", 0, TfrmMain::imgItemRect, "", 2, true,
     true, true},
    {&TfrmMain::actPan, "actPan", "Scroll", "Scroll (Middle Click)", 0, TfrmMain::imgPan, "", 2, true, false, true},
    {&TfrmMain::actMoveLeft, "actMoveLeft", "Move Left", "", kCtrl | 0x25, -1, "", 0, false, false, true},
    {&TfrmMain::actMoveRight, "actMoveRight", "Move Right", "", kCtrl | 0x27, -1, "", 0, false, false, true},
    {&TfrmMain::actMoveUp, "actMoveUp", "Move Up", "", kCtrl | 0x26, -1, "", 0, false, false, true},
    {&TfrmMain::actMoveDown, "actMoveDown", "Move Down", "", kCtrl | 0x28, -1, "", 0, false, false, true},
    {&TfrmMain::actResizeLeft, "actResizeLeft", "Resize Left", "", kCtrlShift | 0x25, -1, "", 0, false, false, true},
    {&TfrmMain::actResizeRight, "actResizeRight", "Resize Right", "", kCtrlShift | 0x27, -1, "", 0, false, false,
     true},
    {&TfrmMain::actResizeUp, "actResizeUp", "Resize Up", "", kCtrlShift | 0x26, -1, "", 0, false, false, true},
    {&TfrmMain::actResizeDown, "actResizeDown", "Resize Down", "", kCtrlShift | 0x28, -1, "", 0, false, false, true},
    {&TfrmMain::actItemCheck, "actItemCheck", "Check Selected Items", "Check Selected Items", 0, -1, "", 0, false,
     false, true},
    {&TfrmMain::actItemUncheck, "actItemUncheck", "Uncheck Selected Items", "Uncheck Selected Items", 0, -1, "", 0,
     false, false, true},
    {&TfrmMain::actSelectAll, "actSelectAll", "Select All", "Select All", kCtrl | 'A', -1, "", 0, false, false, true},
    {&TfrmMain::actItemCopy, "actItemCopy", "Copy Selected Items", "Copy Selected Items", 0, -1, "", 0, false, false,
     true},
    {&TfrmMain::actItemPasteUpdate, "actItemPasteUpdate", "Paste (Update if exists)", "Paste (Update if exists)", 0,
     -1, "", 0, false, false, true},
    {&TfrmMain::actItemPasteAdd, "actItemPasteAdd", "Paste (Add)", "Paste (Add)", 0, -1, "", 0, false, false, true},
    {&TfrmMain::actItemCut, "actItemCut", "Cut Selected Items", "Cut Selected Items", 0, -1, "", 0, false, false,
     true},
    {&TfrmMain::actItemDelete, "actItemDelete", "Delete Selected Items", "Delete Selected Items", 0,
     TfrmMain::imgItemDelete, "", 0, false, false, true},
    {&TfrmMain::actItemSort, "actItemSort", "Sort Items by Name", "Sort Items by Name", 0, -1, "", 0, false, false,
     true},
    {&TfrmMain::actItemDuplicate, "actItemDuplicate", "Duplicate Selected Items", "Duplicate Selected Items", 0, -1,
     "", 0, false, false, true},
};

// Adding or removing a row breaks compilation until this count is updated, which keeps the table
// length deliberate.
static_assert(std::size(kActions) == 58);

} // namespace

// Every property comes from the row, so changing an action means editing kActions, not this loop.
void TfrmMain::createActions()
{
    for (const TActionData &d : kActions) {
        // Rows are processed top to bottom, so actions enter aclMain in table order.
        auto *a = new TAction(aclMain, qs(d.name));
        a->SetCaption(d.caption);
        a->SetHint(d.hint);
        a->SetShortCut(d.shortCut);
        a->SetImageIndex(d.image);
        a->SetCategory(d.category);
        a->SetGroupIndex(d.group);
        a->SetAutoCheck(d.autoCheck);
        a->SetChecked(d.checked);
        a->SetVisible(d.visible);
        // After the loop, every field listed in the table points at its new action.
        this->*d.field = a;
    }
}

void TfrmMain::createMenus()
{
    // This creates one popup with the given object name; the entries are added in the order
    // listed.
    auto menu = [this](const char *name, std::initializer_list<TAction *> entries) {
        auto *m = new QMenu(this);
        m->setObjectName(qs(name));
        for (TAction *a : entries) {
            // A null entry becomes a separator, which is why sep is nullptr. A null action field
            // would also turn silently into a separator instead of failing.
            if (a)
                m->addAction(a);
            else
                m->addSeparator();
        }
        return m;
    };
    // A named null marker makes separator positions readable in the lists below.
    TAction *const sep = nullptr;
    ppuOpen = menu("ppuOpen", {actOpen, actImport, sep, actFileList});
    ppuSave = menu("ppuSave", {actSave, actSaveAs});
    ppuMove = menu("ppuMove", {actMoveLeft, actMoveRight, actMoveUp, actMoveDown, sep, actResizeLeft, actResizeRight,
                               actResizeUp, actResizeDown});
    // ppuAdd repeats the editing block of ppuList behind two extra add entries, using the same
    // action objects.
    ppuAdd = menu("ppuAdd", {actItemAdd, actItemAddAll, sep, actSelectAll, sep, actItemCopy, actItemPasteAdd,
                             actItemPasteUpdate, actItemCut, actItemDelete, sep, actItemCheck, actItemUncheck, sep,
                             actItemDuplicate, actItemSort});
    ppuHelp = menu("ppuHelp", {actHelp, actAbout});
    // Stores are listed as global, item, then colour, which differs from the table order, and the
    // restores follow the same order.
    ppuLED = menu("ppuLED", {actLEDStoreGlobal, actLEDStoreItem, actLEDStoreColor, sep, actLEDRestoreGlobal,
                             actLEDRestoreItem, actLEDRestoreColor});
    ppuList = menu("ppuList", {actSelectAll, sep, actItemCopy, actItemPasteAdd, actItemPasteUpdate, actItemCut,
                               actItemDelete, sep, actItemCheck, actItemUncheck, sep, actItemDuplicate, actItemSort});
    // Both entries are auto-check actions, so the popup shows their checked state.
    ppuPreview = menu("ppuPreview", {actPreview, actPreviewText});
}
