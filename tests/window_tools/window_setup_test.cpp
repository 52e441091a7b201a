/*
 * Exercises the window setup helpers with GoogleTest on real Qt widgets: OSInit's menu bar and
 * shortcut conversion, the colour mapping functions and Theme, label-to-static-text conversion,
 * window shapes, and the grid and image-list helpers, then Execute and OpenFolder. Each test
 * builds its widgets on the stack or under a parent on the stack, so Qt's parent ownership frees
 * them when the test ends. The OSInit tests share one shortcut table that is written before the
 * call and checked after it. The Execute tests share a fixture whose temporary folder holds the
 * scripts they run. Visibility checks run only when Q_OS_MACOS is not defined.
 */
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include <QBitmap>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFrame>
#include <QImage>
#include <QLCDNumber>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "platform/actions.h"
#include "platform/colors.h"
#include "platform/image_list.h"
#include "window_tools/controls.h"
#include "window_tools/window_setup.h"

namespace {

// Turns the UTF-8 literals in the tables below into QStrings, since the tables hold plain char
// pointers.
QString qs(const char *s)
{
    return QString::fromUtf8(s);
}

// The text of the single item that OSInit puts at the front of the menu bar, as the OSInit tests
// compare it.
const QString kAppleMenu = QString(QChar(0xF8FF));

// ---------------------------------------------------------------------------
// OSInit

struct Shortcut
{
    // One action as addActions creates it: its shortcut and hint before OSInit, then the shortcut
    // and hint that expectConverted requires afterwards.
    const char *name;
    TShortCut before;
    const char *hintBefore;
    TShortCut after;
    const char *hintAfter;
};

// The rows cover hints that are empty, hints that name no modifier, hints in other casing and
// hints listing two shortcuts. actClose and actHelp keep their shortcut, and actNone has no
// shortcut but still gets its hint rewritten.
const Shortcut kShortcuts[] = {
    {"actSave", 0x4053, "Save (Ctrl+S)", 0x1053, "Save (Command+S)"},
    {"actSaveAs", 0x6053, "Save as (Shift+Ctrl+S)", 0x3053, "Save as (Shift+Command+S)"},
    {"actOpen", 0x404F, "", 0x104F, ""},
    {"actCopy", 0x6043, "", 0x3043, ""},
    {"actClose", 0x8073, "Close (Alt+F4)", 0x8073, "Close (Option+F4)"},
    {"actHelp", 0x0070, "help", 0x0070, "help"},
    {"actNone", 0, "ctrl+alt+x", 0, "Command+Option+x"},
    {"actAll", 0xC041, "CTRL+ALT+A", 0x9041, "Command+Option+A"},
    {"actTwice", 0x4043, "Ctrl+C, ctrl+Ins or Alt+X, alt+Y", 0x1043, "Command+C, Command+Ins or Option+X, Option+Y"},
};

// Creates one TAction per table row, owned by List, so the checks below can find each one by name.
void addActions(TActionList *list)
{
    for (const Shortcut &s : kShortcuts) {
        auto *a = new TAction(list, qs(s.name));
        a->SetShortCut(s.before);
        a->SetHint(s.hintBefore);
    }
}

// Looks each action up by name and compares it with the after columns; the streamed name tells
// which row failed.
void expectConverted(const TActionList *list)
{
    for (const Shortcut &s : kShortcuts) {
        const TAction *a = list->Find(qs(s.name));
        EXPECT_EQ(a->ShortCut(), s.after) << s.name;
        EXPECT_EQ(a->Hint(), s.hintAfter) << s.name;
    }
}

// Checks only the shortcuts, against the before column, for a list that OSInit must leave
// untouched.
void expectUnchanged(const TActionList *list)
{
    for (const Shortcut &s : kShortcuts)
        EXPECT_EQ(list->Find(qs(s.name))->ShortCut(), s.before) << s.name;
}

TEST(OSInitTest, WindowWithoutMainMenuGetsOneHoldingOnlyTheAppleItem)
{
    QMainWindow form;
    auto *list = new TActionList(&form, qs("aclMain"));
    addActions(list);
    // An action list owned by another component is left alone.
    auto *panel = new QFrame(&form);
    auto *other = new TActionList(panel, qs("aclOther"));
    addActions(other);

    // On a main window with no menu bar, OSInit is expected to create one parented to the form,
    // holding just the inserted item with no submenu.
    OSInit(&form);
    auto *bar = qobject_cast<QMenuBar *>(form.menuWidget());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parent(), &form);
    ASSERT_EQ(bar->actions().size(), 1);
    EXPECT_EQ(bar->actions()[0]->text(), kAppleMenu);
    EXPECT_EQ(bar->actions()[0]->menu(), nullptr);
#ifndef Q_OS_MACOS
    // Away from macOS, a bar holding only that item stays hidden even after the window is shown.
    form.show();
    EXPECT_FALSE(bar->isVisible());
#endif
    // The form's own list is converted, while the list under the panel keeps its original
    // shortcuts.
    expectConverted(list);
    expectUnchanged(other);
}

TEST(OSInitTest, AppleItemGoesInFrontOfAnExistingMenu)
{
    QMainWindow form;
    // menuBar() creates the bar here, so OSInit finds one already in place and must insert into it
    // instead of replacing it.
    QMenuBar *bar = form.menuBar();
    bar->addMenu(qs("File"));
    bar->addMenu(qs("Edit"));
    OSInit(&form);
    EXPECT_EQ(form.menuWidget(), bar);
    ASSERT_EQ(bar->actions().size(), 3);
    EXPECT_EQ(bar->actions()[0]->text(), kAppleMenu);
    EXPECT_EQ(bar->actions()[1]->text(), qs("File"));
#ifndef Q_OS_MACOS
    form.show();
    // The bar shows because it holds real menus, but the inserted item itself stays hidden.
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(bar->actions()[0]->isVisible());
#endif
}

TEST(OSInitTest, DialogGetsAMenuBarInItsLayout)
{
    QDialog form;
    // A QDialog has no menu bar slot, so OSInit's bar is expected to end up as the layout's menu
    // bar.
    auto *layout = new QVBoxLayout(&form);
    OSInit(&form);
    auto *bar = form.findChild<QMenuBar *>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(layout->menuBar(), bar);
    EXPECT_EQ(bar->actions().size(), 1);
    // Each run inserts one more item.
    OSInit(&form);
    // The second run reuses the bar already on the dialog, so there is still one bar while the
    // item count rises to two.
    EXPECT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(form.findChildren<QMenuBar *>().size(), 1);
}

TEST(OSInitTest, ControlThatIsNoWindowOnlyConvertsItsActions)
{
    QMainWindow form;
    auto *panel = new QFrame(&form);
    auto *list = new TActionList(panel, qs("aclPanel"));
    addActions(list);
    // Given a plain child widget, OSInit converts the actions under it, but neither the panel nor
    // its window gains a menu bar.
    OSInit(panel);
    expectConverted(list);
    EXPECT_EQ(form.menuWidget(), nullptr);
    EXPECT_TRUE(panel->findChildren<QMenuBar *>().isEmpty());
}

// ---------------------------------------------------------------------------
// Colours

TEST(ThemeColorsTest, EveryDarkColourMapsBackToItsStandardColour)
{
    // Row 0 of ThemeColors is the standard scheme and rows 1 to 4 are the dark ones. Each of the
    // 14 columns must map forward to its dark entry and back again to the standard one.
    for (int scheme = 1; scheme <= 4; ++scheme)
        for (int col = 0; col < 14; ++col) {
            const TColor standard = ThemeColors[0][col];
            EXPECT_EQ(_Color(standard, scheme), ThemeColors[scheme][col]);
            EXPECT_EQ(_Color(_Color(standard, scheme), 0), standard) << scheme << " " << col;
        }
    EXPECT_EQ(_Color(clWhite, 0), clBlack); // found in column 6 of the dark rows
    // A colour found in no row passes through unchanged in both directions, and clFuchsia is kept
    // under every scheme.
    EXPECT_EQ(_Color(0x123456, 1), 0x123456);
    EXPECT_EQ(_Color(0x123456, 0), 0x123456);
    for (int scheme = 0; scheme <= 4; ++scheme)
        EXPECT_EQ(_Color(clFuchsia, scheme), clFuchsia);
}

TEST(ThemeColorsTest, FontColours)
{
    struct Case
    {
        TColor from;
        int scheme;
        TColor to;
    };
    // Forward cases use a dark scheme and backward cases use scheme 0. In a dark scheme,
    // clDefault, clBlack, clText and clWindowText all become clWhite. Under scheme 0, clWhite goes
    // back to clDefault here, whereas _Color turns it into clBlack. clRed and clSilver are
    // unchanged under scheme 1.
    const Case cases[] = {
        {clGray, 1, clSilver},       {clSilver, 0, clGray},     {clBlue, 2, 0xFFEEAA},   {0xFFEEAA, 0, clBlue},
        {clGreen, 3, 0xEEFFAA},      {0xEEFFAA, 0, clGreen},    {clDefault, 4, clWhite}, {clBlack, 1, clWhite},
        {clText, 1, clWhite},        {clWindowText, 1, clWhite}, {clWhite, 0, clDefault}, {clWhite, 1, clWhite},
        {clGray, 0, clGray},         {clBlack, 0, clBlack},     {clRed, 1, clRed},       {clSilver, 1, clSilver},
    };
    for (const Case &c : cases)
        EXPECT_EQ(_ColorFont(c.from, c.scheme), c.to) << std::hex << c.from << " scheme " << c.scheme;
}

TEST(ThemeColorsTest, XorInvertAndLight)
{
    EXPECT_EQ(_XorColor(clBlack), clWhite);
    EXPECT_EQ(_XorColor(clWhite), clBlack);
    // The mixed case shows the result is not a bitwise complement: channels 0x80 and 0xFF both go
    // to 0, while 0x40 goes to 255.
    EXPECT_EQ(_XorColor(RGBToColor(0x80, 0x40, 0xFF)), RGBToColor(0, 255, 0));
    // Each byte is taken from 0xFF, so 0x12, 0x34 and 0x56 become 0xED, 0xCB and 0xA9. A system
    // colour such as clBtnFace is resolved to its RGB value first.
    EXPECT_EQ(_InvertColor(0x123456), 0xEDCBA9);
    EXPECT_EQ(_InvertColor(clBtnFace), _InvertColor(ColorToRGB(clBtnFace)));

    // Each byte is scaled by the percentage. At 200, the bytes 0x20, 0x40 and 0x80 double to 0x40,
    // 0x80 and 0x100, and the last is clamped to 0xFF. At 50 they halve, and 0 or a negative
    // percentage gives black.
    EXPECT_EQ(ColorLight(0x204080, 100), 0x204080);
    EXPECT_EQ(ColorLight(0x204080, 200), 0x4080FF);
    EXPECT_EQ(ColorLight(0x204080, 0), clBlack);
    EXPECT_EQ(ColorLight(0x204080, 50), 0x102040);
    EXPECT_EQ(ColorLight(0x204080, -50), clBlack);
    // Percentages far out of range saturate instead of overflowing.
    EXPECT_EQ(ColorLight(0x204080, std::numeric_limits<int>::max()), clWhite);
    // A zero byte stays zero however large the factor, so only the non-zero bytes saturate.
    EXPECT_EQ(ColorLight(0x200080, std::numeric_limits<int>::max()), 0xFF00FF);
    EXPECT_EQ(ColorLight(0x204080, std::numeric_limits<int>::min()), clBlack);
    // At 100, a system colour comes back as its resolved RGB value rather than as the system
    // colour constant.
    EXPECT_EQ(ColorLight(clBtnFace, 100), ColorToRGB(clBtnFace));
}

// ---------------------------------------------------------------------------
// Theme

// A window holding every class that Theme treats on its own.
struct ThemeWindow
{
    // Each child carries colours that Theme should either map or keep. face and black test the
    // ordinary mapping, white tests the standard-scheme case, and fuchsia tests a colour found in
    // no row. tagged and its child are controls Theme leaves alone, and sheetPanel sits on a tab
    // page. The grid, tree, LCD, stacked widget and tab bar have colour properties of their own.
    ThemeWindow()
    {
        form = std::make_unique<QWidget>();
        face = new QFrame(form.get());
        SetControlColor(face, clBtnFace);
        SetControlFontColor(face, clGreen);
        black = new QLabel(form.get());
        SetControlFontColor(black, clBlack);
        white = new QFrame(form.get());
        SetControlColor(white, clWhite);
        SetControlFontColor(white, clWhite);
        fuchsia = new QFrame(form.get());
        SetControlColor(fuchsia, clFuchsia);
        SetControlFontColor(fuchsia, clFuchsia);
        tagged = new QFrame(form.get());
        // Tag 1 keeps Theme away from this frame and its child, as DarkSchemeAndBack checks.
        SetControlTag(tagged, 1);
        SetControlColor(tagged, clBtnFace);
        taggedChild = new QFrame(tagged);
        SetControlColor(taggedChild, clBtnFace);

        auto *pages = new QTabWidget(form.get());
        // addTab reparents the page widget, so sheetPanel ends up inside the tab widget's page
        // stack.
        auto *sheet = new QWidget;
        pages->addTab(sheet, qs("Page"));
        sheetPanel = new QFrame(sheet);
        SetControlColor(sheetPanel, clBtnFace);

        grid = new QTableWidget(2, 2, form.get());
        grid->setHorizontalHeaderItem(0, new QTableWidgetItem(qs("Name")));
        grid->setItem(0, 0, new QTableWidgetItem(qs("cell")));
        // This gray foreground is what DarkSchemeAndBack expects to turn silver and then come
        // back.
        grid->item(0, 0)->setForeground(QBrush(ColorToQColor(clGray)));
        grid->setItem(0, 1, new QTableWidgetItem(qs("other")));
        tree = new QTreeWidget(form.get());
        SetControlColor(tree, clWindow);
        led = new QLCDNumber(form.get());
        notebook = new QStackedWidget(form.get());
        tabs = new QTabBar(form.get());
        SetControlColor(tabs, clBtnFace);
    }

    // Through Qt parenting the form owns every widget below, so destroying it frees them all; the
    // raw pointers do not own anything.
    std::unique_ptr<QWidget> form;
    QFrame *face, *white, *fuchsia, *tagged, *taggedChild, *sheetPanel;
    QLabel *black;
    QTableWidget *grid;
    QTreeWidget *tree;
    QLCDNumber *led;
    QStackedWidget *notebook;
    QTabBar *tabs;
};

// Maps an unset brush to clDefault, so header items and cells with no colour of their own compare
// as clDefault.
TColor brush(const QBrush &b)
{
    return b.style() == Qt::NoBrush ? clDefault : QColorToColor(b.color());
}

TEST(ThemeTest, DarkSchemeAndBack)
{
    ThemeWindow w;
    // Scheme 1 gives the form itself a background even though none was set on it.
    Theme(w.form.get(), 1);
    EXPECT_EQ(ControlColor(w.form.get()), 0x616060);
    EXPECT_EQ(ControlColor(w.face), 0xA5A4A6);
    EXPECT_EQ(ControlFontColor(w.face), 0xEEFFAA);
    EXPECT_EQ(ControlFontColor(w.black), clWhite);
    // The tagged frame and its child keep clBtnFace, and the tab-page panel is switched to take
    // its parent's colour instead of being mapped.
    EXPECT_EQ(ControlColor(w.tagged), clBtnFace);
    EXPECT_EQ(ControlColor(w.taggedChild), clBtnFace);
    EXPECT_TRUE(ControlParentColor(w.sheetPanel));
    EXPECT_EQ(ControlColor(w.fuchsia), clFuchsia);
    EXPECT_EQ(ControlFontColor(w.fuchsia), clFuchsia);
    // The panel's palette shows the dark colour.
    EXPECT_EQ(QColorToColor(w.face->palette().color(QPalette::Window)), 0xA5A4A6);

    QTableWidgetItem *title = w.grid->horizontalHeaderItem(0);
    EXPECT_EQ(brush(title->foreground()), clWhite);
    EXPECT_EQ(brush(title->background()), 0x616060);
    EXPECT_EQ(brush(w.grid->item(0, 0)->foreground()), clSilver);
    EXPECT_EQ(brush(w.grid->item(0, 1)->foreground()), clDefault); // no title: not in the collection

    // The tree's control colour and its background differ: clWindow maps to one value, while the
    // BackgroundColor property and the Base palette role get another.
    EXPECT_EQ(ControlColor(w.tree), 0x616061);
    EXPECT_EQ(ThemeColorProperty(w.tree, "TreeLineColor"), clSilver);
    EXPECT_EQ(ThemeColorProperty(w.tree, "ExpandSignColor"), clSilver);
    EXPECT_EQ(ThemeColorProperty(w.tree, "SeparatorColor"), clSilver);
    EXPECT_EQ(ThemeColorProperty(w.tree, "BackgroundColor"), 0x717070);
    EXPECT_EQ(QColorToColor(w.tree->palette().color(QPalette::Base)), 0x717070);

    // Coloured although they take their colour from their parent.
    EXPECT_EQ(ControlColor(w.led), 0x616060);
    EXPECT_EQ(ThemeColorProperty(w.led, "BackgroundColor"), 0x616060);
    EXPECT_EQ(ControlColor(w.notebook), 0x616060);

    // The tab bar's own colour follows clBtnFace like the panel does. Its background and scroll
    // mark follow the form's colour, and its font turns white.
    EXPECT_EQ(ControlColor(w.tabs), 0xA5A4A6);
    EXPECT_EQ(ThemeColorProperty(w.tabs, "ColorBg"), 0x616060);
    EXPECT_EQ(ThemeColorProperty(w.tabs, "ColorScrollMark"), 0x616060);
    EXPECT_EQ(ThemeColorProperty(w.tabs, "ColorFont"), clWhite);

    // Scheme 0 restores each mapped colour. Colours that the dark pass added where none were set
    // (form, header item, LCD and tab properties) are reset to clDefault.
    Theme(w.form.get(), 0);
    EXPECT_EQ(ControlColor(w.form.get()), clDefault);
    EXPECT_EQ(ControlColor(w.face), clBtnFace);
    EXPECT_EQ(ControlFontColor(w.face), clGreen);
    EXPECT_EQ(ControlFontColor(w.black), clDefault);
    EXPECT_EQ(brush(title->foreground()), clDefault);
    EXPECT_EQ(brush(title->background()), clDefault);
    EXPECT_EQ(brush(w.grid->item(0, 0)->foreground()), clGray);
    EXPECT_EQ(ControlColor(w.tree), clWindow);
    EXPECT_EQ(ThemeColorProperty(w.tree, "TreeLineColor"), clWindowFrame);
    EXPECT_EQ(ThemeColorProperty(w.tree, "SeparatorColor"), clGray);
    EXPECT_EQ(ThemeColorProperty(w.tree, "BackgroundColor"), clWhite);
    EXPECT_EQ(ThemeColorProperty(w.led, "BackgroundColor"), clDefault);
    EXPECT_EQ(ThemeColorProperty(w.tabs, "ColorBg"), clDefault);
    EXPECT_EQ(ThemeColorProperty(w.tabs, "ColorFont"), clDefault);
    EXPECT_EQ(ControlColor(w.tabs), clBtnFace);
    EXPECT_EQ(ControlColor(w.fuchsia), clFuchsia);
}

TEST(ThemeTest, StandardSchemeOnAControlNeverDarkened)
{
    ThemeWindow w;
    // Scheme 0 maps controls even if they were never darkened. The white background becomes
    // clBlack and the white font becomes clDefault, matching _Color and _ColorFont with scheme 0.
    Theme(w.form.get(), 0);
    EXPECT_EQ(ControlColor(w.white), clBlack);
    EXPECT_EQ(ControlFontColor(w.white), clDefault);
    EXPECT_EQ(ControlColor(w.face), clBtnFace);
    EXPECT_EQ(ControlFontColor(w.face), clGreen);
    // ParentColor is cleared on the tab-page panel even though no dark pass came first.
    EXPECT_FALSE(ControlParentColor(w.sheetPanel));
}

TEST(ThemeTest, EveryDarkSchemeMapsThePanel)
{
    // Each scheme gets a fresh window. Theme on the panel alone maps it to column 1 of the dark
    // row, the column whose standard entry this expectation takes to be clBtnFace, and scheme 0
    // restores it.
    for (int scheme = 1; scheme <= 4; ++scheme) {
        ThemeWindow w;
        Theme(w.face, scheme);
        EXPECT_EQ(ControlColor(w.face), ThemeColors[scheme][1]);
        Theme(w.face, 0);
        EXPECT_EQ(ControlColor(w.face), clBtnFace);
    }
}

// ---------------------------------------------------------------------------
// Labels, shapes, grids, image lists

TEST(ConvertLabelsTest, EveryLabelBecomesAStaticText)
{
    // The labels sit in a layout, free in a panel, one level deeper, and hidden, to show that
    // every QLabel under the form is replaced wherever it is.
    QWidget form;
    auto *panel = new QFrame(&form);
    panel->setObjectName(qs("pnlMain"));
    auto *layout = new QVBoxLayout(panel);
    auto *first = new QLabel(qs("First"), panel);
    first->setObjectName(qs("lblFirst"));
    layout->addWidget(first);
    auto *inner = new QFrame(panel);
    inner->setObjectName(qs("pnlFree"));
    auto *last = new QLabel(qs("Last"), panel);
    last->setObjectName(qs("lblLast"));
    last->setToolTip(qs("The last one"));
    last->setAlignment(Qt::AlignRight);
    last->setGeometry(5, 6, 70, 20);
    last->setEnabled(false);
    SetControlTag(last, 42);
    SetControlFontColor(last, clRed);
    SetControlColor(last, clYellow);
    auto *nested = new QLabel(qs("Nested"), inner);
    nested->setObjectName(qs("lblNested"));
    // Pop-up menus: one through a handler of the label's request, one made
    // of the label's own actions.
    nested->setContextMenuPolicy(Qt::CustomContextMenu);
    // The handler stays connected to the original label, yet a request sent to its static text
    // must still reach it.
    QPoint menuAt;
    QObject::connect(nested, &QWidget::customContextMenuRequested, [&menuAt](const QPoint &p) { menuAt = p; });
    first->setContextMenuPolicy(Qt::ActionsContextMenu);
    first->addAction(new QAction(qs("Copy"), first));
    auto *hidden = new QLabel(qs("Hidden"), panel);
    hidden->setObjectName(qs("lblHidden"));
    hidden->hide();
    // The form is shown before conversion so that visibility means something: the hidden label's
    // replacement must stay hidden and the others visible.
    form.show();

    ConvertLabelsToStaticTexts(&form);

    // Each original survives, hidden, under its name with a "__" prefix, while its static text
    // takes the original name, text and parent.
    for (const char *name : {"lblFirst", "lblLast", "lblNested", "lblHidden"}) {
        auto *text = form.findChild<TStaticText *>(qs(name));
        ASSERT_NE(text, nullptr) << name;
        auto *label = form.findChild<QLabel *>(QStringLiteral("__") + qs(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_FALSE(qobject_cast<TStaticText *>(label));
        EXPECT_TRUE(label->isHidden());
        EXPECT_EQ(text->text(), label->text());
        EXPECT_EQ(text->parentWidget(), label->parentWidget());
    }
    // Four labels give four static texts, so the renamed originals are not converted a second
    // time.
    EXPECT_EQ(form.findChildren<TStaticText *>().size(), 4);
    auto *text = form.findChild<TStaticText *>(qs("lblLast"));
    EXPECT_EQ(text->toolTip(), qs("The last one"));
    EXPECT_EQ(text->alignment(), Qt::AlignRight);
    EXPECT_EQ(text->geometry(), QRect(5, 6, 70, 20));
    EXPECT_FALSE(text->isEnabled());
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(ControlTag(text), 42);
    EXPECT_EQ(ControlFontColor(text), clRed);
    EXPECT_EQ(ControlColor(text), clYellow);
    EXPECT_TRUE(form.findChild<TStaticText *>(qs("lblHidden"))->isHidden());
    auto *firstText = form.findChild<TStaticText *>(qs("lblFirst"));
    EXPECT_EQ(firstText->contextMenuPolicy(), Qt::ActionsContextMenu);
    // The static text carries the same QAction objects as the label.
    EXPECT_EQ(firstText->actions(), first->actions());
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(3, 4), QPoint(3, 4));
    QCoreApplication::sendEvent(form.findChild<TStaticText *>(qs("lblNested")), &request);
    EXPECT_EQ(menuAt, QPoint(3, 4));
    // The static text takes the label's place in the layout.
    EXPECT_EQ(layout->indexOf(form.findChild<TStaticText *>(qs("lblFirst"))), 0);
    EXPECT_EQ(layout->indexOf(first), -1);

    // A label given directly is converted too.
    QLabel alone(qs("Alone"));
    alone.setObjectName(qs("lblAlone"));
    ConvertLabelsToStaticTexts(&alone);
    EXPECT_EQ(alone.objectName(), qs("__lblAlone"));
    EXPECT_TRUE(alone.isHidden());
}

TEST(FormShapeTest, RoundRectMask)
{
    QWidget form;
    form.resize(100, 60);
    // Radii of 0 give a mask covering the whole 100 by 60 rectangle, corners included.
    FormShapeRoundRect(&form, 0, 0);
    const QRegion full = form.mask();
    for (QPoint p : {QPoint(0, 0), QPoint(99, 0), QPoint(0, 59), QPoint(99, 59), QPoint(50, 30)})
        EXPECT_TRUE(full.contains(p)) << p.x() << "," << p.y();

    // With radii 10 and 20, all four corner pixels fall outside the mask, while edge midpoints and
    // points inside the curves stay in.
    FormShapeRoundRect(&form, 10, 20);
    const QRegion round = form.mask();
    for (QPoint p : {QPoint(0, 0), QPoint(99, 0), QPoint(0, 59), QPoint(99, 59)})
        EXPECT_FALSE(round.contains(p)) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(50, 0), QPoint(50, 59), QPoint(0, 30), QPoint(99, 30), QPoint(10, 10), QPoint(85, 45)})
        EXPECT_TRUE(round.contains(p)) << p.x() << "," << p.y();
    // The smaller left radius leaves more of the left corner visible.
    EXPECT_TRUE(round.contains(QPoint(4, 4)));
    EXPECT_FALSE(round.contains(QPoint(95, 4)));

    QImage picture(120, 80, QImage::Format_RGB32);
    // Shaping by an image resizes the form to the image's size.
    FormShapeImage(&form, picture);
    EXPECT_EQ(form.size(), QSize(120, 80));
}

TEST(StringGridTest, SelectedRowCount)
{
    // A grid with no rows, or with rows but no columns, counts nothing.
    QTableWidget empty;
    EXPECT_EQ(StringGridSelectedRowCount(&empty), 0);
    QTableWidget noColumns(4, 0);
    EXPECT_EQ(StringGridSelectedRowCount(&noColumns), 0);

    QTableWidget grid(5, 2);
    EXPECT_EQ(StringGridSelectedRowCount(&grid), 0);
    grid.setSelectionMode(QAbstractItemView::MultiSelection);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.selectRow(1);
    grid.selectRow(3);
    // Selecting rows 1 and 3 as whole rows counts two.
    EXPECT_EQ(StringGridSelectedRowCount(&grid), 2);
    grid.clearSelection();
    grid.setSelectionBehavior(QAbstractItemView::SelectItems);
    grid.setCurrentCell(4, 1, QItemSelectionModel::Select); // not in the first column
    EXPECT_EQ(StringGridSelectedRowCount(&grid), 0);
    // Only a selected cell in the first column makes its row count.
    grid.setCurrentCell(0, 0, QItemSelectionModel::Select);
    EXPECT_EQ(StringGridSelectedRowCount(&grid), 1);
}

TEST(ScaleImageListTest, RedrawsEveryPictureAtTheNewSize)
{
    // The list starts at 16 by 16 and holds one red and one blue square.
    TImageList list(nullptr, 16, 16);
    for (QColor c : {QColor(Qt::red), QColor(Qt::blue)}) {
        QPixmap p(16, 16);
        p.fill(c);
        list.Add(p);
    }
    ScaleImageList(&list, 32, 24);
    EXPECT_EQ(list.Width(), 32);
    EXPECT_EQ(list.Height(), 24);
    ASSERT_EQ(list.Count(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(list.Image(i).size(), QSize(32, 24));
    // The centre pixel of each 32 by 24 picture keeps its square's colour, so the content is
    // scaled rather than lost.
    EXPECT_EQ(list.Image(0).toImage().pixelColor(16, 12), QColor(Qt::red));
    EXPECT_EQ(list.Image(1).toImage().pixelColor(16, 12), QColor(Qt::blue));

    // An empty list still takes on the new size.
    TImageList none(nullptr, 16, 16);
    ScaleImageList(&none, 8, 8);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(none.Width(), 8);
}

// ---------------------------------------------------------------------------
// Execute

class ExecuteTest : public ::testing::Test
{
protected:
    // Paths point into the fixture's temporary folder, which QTemporaryDir removes along with its
    // contents when the fixture is destroyed.
    std::string path(const std::string &name) const { return dir_.path().toStdString() + "/" + name; }

    // An executable shell script in the temporary folder.
    std::string script(const std::string &name, const std::string &body) const
    {
        const std::string file = path(name);
        // The temporary ofstream is flushed and closed at the end of this statement, before the
        // permissions change and the script runs.
        std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
        // owner_all replaces the permissions with read, write and execute for the owner only, so
        // the script can be run directly by its path.
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
        return file;
    }

    static std::string read(const std::string &file)
    {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    QTemporaryDir dir_;
};

TEST_F(ExecuteTest, ExitCodeOfAProgramThatWasWaitedFor)
{
    // With the fourth argument true, Execute waits and returns the exit status, whatever the third
    // argument is.
    EXPECT_EQ(Execute(script("three.sh", "exit 3"), "", true, true), 3);
    EXPECT_EQ(Execute(script("zero.sh", "exit 0"), "", false, true), 0);
}

TEST_F(ExecuteTest, MissingOrCrashingProgramGivesMinusOne)
{
    // A program that cannot start gives -1 whether or not it is waited for, and a script killed by
    // a signal also gives -1.
    EXPECT_EQ(Execute(path("missing"), "x", true, true), -1);
    EXPECT_EQ(Execute(path("missing"), "x", true, false), -1);
    EXPECT_EQ(Execute(script("crash.sh", "kill -9 $$"), "", true, true), -1);
}

TEST_F(ExecuteTest, ParametersAreOneArgumentAndNeverSeenByAShell)
{
    const std::string out = path("args.txt");
    // The script records its argument count and first argument. The parameter text is full of
    // shell syntax, yet the expected "1|" plus the unchanged text, with neither marker file
    // created, shows it arrives as one argument, unsplit and unexpanded.
    const std::string echo = script("args.sh", "printf '%s|%s' \"$#\" \"$1\" > '" + out + "'");
    const std::string parameters = "a b; touch " + path("pwned") + " $(touch " + path("pwned2") + ") *";
    EXPECT_EQ(Execute(echo, parameters, true, true), 0);
    EXPECT_EQ(read(out), "1|" + parameters);
    EXPECT_FALSE(std::filesystem::exists(path("pwned")));
    EXPECT_FALSE(std::filesystem::exists(path("pwned2")));

    // An empty parameter string gives no argument at all, rather than one empty argument.
    EXPECT_EQ(Execute(echo, "", true, true), 0);
    EXPECT_EQ(read(out), "0|");
}

TEST_F(ExecuteTest, ProgramReadingItsInputEndsAndItsOutputIsNotKept)
{
    // Its input is empty rather than a pipe that stays open, so waiting for
    // it ends; what it writes goes where this program's output goes.
    EXPECT_EQ(Execute(script("reads.sh", "cat > /dev/null; echo done; exit 4"), "", true, true), 4);
}

TEST_F(ExecuteTest, WithoutWaitReturnsAtOnce)
{
    // A two-second sleep started without waiting must return 0 well before those two seconds are
    // up.
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(Execute("sleep", "2", false, false), 0);
    EXPECT_LT(clock.elapsed(), 1500);
}

TEST(OpenFolderTest, DoesNothing)
{
    // Only the return value of 0 is checked here.
    EXPECT_EQ(OpenFolder("/tmp"), 0);
}

} // namespace
