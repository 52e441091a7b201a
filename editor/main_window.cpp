#include "editor/main_window.h"

#include <filesystem>
#include <iostream>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "about/about.h"
#include "editor/model/check_images.h"
#include "editor/model/paint.h"
#include "editor/widgets/band_bar.h"
#include "editor/widgets/control_makers.h"
#include "editor/widgets/fixed_row_delegate.h"
#include "platform/actions.h"
#include "platform/dialogs.h"
#include "platform/error_report.h"
#include "platform/image_list.h"
#include "platform/ini_file.h"
#include "tools/file_names.h"
#include "tools/qt_text.h"
#include "window_tools/messages.h"
#include "window_tools/window_setup.h"

const char *const TfrmMain::kHelpPage = "https://www.pellix.example/help/skin-editor";
const char *const TfrmMain::kHelpPageSecond = "https://www.brevatone.example/help/skin-editor";
const char *const TfrmMain::kCaption = "Skin Editor v" PELLIX_VERSION " for Brevatone and Pellix - Quandrel\xC2\xAE";
const char *const TfrmMain::kSaveQuestion = "The skin has been changed.\nDo you want to Save it?";
const char *const TfrmMain::kProjectSaveQuestion = "Save changes to the project?";

// ---------------------------------------------------------------------------
// Start-up values

TfrmMain::TStartup TfrmMain::TStartup::FromCommandLine(int argc, char *const argv[])
{
    TStartup s;
    s.ProgramPath = SelfExecutable();
    for (int i = 1; i < argc; ++i)
        s.Arguments.emplace_back(argv[i]);
    return s;
}

std::string TfrmMain::SettingsFileName() const { return ChangeFileExt(startup_.ProgramPath, "ini"); }

std::string TfrmMain::CatalogueFileName() const { return FileBeside(startup_.ProgramPath, "tarvik.lst"); }

std::string TfrmMain::CatalogueFileName2() const { return FileBeside(startup_.ProgramPath, "tarvik.lst2"); }

QString TfrmMain::CaptionFor(const std::string &path)
{
    if (path.empty())
        return qs(kCaption);
    return qs(kCaption) + QStringLiteral(" [") + QFileInfo(qs(path)).fileName() + QStringLiteral("]");
}

// ---------------------------------------------------------------------------
// Creation

TfrmMain::TfrmMain(const TStartup &startup, QWidget *parent) : QMainWindow(parent), startup_(startup)
{
    setObjectName(QStringLiteral("frmMain"));
    resize(1200, 600);
    setMinimumSize(1100, 400);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setAcceptDrops(true);
    // The window sees every key before the focused control.
    qApp->installEventFilter(this);

    createControls();
    setupFileCommands();
    setupCatalogue();
    setupPaint();
    setupLayout();
    setupEditors();
    setupLed();
    setupMouse();
    setupItemCommands();
    setupProject();
    setupPackage();
    // Abort in the error report ends the program: unsaved changes get the
    // questions of closing first, and Cancel goes back to the program.
    SetAbortHook([this] {
        bool canClose = true;
        FormCloseQuery(canClose);
        return canClose;
    });

    Guarded([this] { FormCreate(); });
    tmrTimer->start();
}

TfrmMain::~TfrmMain()
{
    // The settings are written when the window is hidden, also when the
    // program ends with the window still shown.
    if (isVisible())
        hide();
    qApp->removeEventFilter(this);
    SetAbortHook(nullptr);
    Guarded([this] { FormDestroy(); });
    delete dlgOpen;
    delete dlgSave;
    delete dlgOpenPicture;
    delete dlgProjectOpen;
    delete dlgProjectSave;
    delete dlgColor;
}

void TfrmMain::createControls()
{
    imlMain = new TImageList(this);
    imlMain->setObjectName(QStringLiteral("imlMain"));
    createImages();
    imlCheck = new TImageList(this, 16, 16);
    imlCheck->setObjectName(QStringLiteral("imlCheck"));
    imlCheck->Add(QPixmap::fromImage(checkImage(0)));
    imlCheck->Add(QPixmap::fromImage(checkImage(1)));

    aclMain = new TActionList(this, QStringLiteral("aclMain"));
    aclMain->SetImages(imlMain);
    createActions();
    createMenus();

    splMain = new QSplitter(Qt::Horizontal, this);
    splMain->setObjectName(QStringLiteral("splMain"));
    splMain->setHandleWidth(5);
    splMain->setChildrenCollapsible(false);
    setCentralWidget(splMain);

    createLeftPanel();
    Panel3 = new QFrame(splMain);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto *right = new QVBoxLayout(Panel3);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    createPropertyBar();
    right->addWidget(Panel4);
    createPictureArea();
    right->addWidget(scbMain, 1);
    right->addWidget(pnlInfo);
    splMain->addWidget(Panel1);
    splMain->addWidget(Panel3);
    splMain->setStretchFactor(0, 0);
    splMain->setStretchFactor(1, 1);
    splMain->setSizes({267, 1200 - 267 - 5});

    createBlockPanel();
    createDialogs();

    tmrTimer = new QTimer(this);
    tmrTimer->setObjectName(QStringLiteral("tmrTimer"));
    tmrTimer->setInterval(100);
    connect(tmrTimer, &QTimer::timeout, this, [this] { Guarded([this] { tmrTimerTimer(); }); });
}

void TfrmMain::createLeftPanel()
{
    Panel1 = new QFrame(splMain);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setMinimumWidth(267);
    auto *column = new QVBoxLayout(Panel1);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    ToolBar1 = makeToolBar(Panel1, "ToolBar1", 27);
    ToolButton1 = actionButton(ToolBar1, "ToolButton1", actNew);
    ToolButton2 = actionButton(ToolBar1, "ToolButton2", actOpen, ppuOpen);
    ToolButton3 = actionButton(ToolBar1, "ToolButton3", actSave, ppuSave);
    ToolBar1->addSeparator();
    ToolButton5 = menuButton(ToolBar1, "ToolButton5", imlMain->Icon(imgMove), "Move/Resize", ppuMove);
    ToolButton6 = menuButton(ToolBar1, "ToolButton6", imlMain->Icon(imgLED), "LED store/restore", ppuLED);
    ToolButton7 = actionButton(ToolBar1, "ToolButton7", actPreview, ppuPreview);
    ToolButton8 = menuButton(ToolBar1, "ToolButton8", imlMain->Icon(imgHelp), "Help", ppuHelp);
    column->addWidget(ToolBar1);

    pnlList = new QFrame(Panel1);
    pnlList->setObjectName(QStringLiteral("pnlList"));
    auto *listBar = new QHBoxLayout(pnlList);
    listBar->setContentsMargins(2, 2, 0, 2);
    listBar->setSpacing(2);
    cmbItems = new QComboBox(pnlList);
    cmbItems->setObjectName(QStringLiteral("cmbItems"));
    cmbItems->setEditable(true);
    cmbItems->setInsertPolicy(QComboBox::NoInsert);
    cmbItems->setMaxVisibleItems(24);
    cmbItems->setItemDelegate(new TFixedRowDelegate(19, cmbItems));
    listBar->addWidget(cmbItems, 1);
    ToolBar2 = makeToolBar(pnlList, "ToolBar2", 27);
    ToolButton19 = actionButton(ToolBar2, "ToolButton19", actItemAdd, ppuAdd);
    ToolButton20 = actionButton(ToolBar2, "ToolButton20", actItemDelete);
    listBar->addWidget(ToolBar2);
    column->addWidget(pnlList);

    Splitter2 = new QSplitter(Qt::Vertical, Panel1);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setChildrenCollapsible(false);
    auto *upper = new QWidget(Splitter2);
    auto *upperColumn = new QVBoxLayout(upper);
    upperColumn->setContentsMargins(0, 0, 0, 0);
    upperColumn->setSpacing(0);
    chlMain = new TCheckListBox(upper);
    chlMain->setObjectName(QStringLiteral("chlMain"));
    chlMain->setSelectionMode(QAbstractItemView::ExtendedSelection);
    chlMain->setUniformItemSizes(true);
    chlMain->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(chlMain, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { ppuList->popup(chlMain->viewport()->mapToGlobal(pos)); });
    upperColumn->addWidget(chlMain, 1);

    lblProject = label(upper, "Skin Project", "lblProject", true);
    lblProject->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    lblProject->setAlignment(Qt::AlignCenter);
    lblProject->setFixedHeight(24);
    lblProject->setAutoFillBackground(true);
    SetControlColor(lblProject, TColor(0xFF8204));
    SetControlFontColor(lblProject, clWhite);
    upperColumn->addWidget(lblProject);

    // Smaller buttons, so that all nine fit the panel's width.
    ToolBar3 = makeToolBar(upper, "ToolBar3", 24);
    actionButton(ToolBar3, "ToolButton21", actProjectOpen);
    actionButton(ToolBar3, "ToolButton22", actProjectSave);
    ToolBar3->addSeparator();
    actionButton(ToolBar3, "ToolButton24", actProjectAdd);
    actionButton(ToolBar3, "ToolButton25", actProjectRemove);
    actionButton(ToolBar3, "ToolButton26", actProjectClear);
    ToolBar3->addSeparator();
    actionButton(ToolBar3, "ToolButton28", actProjectUp);
    actionButton(ToolBar3, "ToolButton29", actProjectDown);
    ToolBar3->addSeparator();
    actionButton(ToolBar3, "ToolButton31", actProjectZuzez);
    ToolBar3->addSeparator();
    actionButton(ToolBar3, "ToolButton33", actProjectEdit);
    upperColumn->addWidget(ToolBar3);

    lsbProject = new QListWidget(Splitter2);
    lsbProject->setObjectName(QStringLiteral("lsbProject"));
    lsbProject->setSelectionMode(QAbstractItemView::SingleSelection);
    lsbProject->setItemDelegate(new TFixedRowDelegate(15, lsbProject));
    lsbProject->addItem(QStringLiteral("Add the Main Skin..."));
    Splitter2->addWidget(upper);
    Splitter2->addWidget(lsbProject);
    Splitter2->setStretchFactor(0, 1);
    Splitter2->setStretchFactor(1, 0);
    Splitter2->setSizes({400, 140});
    column->addWidget(Splitter2, 1);
}

void TfrmMain::createPropertyBar()
{
    auto *bar = new TBandBar(52, Panel3);
    Panel4 = bar;
    Panel4->setObjectName(QStringLiteral("Panel4"));
    // A compact font, so that the two rows of editors fit beside each other.
    QFont compact = Panel4->font();
    compact.setPointSizeF(std::min(compact.pointSizeF(), 8.0));
    Panel4->setFont(compact);

    auto *grid = new QGridLayout();
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);
    lblScreen = label(Panel4, "Screen:    ", "lblScreen", true);
    lblScreen->setCursor(Qt::PointingHandCursor);
    // The triangle sits in the blank tail of the caption, after the word.
    const int word = lblScreen->fontMetrics().horizontalAdvance(QStringLiteral("Screen:"));
    lblScreen->setFixedSize(std::max(63, word + 18), 16);
    shpScreen = new TShape(lblScreen);
    shpScreen->setObjectName(QStringLiteral("shpScreen"));
    shpScreen->setGeometry(word + 5, 4, 10, 9);
    speWidth = spinEdit(Panel4, "speWidth", 1, 999, 15);
    speHeight = spinEdit(Panel4, "speHeight", 1, 999, 6);
    chbTAB = new QCheckBox(QStringLiteral("Tab:"), Panel4);
    chbTAB->setObjectName(QStringLiteral("chbTAB"));
    chbTAB->setChecked(true);
    lblTABHeight = label(Panel4, "Height", "lblTABHeight");
    speTABHeight = spinEdit(Panel4, "speTABHeight", 1, 499, 2);
    lblTABCount = label(Panel4, "x Count", "lblTABCount");
    cmbTABCount = dropDownList(Panel4, "cmbTABCount", 40);
    cmbTABCount->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    cmbTABCount->setCurrentIndex(0);
    grid->addWidget(lblScreen, 0, 0);
    grid->addWidget(label(Panel4, "Width"), 0, 1);
    grid->addWidget(speWidth, 0, 2);
    grid->addWidget(label(Panel4, "x Height"), 0, 3);
    grid->addWidget(speHeight, 0, 4);
    grid->addWidget(label(Panel4, "+"), 0, 5);
    grid->addWidget(chbTAB, 0, 6);
    grid->addWidget(lblTABHeight, 0, 7);
    grid->addWidget(speTABHeight, 0, 8);
    grid->addWidget(lblTABCount, 0, 9);
    grid->addWidget(cmbTABCount, 0, 10);

    QStringList subItems;
    for (int i = 1; i <= 24; ++i)
        subItems << QString::number(i);
    cmbItemWidth = dropDownList(Panel4, "cmbItemWidth", 44);
    cmbItemWidth->addItems(subItems);
    cmbItemHeight = dropDownList(Panel4, "cmbItemHeight", 44);
    cmbItemHeight->addItems(subItems);
    cmbItemIndex = dropDownList(Panel4, "cmbItemIndex", 44);
    cmbItemCount = dropDownList(Panel4, "cmbItemCount", 40);
    grid->addWidget(label(Panel4, "Item:", nullptr, true), 1, 0);
    grid->addWidget(label(Panel4, "Width"), 1, 1);
    grid->addWidget(cmbItemWidth, 1, 2);
    grid->addWidget(label(Panel4, "x Height"), 1, 3);
    grid->addWidget(cmbItemHeight, 1, 4);
    grid->addWidget(label(Panel4, "From sub item"), 1, 5, 1, 3);
    grid->addWidget(cmbItemIndex, 1, 8);
    grid->addWidget(label(Panel4, "x Count"), 1, 9);
    grid->addWidget(cmbItemCount, 1, 10);
    bar->addGroup(grid);

    auto *led = new QGridLayout();
    led->setHorizontalSpacing(2);
    led->setVerticalSpacing(2);
    rdbLED = new QRadioButton(QStringLiteral("Global"), Panel4);
    rdbLED->setObjectName(QStringLiteral("rdbLED"));
    rdbLED->setChecked(true);
    rdbItemLED = new QRadioButton(QStringLiteral("Item"), Panel4);
    rdbItemLED->setObjectName(QStringLiteral("rdbItemLED"));
    speLEDX = spinEdit(Panel4, "speLEDX", 0, 100, 80);
    speLEDY = spinEdit(Panel4, "speLEDY", 0, 100, 76);
    speLEDWidth = spinEdit(Panel4, "speLEDWidth", 0, 100, 10);
    speLEDHeight = spinEdit(Panel4, "speLEDHeight", 0, 100, 10);
    speItemLEDX = spinEdit(Panel4, "speItemLEDX", 0, 100, 80);
    speItemLEDY = spinEdit(Panel4, "speItemLEDY", 0, 100, 76);
    speItemLEDWidth = spinEdit(Panel4, "speItemLEDWidth", 0, 100, 10);
    speItemLEDHeight = spinEdit(Panel4, "speItemLEDHeight", 0, 100, 10);
    lblLED1 = label(Panel4, "X", "lblLED1");
    lblLED2 = label(Panel4, "Y", "lblLED2");
    lblLED3 = label(Panel4, "W", "lblLED3");
    lblLED4 = label(Panel4, "H", "lblLED4");
    lblLED5 = label(Panel4, "%", "lblLED5");
    lblItemLED1 = label(Panel4, "X", "lblItemLED1");
    lblItemLED2 = label(Panel4, "Y", "lblItemLED2");
    lblItemLED3 = label(Panel4, "W", "lblItemLED3");
    lblItemLED4 = label(Panel4, "H", "lblItemLED4");
    lblItemLED5 = label(Panel4, "%", "lblItemLED5");
    led->addWidget(label(Panel4, "LED:", nullptr, true), 0, 0);
    led->addWidget(rdbLED, 0, 1);
    led->addWidget(rdbItemLED, 1, 1);
    const std::pair<QLabel *, QSpinBox *> globalRow[] = {
        {lblLED1, speLEDX}, {lblLED2, speLEDY}, {lblLED3, speLEDWidth}, {lblLED4, speLEDHeight}};
    const std::pair<QLabel *, QSpinBox *> itemRow[] = {{lblItemLED1, speItemLEDX},
                                                       {lblItemLED2, speItemLEDY},
                                                       {lblItemLED3, speItemLEDWidth},
                                                       {lblItemLED4, speItemLEDHeight}};
    for (int i = 0; i < 4; ++i) {
        led->addWidget(globalRow[i].first, 0, 2 + 2 * i);
        led->addWidget(globalRow[i].second, 0, 3 + 2 * i);
        led->addWidget(itemRow[i].first, 1, 2 + 2 * i);
        led->addWidget(itemRow[i].second, 1, 3 + 2 * i);
    }
    led->addWidget(lblLED5, 0, 10);
    led->addWidget(lblItemLED5, 1, 10);
    bar->addGroup(led);

    auto *colors = new QGridLayout();
    colors->setHorizontalSpacing(4);
    colors->setVerticalSpacing(0);
    Label22 = label(Panel4, "Colors:", "Label22", true);
    auto colourPanel = [this](const char *name, TColor colour) {
        auto *panel = new QFrame(Panel4);
        panel->setObjectName(qs(name));
        panel->setFixedSize(25, 25);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setCursor(Qt::PointingHandCursor);
        panel->setAutoFillBackground(true);
        SetControlColor(panel, colour);
        return panel;
    };
    pnlLEDColor1 = colourPanel("pnlLEDColor1", clRed);
    pnlLEDColor2 = colourPanel("pnlLEDColor2", clLime);
    colors->addWidget(Label22, 0, 0, 2, 1);
    colors->addWidget(pnlLEDColor1, 0, 1);
    colors->addWidget(pnlLEDColor2, 1, 1);
    bar->addGroup(colors);
}

void TfrmMain::createPictureArea()
{
    scbMain = new QScrollArea(Panel3);
    scbMain->setObjectName(QStringLiteral("scbMain"));
    scbMain->setFrameShape(QFrame::NoFrame);
    scbMain->setWidgetResizable(false);
    scbMain->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetControlColor(scbMain->viewport(), clSilver);
    scbMain->viewport()->setAutoFillBackground(true);
    auto *area = new QWidget();
    area->setObjectName(QStringLiteral("scbMainArea"));
    area->setAutoFillBackground(false);
    scbMain->setWidget(area);

    imgMain = new TImage(area);
    imgMain->setObjectName(QStringLiteral("imgMain"));
    imgMain->SetPicture(QImage(QStringLiteral(":/pictures/initial.jpg")));
    imgMain->setGeometry(0, 0, 1500, 560);
    pnbMain = new TPaintBox(area);
    pnbMain->setObjectName(QStringLiteral("pnbMain"));
    pnbMain->setCursor(Qt::CrossCursor);
    pnbMain->setGeometry(imgMain->geometry());
    // The canvas has the picture's place and size and draws the picture
    // under its overlay.
    imgMain->SetDrawsPicture(false);
    imgWarning = new QLabel(area);
    imgWarning->setObjectName(QStringLiteral("imgWarning"));
    imgWarning->setPixmap(QPixmap::fromImage(warningMark()));
    imgWarning->setFixedSize(48, 48);
    imgWarning->hide();

    pnlInfo = new TCaptionPanel(Panel3);
    pnlInfo->setObjectName(QStringLiteral("pnlInfo"));
    pnlInfo->setFixedHeight(25);
    // The property bar's compact font: the status line fits beside the tools.
    QFont compact = pnlInfo->font();
    compact.setPointSizeF(std::min(compact.pointSizeF(), 8.0));
    pnlInfo->setFont(compact);
    pnlInfo->SetCaption(QStringLiteral("Image"));
    cmbDot = dropDownList(pnlInfo->Tail(), "cmbDot", 120);
    cmbDot->addItems({QStringLiteral("No dot"), QStringLiteral("White small dots"), QStringLiteral("Black small dots"),
                      QStringLiteral("White big dots"), QStringLiteral("Black big dots")});
    cmbDot->setCurrentIndex(1);
    cmbDot->setFixedWidth(std::max(120, cmbDot->sizeHint().width()));  // the longest style name shows whole
    pnlInfo->Tail()->layout()->addWidget(cmbDot);
    ToolBar4 = makeToolBar(pnlInfo->Tail(), "ToolBar4", 25);
    ToolBar4->setIconSize(QSize(18, 18));
    makeFlush(ToolBar4);
    for (TAction *a : {actFit, actFitWidth, actFitHeight, actZoom100, actZoom200, actZoom300})
        actionButton(ToolBar4, ("ToolButton_" + a->objectName().toStdString()).c_str(), a);
    ToolBar4->addSeparator();
    for (TAction *a : {actItemFind, actItemRect, actPan})
        actionButton(ToolBar4, ("ToolButton_" + a->objectName().toStdString()).c_str(), a);
    ToolBar4->addSeparator();
    ToolButton40 = actionButton(ToolBar4, "ToolButton40", actPreview, ppuPreview);
    pnlInfo->Tail()->layout()->addWidget(ToolBar4);
}

void TfrmMain::createBlockPanel()
{
    pnlBlock = new QFrame(this);
    pnlBlock->setObjectName(QStringLiteral("pnlBlock"));
    pnlBlock->setFixedSize(244, 77);
    pnlBlock->setFrameShape(QFrame::Box);
    pnlBlock->setLineWidth(3);
    pnlBlock->setAutoFillBackground(true);
    SetControlFontColor(pnlBlock, clWindowText);
    pnlBlock->setStyleSheet(
        QStringLiteral("QFrame#pnlBlock { border: 3px solid #c0c0c0; background-color: palette(window); }"));
    Label6 = label(pnlBlock, "Block:", "Label6");
    Label6->move(12, 14);
    speBlockWidth = spinEdit(pnlBlock, "speBlockWidth", 1, 999, 10);
    speBlockWidth->setGeometry(51, 11, 50, 21);
    Label7 = label(pnlBlock, "x", "Label7");
    Label7->move(106, 14);
    speBlockHeight = spinEdit(pnlBlock, "speBlockHeight", 1, 999, 10);
    speBlockHeight->setGeometry(118, 11, 50, 21);
    Label13 = label(pnlBlock, "pixels", "Label13");
    Label13->move(175, 14);
    btnBlockOk = new QPushButton(QStringLiteral("Ok"), pnlBlock);
    btnBlockOk->setObjectName(QStringLiteral("btnBlockOk"));
    btnBlockOk->setGeometry(133, 45, 50, 25);
    btnBlockOk->setCursor(Qt::PointingHandCursor);
    btnBlockCancel = new QPushButton(QStringLiteral("Cancel"), pnlBlock);
    btnBlockCancel->setObjectName(QStringLiteral("btnBlockCancel"));
    btnBlockCancel->setGeometry(187, 45, 50, 25);
    btnBlockCancel->setCursor(Qt::PointingHandCursor);
    pnlBlock->hide();
}

void TfrmMain::createDialogs()
{
    dlgOpen = new TOpenDialog();
    dlgOpen->Filter = "Skin and Part Files (*.Skin, *.Part)|*.Skin;*.Part|Skin Files (*.Skin)|*.Skin|Part Files "
                      "(*.Part)|*.Part";
    dlgOpen->DefaultExt = ".Skin";
    dlgOpen->Options = {ofHideReadOnly, ofFileMustExist, ofEnableSizing};

    dlgSave = new TSaveDialog();
    dlgSave->Filter = "Skin Files (*.Skin)|*.Skin|Part Files (*.Part)|*.Part";
    dlgSave->DefaultExt = ".Skin";
    dlgSave->Options = {ofOverwritePrompt, ofHideReadOnly, ofEnableSizing};

    dlgOpenPicture = new TOpenDialog();
    dlgOpenPicture->Title = "Import a Picture";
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
    dlgColor->CustomColors = {clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal,
                              clGray,  clSilver, clRed,   clLime,  clYellow, clBlue, clFuchsia,
                              clAqua,  clWhite,  clMoneyGreen, clSkyBlue, clCream, clMedGray};
}

namespace {

// One action as the window stores it.
struct TActionData
{
    TAction *TfrmMain::*field;
    const char *name;
    const char *caption;
    const char *hint;
    TShortCut shortCut;
    int image;
    const char *category;
    int group;       // radio group; 0 for none
    bool autoCheck;
    bool checked;
    bool visible;
};

constexpr TShortCut kCtrl = scCtrl;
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

static_assert(std::size(kActions) == 58);

} // namespace

void TfrmMain::createActions()
{
    for (const TActionData &d : kActions) {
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
        this->*d.field = a;
    }
}

void TfrmMain::createMenus()
{
    auto menu = [this](const char *name, std::initializer_list<TAction *> entries) {
        auto *m = new QMenu(this);
        m->setObjectName(qs(name));
        for (TAction *a : entries) {
            if (a)
                m->addAction(a);
            else
                m->addSeparator();
        }
        return m;
    };
    TAction *const sep = nullptr;
    ppuOpen = menu("ppuOpen", {actOpen, actImport, sep, actFileList});
    ppuSave = menu("ppuSave", {actSave, actSaveAs});
    ppuMove = menu("ppuMove", {actMoveLeft, actMoveRight, actMoveUp, actMoveDown, sep, actResizeLeft, actResizeRight,
                               actResizeUp, actResizeDown});
    ppuAdd = menu("ppuAdd", {actItemAdd, actItemAddAll, sep, actSelectAll, sep, actItemCopy, actItemPasteAdd,
                             actItemPasteUpdate, actItemCut, actItemDelete, sep, actItemCheck, actItemUncheck, sep,
                             actItemDuplicate, actItemSort});
    ppuHelp = menu("ppuHelp", {actHelp, actAbout});
    ppuLED = menu("ppuLED", {actLEDStoreGlobal, actLEDStoreItem, actLEDStoreColor, sep, actLEDRestoreGlobal,
                             actLEDRestoreItem, actLEDRestoreColor});
    ppuList = menu("ppuList", {actSelectAll, sep, actItemCopy, actItemPasteAdd, actItemPasteUpdate, actItemCut,
                               actItemDelete, sep, actItemCheck, actItemUncheck, sep, actItemDuplicate, actItemSort});
    ppuPreview = menu("ppuPreview", {actPreview, actPreviewText});
}

void TfrmMain::FormCreate()
{
    OSInit(this);
    setWindowTitle(qs(kCaption));
    Modified = false;
    ProjectList.Clear();
    ProjectList.Add("*.Skin");
    MarkProjectSaved();
    ReadCatalogueFile();
    scbMainResize();
    if (chlMain->count() > 0) {
        chlMain->setCurrentRow(0);
        chlMainClick();
    }
    Drawing = false;
    Panning = false;
    KeyState = 0;
}

// ---------------------------------------------------------------------------
// Showing, hiding, closing, destruction

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TfrmMain::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    if (!event->spontaneous())
        FormHide();
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    bool canClose = true;
    if (!Guarded([&] { FormCloseQuery(canClose); }))
        canClose = false;
    if (canClose)
        event->accept();
    else
        event->ignore();
}

void TfrmMain::FormShow()
{
    std::unique_ptr<TIniFile> ini;
    Guarded([&] { ini = std::make_unique<TIniFile>(SettingsFileName()); });
    if (ini) {
        // A last skin that cannot be opened is reported, and the rest of the
        // settings are still read, so that they are not lost at the end.
        const std::string last = ini->ReadString("Main", "FileName", "");
        if (!last.empty())
            Guarded([&] { Open(last); });
        const int dot = ini->ReadInteger("Main", "Dot", cmbDot->currentIndex());
        if (dot >= 0 && dot < cmbDot->count())
            cmbDot->setCurrentIndex(dot);
        StoredGlobalLed = {ini->ReadInteger("Store", "LEDGX", 50), ini->ReadInteger("Store", "LEDGY", 50),
                           ini->ReadInteger("Store", "LEDGW", 10), ini->ReadInteger("Store", "LEDGH", 10)};
        StoredItemLed = {ini->ReadInteger("Store", "LEDIX", 50), ini->ReadInteger("Store", "LEDIY", 50),
                         ini->ReadInteger("Store", "LEDIW", 10), ini->ReadInteger("Store", "LEDIH", 10)};
        StoredColor1 = ini->ReadInteger("Store", "LEDC1", ControlColor(pnlLEDColor1));
        StoredColor2 = ini->ReadInteger("Store", "LEDC2", ControlColor(pnlLEDColor2));
        actPreviewText->SetChecked(ini->ReadBool("Main", "PreviewText", true));
    }
    // A name relative to the folder the program was started in is made
    // full, so that the settings remember a path that the next start finds.
    // On POSIX systems std::filesystem keeps the name's bytes as they are.
    if (!startup_.Arguments.empty())
        OpenByType(std::filesystem::absolute(startup_.Arguments.front()).lexically_normal().string());
}

void TfrmMain::FormHide()
{
    // Written once, as a whole: a failure (a full disk, a read-only folder)
    // leaves the previous settings as they were and is reported.
    Guarded([this] {
        TMemIniFile ini(SettingsFileName());
        ini.WriteString("Main", "FileName", FileName);
        ini.WriteInteger("Main", "Dot", cmbDot->currentIndex());
        ini.WriteInteger("Store", "LEDGX", StoredGlobalLed.X);
        ini.WriteInteger("Store", "LEDGY", StoredGlobalLed.Y);
        ini.WriteInteger("Store", "LEDGW", StoredGlobalLed.W);
        ini.WriteInteger("Store", "LEDGH", StoredGlobalLed.H);
        ini.WriteInteger("Store", "LEDIX", StoredItemLed.X);
        ini.WriteInteger("Store", "LEDIY", StoredItemLed.Y);
        ini.WriteInteger("Store", "LEDIW", StoredItemLed.W);
        ini.WriteInteger("Store", "LEDIH", StoredItemLed.H);
        ini.WriteInteger("Store", "LEDC1", StoredColor1);
        ini.WriteInteger("Store", "LEDC2", StoredColor2);
        ini.WriteBool("Main", "PreviewText", actPreviewText->Checked());
        ini.UpdateFile();
    });
}

void TfrmMain::FormCloseQuery(bool &CanClose)
{
    // The skin first, then the project: Cancel in either keeps the window.
    CanClose = AskSaveChanges() && AskSaveProject();
}

void TfrmMain::FormDestroy()
{
    RemoveAll();
    ProjectList.Clear();
}

void TfrmMain::FormActivate() {}

namespace {

// Asks QUESTION while CHANGED says there are changes; Yes runs SAVE. True
// when the asking command may go on.
bool askToSave(const char *question, const std::function<void()> &save, const std::function<bool()> &changed)
{
    if (!changed())
        return true;
    switch (MessageDlg(question, mtConfirmation, {mbYes, mbNo, mbCancel}, 0)) {
    case mrYes:
        // A save that was cancelled or failed keeps the changes: the asking
        // command must not discard them.
        save();
        return !changed();
    case mrNo:
        return true;
    default:
        return false;
    }
}

} // namespace

bool TfrmMain::AskSaveChanges()
{
    return askToSave(kSaveQuestion, [this] { actSaveExecute(); }, [this] { return Modified; });
}

bool TfrmMain::AskSaveProject()
{
    return askToSave(kProjectSaveQuestion, [this] { actProjectSaveExecute(); }, [this] { return ProjectModified(); });
}

// ---------------------------------------------------------------------------
// Timer, keys and drops

void TfrmMain::tmrTimerTimer()
{
    const int x = scbMain->horizontalScrollBar()->value();
    const int y = scbMain->verticalScrollBar()->value();
    if (x != lastScrollX_ || y != lastScrollY_) {
        lastScrollX_ = x;
        lastScrollY_ = y;
        // Setting other bounds first makes the canvas lay out and repaint
        // even when the picture's bounds did not change.
        pnbMain->setGeometry(geometry());
        pnbMain->setGeometry(imgMain->geometry());
    }

    if (NeedRepaint) {
        NeedRepaint = false;
        // The canvas draws the picture under its overlay, and the picture
        // control under it draws nothing: one repaint of the area they share
        // paints the picture and the overlay once.
        imgMain->parentWidget()->repaint(imgMain->geometry() | pnbMain->geometry());
    }

    const int i = lsbProject->currentRow();
    const bool mainSkin = ProjectList.Count() >= 1 && ProjectList[0] != "*.Skin";
    actProjectSave->SetEnabled(mainSkin);
    actProjectRemove->SetEnabled(i > 0 || (i == 0 && mainSkin));
    actProjectClear->SetEnabled(actProjectSave->Enabled() || ProjectList.Count() > 1);
    actProjectUp->SetEnabled(i > 1);
    actProjectDown->SetEnabled(i > 0 && i < lsbProject->count() - 1);
    actProjectZuzez->SetEnabled(actProjectSave->Enabled());
    actProjectEdit->SetEnabled(i > 0 || (i == 0 && mainSkin));
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    // Events of controls that have no signal for them.
    switch (event->type()) {
    case QEvent::Resize:
        // The scroll box lays out its view only after this event has passed
        // the filter: the picture is laid out for the new size just after.
        if (watched == scbMain && !layoutPending_) {
            layoutPending_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    layoutPending_ = false;
                    Guarded([this] { scbMainResize(); });
                },
                Qt::QueuedConnection);
        }
        return false;
    case QEvent::MouseButtonRelease: {
        // A click: the left button released over the control.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const auto *control = qobject_cast<QWidget *>(watched);
        if (!control || mouse->button() != Qt::LeftButton || !control->rect().contains(mouse->position().toPoint()))
            return false;
        if (watched == pnlLEDColor1 || watched == pnlLEDColor2)
            Guarded([&] { pnlLEDColor1Click(static_cast<QWidget *>(watched)); });
        else if (watched == lblScreen)
            Guarded([this] { lblScreenClick(); });
        return false;
    }
    case QEvent::Enter:
        if (watched == lblScreen)
            Guarded([this] { lblScreenMouseEnter(); });
        return false;
    case QEvent::Leave:
        if (watched == lblScreen)
            Guarded([this] { lblScreenMouseLeave(); });
        return false;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        break;
    default:
        return false;
    }
    // Each key is seen once: at the control that has the focus, or at the
    // window itself when none has.
    auto *widget = qobject_cast<QWidget *>(watched);
    QWidget *focus = QApplication::focusWidget();
    if (!widget || widget->window() != this || (focus ? widget != focus : widget != this))
        return false;
    return PreviewKey(static_cast<QKeyEvent *>(event));
}

void TfrmMain::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent *event)
{
    std::vector<std::string> files;
    // The path's bytes come from its percent-encoded form: decoding to a
    // QString would replace bytes that are not UTF-8.
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            files.push_back(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
    if (files.empty())
        return;
    event->acceptProposedAction();
    Guarded([&] { FormDropFiles(files); });
}

// ---------------------------------------------------------------------------
// Help and About

void TfrmMain::actHelpExecute()
{
    OpenURLOrTell(Language == langPersian ? kHelpPageSecond : kHelpPage);
}

void TfrmMain::actAboutExecute()
{
    About(PELLIX_VERSION, "2022");
}
