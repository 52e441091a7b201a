#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QFrame>
#include <QListWidget>
#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QWidget>

#include "editor/file_list_host.h"
#include "editor/model/item.h"
#include "editor/model/paint_cells.h"
#include "editor/model/skin_globals.h"
#include "editor/widgets/caption_panel.h"
#include "editor/widgets/check_list_box.h"
#include "editor/widgets/paint_box.h"
#include "editor/widgets/shape.h"
#include "platform/colors.h"
#include "tools/strings_list.h"
#include "window_tools/image.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;
class TAction;
class TActionList;
class TColorDialog;
class TImageList;
class TOpenDialog;
class TSaveDialog;
enum class TNudge;

// The editor's main window: the open skin (its item list, picture, grid and
// LED values), the item catalogue, the skin project, and every command on
// them. Its controls are made in main_window_controls.cpp (the left panel,
// the picture area, the block panel) and main_window_property_bar.cpp, its
// dialogs, actions and menus in main_window_actions.cpp, its pictures in
// main_window_images.cpp; main_window.cpp holds its life cycle (creation,
// showing, hiding, closing), the timer, the keys, the drops and help. Its
// areas (files, catalogue, painting, layout, item list, editors, LEDs,
// mouse, items, project, package) are defined in main_window_<area>.cpp
// each, and each area sets up its own commands in one function that
// creation calls. Its own controls are in editor/widgets/.
class TfrmMain : public QMainWindow, public TFileListHost
{
    Q_OBJECT

public:
    // Where the program lives and what it was started with. The settings
    // file (the program's path with the extension "ini") and the item
    // catalogue (tarvik.lst beside the program) follow from ProgramPath.
    struct TStartup
    {
        std::string ProgramPath;
        std::vector<std::string> Arguments;  // without the program itself
        // The running program's own path and the arguments of main's ARGV
        // (after the application object took its own), bytes as they are.
        static TStartup FromCommandLine(int argc, char *const argv[]);
    };

    explicit TfrmMain(const TStartup &startup, QWidget *parent = nullptr);
    ~TfrmMain() override;

    // The help page addresses of the two web sites; the second is used when
    // the second language is in force.
    static const char *const kHelpPage;
    static const char *const kHelpPageSecond;
    // The window caption without a file name.
    static const char *const kCaption;
    // The text of the question asked before changes would be discarded.
    static const char *const kSaveQuestion;
    static const char *const kProjectSaveQuestion;

    // Indexes of imlMain's pictures.
    enum TImageIndex {
        imgNew = 0,
        imgOpen = 1,
        imgSave = 2,
        imgSaveAs = 3,
        imgImport = 4,
        imgHelp = 5,
        imgAbout = 6,
        imgItemAdd = 7,
        imgItemDelete = 8,
        imgPreview = 9,
        imgProjectOpen = 10,
        imgProjectSave = 11,
        imgProjectAdd = 12,
        imgProjectRemove = 13,
        imgProjectClear = 14,
        imgProjectUp = 15,
        imgProjectDown = 16,
        imgProjectZuzez = 17,
        imgProjectEdit = 18,
        imgZoomIn = 32,
        imgZoomOut = 33,
        imgItemFind = 36,
        imgItemRect = 37,
        imgFileList = 39,
        imgLED = 59,
        imgMove = 60,
        imgFit = 68,
        imgFitWidth = 69,
        imgFitHeight = 70,
        imgZoom100 = 71,
        imgZoom200 = 72,
        imgZoom300 = 73,
        imgPan = 74,
    };

    // Held modifier keys as the window tracks them.
    enum : uint8_t { ksShift = 1, ksAlt = 2, ksCtrl = 4, ksCommand = 0x80 };

    // ---- Document state
    TStringList ProjectList;  // full paths; entry 0 the main skin or "*.Skin"
    // The grid and global LED values: as Open read them, then as the last
    // paint or Save took them from the editors (TabH 0 while the tab rows
    // are off). Also reachable under their own names.
    TSkinGrid Grid;
    int32_t &ScreenW = Grid.ScreenW;
    int32_t &ScreenH = Grid.ScreenH;
    int32_t &TabH = Grid.TabH;
    int32_t &TabCount = Grid.TabCount;
    int32_t &GlobalLedX = Grid.GlobalLedX;
    int32_t &GlobalLedY = Grid.GlobalLedY;
    int32_t &GlobalLedW = Grid.GlobalLedW;
    int32_t &GlobalLedH = Grid.GlobalLedH;
    double ScaleX = 0;
    double ScaleY = 0;
    bool Drawing = false;
    bool Panning = false;
    QPoint DragStart;
    QPoint DragEnd;
    std::string FileName;
    bool Modified = false;
    bool NeedRepaint = false;
    uint8_t KeyState = 0;
    TLedRect StoredGlobalLed;
    TLedRect StoredItemLed;
    TColor StoredColor1 = 0;
    TColor StoredColor2 = 0;

    // ---- Where the program's files are
    std::string SettingsFileName() const;
    std::string CatalogueFileName() const;  // tarvik.lst
    std::string CatalogueFileName2() const; // tarvik.lst2

    // ---- Life cycle (main_window.cpp)
    void FormCreate();
    void FormShow();
    void FormHide();
    void FormCloseQuery(bool &CanClose);
    void FormDestroy();
    void FormActivate();
    void tmrTimerTimer();
    void actHelpExecute();
    void actAboutExecute();
    // Asks whether to save a modified document. True when the asking command
    // may go on: the answer was No, or Yes and the document was saved. Never
    // asks for an unmodified document.
    bool AskSaveChanges();
    // The same for a project whose entries have changed.
    bool AskSaveProject();

    // ---- Files (main_window_files.cpp)
    void Open(const std::string &path);
    void Save(const std::string &path);
    void OpenImage(const std::string &path);
    // Opens a .Skin or .Part file, or the skin beside a picture, or the
    // picture itself. Anything else that exists is refused with an error
    // that says what is there; a path where nothing is does nothing.
    void OpenByType(const std::string &path);
    void actNewExecute();
    void actImportExecute();
    void actOpenExecute();
    void actSaveExecute();
    void actSaveAsExecute();
    void actFileListExecute();
    // What the file list window asks of the main window.
    const std::string &HostFileName() const override { return FileName; }
    bool HostModified() const override { return Modified; }
    bool HostAskSave() override { return AskSaveChanges(); }
    void HostOpen(const std::string &path) override { Open(path); }
    TFileListSurroundings HostSurroundings() const override;
    void FormDropFiles(const std::vector<std::string> &FileNames);

    // ---- Catalogue and item list (main_window_catalogue.cpp)
    TCatalogue Catalogue;
    // Reads tarvik.lst into the catalogue combo and fills the item list.
    void ReadCatalogueFile();
    void RemoveAll();
    void actCreateListExecute();
    int ItemCount() const;
    TItem *Item(int row) const;
    bool ItemChecked(int row) const;
    void SetItemChecked(int row, bool checked);
    // Appends (or inserts) a row that takes over ITEM; returns its index.
    int AddItemRow(std::unique_ptr<TItem> item, const std::string &text, bool checked);
    int InsertItemRow(int row, std::unique_ptr<TItem> item, const std::string &text, bool checked);
    // Appends one row per item, each with a record of its own made from the
    // item, showing its Name and checked when Active.
    void AppendItemRows(std::vector<TItem> items);
    // Removes a row (see TCheckListBox::RemoveRow for its item).
    void DeleteItemRow(int row);
    // The catalogue entry's item behind a combo entry; null for a separator.
    TItem *CatalogueItem(int index) const;

    // ---- Painting (main_window_paint.cpp)
    void pnbMainPaint(QPainter &painter);

    // ---- Layout and zoom (main_window_layout.cpp)
    void scbMainResize();
    void actFitExecute();
    void actFitWidthExecute();
    void actFitHeightExecute();
    void actZoomInExecute();
    void actZoomOutExecute();
    void actZoom100Execute();
    void actZoom200Execute();
    void actZoom300Execute();
    void lblScreenClick();
    void lblScreenMouseEnter();
    void lblScreenMouseLeave();
    void shpScreenMouseUp();
    void btnBlockOkClick();
    void btnBlockCancelClick();

    // ---- Item list (main_window_item_list.cpp)
    void chlMainClick();
    void chlMainClickCheck();
    void chlMainSelectionChange();
    void chlMainDrawItem(QPainter &Canvas, int Index, const QRect &ARect, bool Selected);
    // True when the press was handled here and the list is to skip it.
    bool chlMainMouseDown(QMouseEvent *event);
    void chlMainMouseUp();

    // ---- Catalogue combo and property editors (main_window_editors.cpp)
    // Selects entry INDEX of COMBO (none outside its entries) without
    // running its change handlers.
    static void selectQuietly(QComboBox *combo, int index);
    void cmbItemsChange();
    void cmbItemsCloseUp();
    void speWidthChange();
    void chbTABClick();
    void cmbItemWidthChange();
    void cmbItemHeightChange();
    void cmbItemIndexChange();
    void cmbItemCountChange();
    void rdbItemLEDClick();
    void speLEDXChange();
    void speLEDWidthChange();
    void speLEDHeightChange();
    void speItemLEDXChange();
    void speItemLEDYChange();
    void speItemLEDWidthChange();
    void speItemLEDHeightChange();
    void cmbDotChange();

    // ---- LED settings (main_window_led.cpp)
    void pnlLEDColor1Click(QWidget *Sender);
    void actLEDStoreGlobalExecute();
    void actLEDStoreItemExecute();
    void actLEDStoreColorExecute();
    void actLEDRestoreGlobalExecute();
    void actLEDRestoreItemExecute();
    void actLEDRestoreColorExecute();
    void actPreviewExecute();
    void actPreviewTextExecute();

    // ---- Mouse and keyboard (main_window_mouse.cpp)
    void pnbMainMouseDown(QMouseEvent *event);
    void pnbMainMouseMove(QMouseEvent *event);
    void pnbMainMouseUp(QMouseEvent *event);
    void pnbMainMouseWheel(QWheelEvent *event);
    // Key is the virtual key code; a handler sets it to 0 to swallow the key.
    void FormKeyDown(uint16_t &Key);
    void FormKeyUp(uint16_t &Key);
    void actItemRectExecute();
    void actItemFindExecute();
    void actPanExecute();
    void actMoveLeftExecute();
    void actMoveRightExecute();
    void actMoveUpExecute();
    void actMoveDownExecute();
    void actResizeLeftExecute();
    void actResizeRightExecute();
    void actResizeUpExecute();
    void actResizeDownExecute();
    // Alt+click on a reserved item opens the skin it stands for, after the
    // save question. False when no reserved item lies under the point.
    bool OpenReservedItem(QPoint pixel);
    // Moves or resizes every selected item and the current one.
    void NudgeItems(TNudge nudge);
    // The command that makes that move or resize.
    TAction *NudgeAction(TNudge nudge) const;
    // Runs the key handlers on a key event of this window before the focused
    // control and the shortcuts get it; true when the key is used up.
    bool PreviewKey(QKeyEvent *event);

    // ---- Item commands (main_window_items.cpp)
    void actItemAddExecute();
    void actItemAddAllExecute();
    void actItemDefaultExecute();
    void actItemCheckExecute();
    void actItemUncheckExecute();
    void actSelectAllExecute();
    void actItemCopyExecute();
    void actItemPasteUpdateExecute();
    void actItemPasteAddExecute();
    void actItemCutExecute();
    void actItemDeleteExecute();
    void actItemSortExecute();
    void actItemDuplicateExecute();
    void ItemPaste(bool Update);

    // ---- Skin project (main_window_project.cpp)
    void actProjectOpenExecute();
    void actProjectSaveExecute();
    void actProjectAddExecute();
    void actProjectRemoveExecute();
    void actProjectClearExecute();
    void actProjectUpExecute();
    void actProjectDownExecute();
    void actProjectEditExecute();
    void lsbProjectDblClick();
    void ProjectAddFile(const std::string &path);
    // The entries as the project was last opened or saved (at creation the
    // empty project); the project has changes while its entries differ.
    std::vector<std::string> SavedProject;
    bool ProjectModified() const;
    void MarkProjectSaved();

    // ---- Package (main_window_package.cpp)
    void actProjectZuzezExecute();
    // Packs the project into PackagePath with Copyright as the archive
    // comment. A missing project file or picture, two project files or
    // pictures of one name, or a PackagePath that is one of the files packed,
    // is reported and nothing is written; an existing file that is not a
    // package is replaced only when the user says Yes. The package replaces
    // what is at PackagePath only once it is whole.
    void BuildZuzez(const std::string &PackagePath, const std::string &Copyright);

    // ---- Controls: left panel
    QFrame *Panel1 = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QToolButton *ToolButton1 = nullptr;  // New
    QToolButton *ToolButton2 = nullptr;  // Open, with ppuOpen
    QToolButton *ToolButton3 = nullptr;  // Save, with ppuSave
    QToolButton *ToolButton5 = nullptr;  // Move/Resize, ppuMove
    QToolButton *ToolButton6 = nullptr;  // LED store/restore, ppuLED
    QToolButton *ToolButton7 = nullptr;  // Preview, with ppuPreview
    QToolButton *ToolButton8 = nullptr;  // help, ppuHelp
    QFrame *pnlList = nullptr;
    QComboBox *cmbItems = nullptr;
    QToolBar *ToolBar2 = nullptr;
    QToolButton *ToolButton19 = nullptr;  // Add Item, with ppuAdd
    QToolButton *ToolButton20 = nullptr;  // Delete Selected Items
    TCheckListBox *chlMain = nullptr;
    QLabel *lblProject = nullptr;
    QToolBar *ToolBar3 = nullptr;
    QSplitter *Splitter2 = nullptr;
    QListWidget *lsbProject = nullptr;
    QSplitter *splMain = nullptr;

    // ---- Controls: picture side
    QFrame *Panel3 = nullptr;
    QFrame *Panel4 = nullptr;
    QLabel *lblScreen = nullptr;
    TShape *shpScreen = nullptr;
    QSpinBox *speWidth = nullptr;
    QSpinBox *speHeight = nullptr;
    QCheckBox *chbTAB = nullptr;
    QLabel *lblTABHeight = nullptr;
    QSpinBox *speTABHeight = nullptr;
    QLabel *lblTABCount = nullptr;
    QComboBox *cmbTABCount = nullptr;
    QComboBox *cmbItemWidth = nullptr;
    QComboBox *cmbItemHeight = nullptr;
    QComboBox *cmbItemIndex = nullptr;
    QComboBox *cmbItemCount = nullptr;
    QRadioButton *rdbLED = nullptr;
    QRadioButton *rdbItemLED = nullptr;
    QSpinBox *speLEDX = nullptr;
    QSpinBox *speLEDY = nullptr;
    QSpinBox *speLEDWidth = nullptr;
    QSpinBox *speLEDHeight = nullptr;
    QSpinBox *speItemLEDX = nullptr;
    QSpinBox *speItemLEDY = nullptr;
    QSpinBox *speItemLEDWidth = nullptr;
    QSpinBox *speItemLEDHeight = nullptr;
    QLabel *lblLED1 = nullptr, *lblLED2 = nullptr, *lblLED3 = nullptr, *lblLED4 = nullptr, *lblLED5 = nullptr;
    QLabel *lblItemLED1 = nullptr, *lblItemLED2 = nullptr, *lblItemLED3 = nullptr, *lblItemLED4 = nullptr,
           *lblItemLED5 = nullptr;
    QLabel *Label22 = nullptr;  // "Colors:"
    QFrame *pnlLEDColor1 = nullptr;
    QFrame *pnlLEDColor2 = nullptr;
    QScrollArea *scbMain = nullptr;
    TImage *imgMain = nullptr;
    TPaintBox *pnbMain = nullptr;
    QLabel *imgWarning = nullptr;
    TCaptionPanel *pnlInfo = nullptr;
    QComboBox *cmbDot = nullptr;
    QToolBar *ToolBar4 = nullptr;
    QToolButton *ToolButton40 = nullptr;  // Preview on the status bar, with ppuPreview

    // ---- Controls: block panel
    QFrame *pnlBlock = nullptr;
    QLabel *Label6 = nullptr;
    QSpinBox *speBlockWidth = nullptr;
    QLabel *Label7 = nullptr;
    QSpinBox *speBlockHeight = nullptr;
    QLabel *Label13 = nullptr;
    QPushButton *btnBlockOk = nullptr;
    QPushButton *btnBlockCancel = nullptr;

    // ---- Components without a place on screen
    TOpenDialog *dlgOpen = nullptr;
    TSaveDialog *dlgSave = nullptr;
    TOpenDialog *dlgOpenPicture = nullptr;
    TOpenDialog *dlgProjectOpen = nullptr;
    TSaveDialog *dlgProjectSave = nullptr;
    TColorDialog *dlgColor = nullptr;
    TImageList *imlMain = nullptr;
    TImageList *imlCheck = nullptr;
    QTimer *tmrTimer = nullptr;
    QMenu *ppuOpen = nullptr;
    QMenu *ppuSave = nullptr;
    QMenu *ppuMove = nullptr;
    QMenu *ppuAdd = nullptr;
    QMenu *ppuHelp = nullptr;
    QMenu *ppuLED = nullptr;
    QMenu *ppuList = nullptr;
    QMenu *ppuPreview = nullptr;

    // ---- Actions, in the order of aclMain
    TActionList *aclMain = nullptr;
    TAction *actNew = nullptr;
    TAction *actOpen = nullptr;
    TAction *actProjectOpen = nullptr;
    TAction *actProjectSave = nullptr;
    TAction *actProjectAdd = nullptr;
    TAction *actProjectRemove = nullptr;
    TAction *actProjectClear = nullptr;
    TAction *actProjectUp = nullptr;
    TAction *actProjectDown = nullptr;
    TAction *actProjectZuzez = nullptr;
    TAction *actProjectEdit = nullptr;
    TAction *actLEDStoreColor = nullptr;
    TAction *actLEDStoreGlobal = nullptr;
    TAction *actLEDStoreItem = nullptr;
    TAction *actLEDRestoreColor = nullptr;
    TAction *actLEDRestoreGlobal = nullptr;
    TAction *actLEDRestoreItem = nullptr;
    TAction *actFileList = nullptr;
    TAction *actSave = nullptr;
    TAction *actSaveAs = nullptr;
    TAction *actImport = nullptr;
    TAction *actHelp = nullptr;
    TAction *actAbout = nullptr;
    TAction *actItemAdd = nullptr;
    TAction *actItemAddAll = nullptr;
    TAction *actItemDefault = nullptr;
    TAction *actCreateList = nullptr;
    TAction *actPreview = nullptr;
    TAction *actPreviewText = nullptr;
    TAction *actFit = nullptr;
    TAction *actFitWidth = nullptr;
    TAction *actFitHeight = nullptr;
    TAction *actZoomIn = nullptr;
    TAction *actZoomOut = nullptr;
    TAction *actZoom100 = nullptr;
    TAction *actZoom200 = nullptr;
    TAction *actZoom300 = nullptr;
    TAction *actItemFind = nullptr;
    TAction *actItemRect = nullptr;
    TAction *actPan = nullptr;
    TAction *actMoveLeft = nullptr;
    TAction *actMoveRight = nullptr;
    TAction *actMoveUp = nullptr;
    TAction *actMoveDown = nullptr;
    TAction *actResizeLeft = nullptr;
    TAction *actResizeRight = nullptr;
    TAction *actResizeUp = nullptr;
    TAction *actResizeDown = nullptr;
    TAction *actItemCheck = nullptr;
    TAction *actItemUncheck = nullptr;
    TAction *actSelectAll = nullptr;
    TAction *actItemCopy = nullptr;
    TAction *actItemPasteUpdate = nullptr;
    TAction *actItemPasteAdd = nullptr;
    TAction *actItemCut = nullptr;
    TAction *actItemDelete = nullptr;
    TAction *actItemSort = nullptr;
    TAction *actItemDuplicate = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Creation, in the order createControls runs it (the order in which the
    // controls are made is their tab order): the pictures, the actions with
    // their stored captions, hints, shortcuts and images, the menus, the
    // controls, the dialogs and the timer.
    void createControls();     // main_window_controls.cpp
    void createImages();       // main_window_images.cpp
    void createActions();      // main_window_actions.cpp
    void createMenus();        // main_window_actions.cpp
    void createLeftPanel();    // main_window_controls.cpp
    void createPropertyBar();  // main_window_property_bar.cpp
    void createPictureArea();  // main_window_controls.cpp
    void createBlockPanel();   // main_window_controls.cpp
    void createDialogs();      // main_window_actions.cpp
    // Each area connects its own commands and controls.
    void setupFileCommands();
    void setupCatalogue();
    void setupPaint();
    void setupLayout();
    void setupItemList();
    void setupEditors();
    void setupLed();
    void setupMouse();
    void setupItemCommands();
    void setupProject();
    void setupPackage();
    // The caption for a document named after PATH ("" for an unnamed one).
    static QString CaptionFor(const std::string &path);
    // The file name preset of the save dialog.
    void SetSavePreset(const std::string &path);
    // The grid and global LED editors' values as they show (the tab height
    // even while the tab rows are off).
    TSkinGrid EditorGrid() const;
    // Copies the grid and global LED editors into Grid.
    void TakeEditorValues();
    // Add Item is enabled exactly while the catalogue combo's selected
    // entry is an item type.
    void UpdateItemAddEnabled();
    // Runs CHANGE on the current item, if there is one, and asks for a
    // repaint; raises Modified when the item came out different.
    void changeCurrentItem(const std::function<void(TItem &)> &change);

    // Mouse and keyboard: the key press whose shortcut override the key
    // handler has already seen, and the key code it left.
    struct TPreviewedPress
    {
        bool Pending = false;
        int QtKey = 0;
        Qt::KeyboardModifiers Modifiers;
        uint16_t Result = 0;
    };
    TPreviewedPress previewedPress_;

    TStartup startup_;
    bool layoutPending_ = false;
    int lastScrollX_ = 0;
    int lastScrollY_ = 0;
};
