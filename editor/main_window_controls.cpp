/*
 * Builds the main window's widget tree in code: image lists, actions and menus first, then a
 * horizontal splitter. Its left pane holds the item combo, check list and project list; its right
 * pane stacks Panel4, the scrolling picture area and the status strip. createControls is the entry
 * point and calls the other builders in a fixed order, because later steps read fields that
 * earlier ones set. The tool buttons need the actions and icons, and the right column adds Panel4
 * only after createPropertyBar has run. The block-size panel is a hidden frame placed directly on
 * the window, outside every layout.
 */
#include "editor/main_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "editor/model/check_images.h"
#include "editor/model/paint_mark.h"
#include "editor/widgets/control_makers.h"
#include "editor/widgets/fixed_row_delegate.h"
#include "platform/actions.h"
#include "platform/error_report.h"
#include "platform/image_list.h"

void TfrmMain::createControls()
{
    // imlMain must exist before createImages, which fills it, and before the actions are given it
    // as their image source.
    imlMain = new TImageList(this);
    imlMain->setObjectName(QStringLiteral("imlMain"));
    createImages();
    imlCheck = new TImageList(this, 16, 16);
    imlCheck->setObjectName(QStringLiteral("imlCheck"));
    // Adding checkImage(0) and then checkImage(1) puts each picture at the list index equal to its
    // argument.
    imlCheck->Add(QPixmap::fromImage(checkImage(0)));
    imlCheck->Add(QPixmap::fromImage(checkImage(1)));

    aclMain = new TActionList(this, QStringLiteral("aclMain"));
    // The action list receives imlMain before createActions runs, so the actions can refer to
    // their images by index; the actions must exist before any tool button below is bound to one.
    aclMain->SetImages(imlMain);
    createActions();
    createMenus();

    splMain = new QSplitter(Qt::Horizontal, this);
    splMain->setObjectName(QStringLiteral("splMain"));
    splMain->setHandleWidth(5);
    // Because the panes cannot collapse, neither can be dragged down to zero width.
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
    // With stretch 0 on the left and 1 on the right, extra window width goes only to the picture
    // side.
    splMain->setStretchFactor(0, 0);
    splMain->setStretchFactor(1, 1);
    // The left pane starts at 267, matching Panel1's minimum width; the right pane gets 1200 − 267
    // − 5 = 928, which leaves room for the 5-pixel handle.
    splMain->setSizes({267, 1200 - 267 - 5});

    createBlockPanel();
    createDialogs();

    // The 100 ms timer is created but not started here; each tick runs tmrTimerTimer under
    // Guarded.
    tmrTimer = new QTimer(this);
    tmrTimer->setObjectName(QStringLiteral("tmrTimer"));
    tmrTimer->setInterval(100);
    connect(tmrTimer, &QTimer::timeout, this, [this] { Guarded([this] { tmrTimerTimer(); }); });
}

void TfrmMain::createLeftPanel()
{
    Panel1 = new QFrame(splMain);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // This minimum equals the initial splitter size given to this pane, so the left pane cannot be
    // dragged narrower than it starts.
    Panel1->setMinimumWidth(267);
    auto *column = new QVBoxLayout(Panel1);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    ToolBar1 = makeToolBar(Panel1, "ToolBar1", 27);
    ToolButton1 = actionButton(ToolBar1, "ToolButton1", actNew);
    ToolButton2 = actionButton(ToolBar1, "ToolButton2", actOpen, ppuOpen);
    ToolButton3 = actionButton(ToolBar1, "ToolButton3", actSave, ppuSave);
    ToolBar1->addSeparator();
    // These buttons have no action; each one takes its icon from imlMain by image index, a text
    // and the popup menu it opens.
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
    // NoInsert keeps typed text from being added to the list as a new entry; the text only
    // searches the entries.
    cmbItems->setInsertPolicy(QComboBox::NoInsert);
    cmbItems->setMaxVisibleItems(24);
    // The delegate fixes each drop-down row at 19 pixels, so 24 visible rows give the list a
    // predictable height.
    cmbItems->setItemDelegate(new TFixedRowDelegate(19, cmbItems));
    listBar->addWidget(cmbItems, 1);
    ToolBar2 = makeToolBar(pnlList, "ToolBar2", 27);
    ToolButton19 = actionButton(ToolBar2, "ToolButton19", actItemAdd, ppuAdd);
    ToolButton20 = actionButton(ToolBar2, "ToolButton20", actItemDelete);
    listBar->addWidget(ToolBar2);
    column->addWidget(pnlList);

    // The upper part holds the check list, the caption and the project tool bar; the lower part
    // holds the project list.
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
    // Without auto-fill the label paints no background, and the colour set on the next line would
    // not show.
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
    // The project list starts with one hint row before any skin has been added.
    lsbProject->addItem(QStringLiteral("Add the Main Skin..."));
    Splitter2->addWidget(upper);
    Splitter2->addWidget(lsbProject);
    // Extra height goes to the upper part; the project list keeps its share, starting at 140
    // against 400.
    Splitter2->setStretchFactor(0, 1);
    Splitter2->setStretchFactor(1, 0);
    Splitter2->setSizes({400, 140});
    column->addWidget(Splitter2, 1);
}

void TfrmMain::createPictureArea()
{
    scbMain = new QScrollArea(Panel3);
    scbMain->setObjectName(QStringLiteral("scbMain"));
    scbMain->setFrameShape(QFrame::NoFrame);
    // The area keeps the size set on it rather than following the viewport, so scroll bars appear
    // once the picture is larger than the view.
    scbMain->setWidgetResizable(false);
    scbMain->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetControlColor(scbMain->viewport(), clSilver);
    scbMain->viewport()->setAutoFillBackground(true);
    auto *area = new QWidget();
    area->setObjectName(QStringLiteral("scbMainArea"));
    // The area does not paint its own background, so the silver of the viewport shows around the
    // picture.
    area->setAutoFillBackground(false);
    scbMain->setWidget(area);

    imgMain = new TImage(area);
    imgMain->setObjectName(QStringLiteral("imgMain"));
    imgMain->Stretch = true;
    imgMain->SetPicture(QImage(QStringLiteral(":/pictures/initial.jpg")));
    // pnbMain copies this geometry on the next lines, so the picture must be placed and sized
    // before the canvas is created.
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
    // The warning mark is 48 by 48 and stays hidden until other code shows it.
    imgWarning->hide();

    pnlInfo = new TCaptionPanel(Panel3);
    pnlInfo->setObjectName(QStringLiteral("pnlInfo"));
    pnlInfo->setFixedHeight(25);
    // The property bar's compact font: the status line fits beside the tools.
    QFont compact = pnlInfo->font();
    // std::min only shrinks the font: a 9 pt font becomes 8, while a 7 pt font stays 7.
    compact.setPointSizeF(std::min(compact.pointSizeF(), 8.0));
    pnlInfo->setFont(compact);
    pnlInfo->SetCaption(QStringLiteral("Image"));
    cmbDot = dropDownList(pnlInfo->Tail(), "cmbDot", 120);
    cmbDot->addItems({QStringLiteral("No dot"), QStringLiteral("White small dots"), QStringLiteral("Black small dots"),
                      QStringLiteral("White big dots"), QStringLiteral("Black big dots")});
    // Index 1, "White small dots", is the initial dot style.
    cmbDot->setCurrentIndex(1);
    cmbDot->setFixedWidth(std::max(120, cmbDot->sizeHint().width()));  // the longest style name shows whole
    pnlInfo->Tail()->layout()->addWidget(cmbDot);
    ToolBar4 = makeToolBar(pnlInfo->Tail(), "ToolBar4", 25);
    ToolBar4->setIconSize(QSize(18, 18));
    makeFlush(ToolBar4);
    // Each button's object name is "ToolButton_" followed by its action's object name, so the
    // looped buttons need no fixed names.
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
    // The panel has a fixed size and is placed on the window without a layout, so the positions
    // below are absolute pixels inside it.
    pnlBlock->setFixedSize(244, 77);
    pnlBlock->setFrameShape(QFrame::Box);
    pnlBlock->setLineWidth(3);
    pnlBlock->setAutoFillBackground(true);
    SetControlFontColor(pnlBlock, clWindowText);
    pnlBlock->setStyleSheet(
        QStringLiteral("QFrame#pnlBlock { border: 3px solid #c0c0c0; background-color: palette(window); }"));
    Label6 = label(pnlBlock, "Block:", "Label6");
    Label6->move(12, 14);
    // Both size editors accept 1 to 999 and start at 10.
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
