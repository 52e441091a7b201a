/*
 * Adapts windows after they are built: it adds the application-menu item and Command shortcuts,
 * recolours a control tree by scheme, swaps labels for static texts, shapes windows, and offers
 * grid, image-list, process and colour helpers. Theme walks the tree through childControls, maps
 * control colours with _Color and font colours with _ColorFont, and hands per-class work to
 * themeGrid, themeTree, themeLed and themeTabs. Colours with no Qt counterpart are kept as dynamic
 * properties (setThemeColorProperty, read back by ThemeColorProperty), and some are mirrored into
 * palette roles by showColor. The const tables ThemeColors and ThemeTreeBackground are the only
 * data shared between these routines.
 */
#include "window_tools/window_setup.h"

#include <algorithm>

#include <QBitmap>
#include <QImage>
#include <QLCDNumber>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include "platform/actions.h"
#include "platform/image_list.h"
#include "tools/qt_text.h"
#include "tools/strings.h"
#include "window_tools/controls.h"

// _Color finds a colour by column; for example, scheme 2 maps clBtnFace (row 0, column 1) to
// 0xB0A092, and scheme 0 maps 0xB0A092 back to clBtnFace. A value present in several columns of
// the dark rows maps back by its lowest column.
const TColor ThemeColors[5][14] = {
    {clDefault, clBtnFace, clWindow, clWhite, clSilver, clGray, clBlack, 0xA0A0A0, 0x999999, 0xD7D7D7, clSkyBlue,
     clMoneyGreen, 0xC86432, 0xDB926F},
    {0x616060, 0xA5A4A6, 0x616061, 0x616062, 0x616063, 0x313030, 0xFFFFFF, 0x414040, 0x393838, 0x878787, 0xFF0000,
     0x008000, 0xEFEEEE, 0xDEDDDD},
    {0x706050, 0xB0A092, 0x706051, 0x706052, 0x706053, 0x403020, 0xFFFFFF, 0x504030, 0x493929, 0x978777, 0xFF0000,
     0x008000, 0xFFEECC, 0xFFEEEE},
    {0x607050, 0xA0B092, 0x607051, 0x607052, 0x607053, 0x304020, 0xFFFFFF, 0x405030, 0x394929, 0x879777, 0xFF0000,
     0x008000, 0xEEFFCC, 0xEEFFEE},
    {0x506070, 0x90A0B2, 0x506071, 0x506072, 0x506073, 0x203040, 0xFFFFFF, 0x304050, 0x293949, 0x778797, 0xFF0000,
     0x008000, 0xCCEEFF, 0xEEEEFF},
};

// Indexed by the scheme, so Scheme must lie from 0 to 4, like the rows of ThemeColors.
const TColor ThemeTreeBackground[5] = {clWhite, 0x717070, 0x887766, 0x778866, 0x667788};

namespace {

// The caption of the application-menu item: U+F8FF.
const char *const kAppleMenuCaption = "\xEF\xA3\xBF";

bool isAppleMenuItem(const QAction *action)
{
    // The item is recognised only by its caption, so any action with this caption counts as one.
    return action->text() == qs(kAppleMenuCaption);
}

// The window's main menu, or null.
QMenuBar *mainMenu(QWidget *form)
{
    // A main window whose menu widget is not a QMenuBar gives null here, and OSInit then creates a
    // new bar.
    if (auto *window = qobject_cast<QMainWindow *>(form))
        return qobject_cast<QMenuBar *>(window->menuWidget());
    return form->findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly);
}

// A main menu owned by the window and installed as its menu.
QMenuBar *createMainMenu(QWidget *form)
{
    auto *bar = new QMenuBar(form);
    if (auto *window = qobject_cast<QMainWindow *>(form))
        window->setMenuBar(bar);
    else if (form->layout())
        form->layout()->setMenuBar(bar);
    // On a plain widget without a layout, the bar is only a child and is not placed by any layout.
    return bar;
}

template <class T> QList<T *> ownedChildren(const QObject *owner)
{
    return owner->findChildren<T *>(QString(), Qt::FindDirectChildrenOnly);
}

// The child controls of W, in child order (windows of their own excluded).
QList<QWidget *> childControls(const QWidget *w)
{
    QList<QWidget *> result;
    for (QObject *child : w->children())
        if (auto *cw = qobject_cast<QWidget *>(child); cw && !cw->isWindow())
            result.append(cw);
    return result;
}

// A panel is a plain QFrame; subclasses are other controls.
bool isPanel(const QWidget *w)
{
    return w->metaObject() == &QFrame::staticMetaObject;
}

// A page of a tab widget.
bool isTabSheet(const QWidget *w)
{
    const QWidget *stack = w ? w->parentWidget() : nullptr;
    return stack && qobject_cast<const QStackedWidget *>(stack) &&
           qobject_cast<const QTabWidget *>(stack->parentWidget());
}

TColor brushColor(const QBrush &b)
{
    // NoBrush and clDefault stand for each other, so a default foreground or background goes
    // through the scheme mapping and returns as a default brush.
    return b.style() == Qt::NoBrush ? clDefault : QColorToColor(b.color());
}

QBrush colorBrush(TColor c)
{
    return c == clDefault ? QBrush() : QBrush(ColorToQColor(c));
}

void setThemeColorProperty(QWidget *w, const char *name, TColor c)
{
    w->setProperty(name, c);
}

// Shows a class colour in a palette role of the control (clDefault: the
// role stays as it is).
void showColor(QWidget *w, QPalette::ColorRole role, TColor c)
{
    if (c == clDefault)
        return;
    QPalette pal = w->palette();
    pal.setColor(role, ColorToQColor(c));
    w->setPalette(pal);
}

void mapColorProperty(QWidget *w, const char *name, TColor (*map)(TColor, int), int scheme)
{
    // A property never set reads as clDefault, which _Color treats like any other colour; in
    // scheme 1 it becomes 0x616060.
    setThemeColorProperty(w, name, map(ThemeColorProperty(w, name), scheme));
}

void themeTree(QTreeWidget *tree, int scheme)
{
    const bool dark = scheme != 0;
    const TColor lines = dark ? clSilver : clWindowFrame;
    setThemeColorProperty(tree, "TreeLineColor", lines);
    setThemeColorProperty(tree, "ExpandSignColor", lines);
    setThemeColorProperty(tree, "SeparatorColor", dark ? clSilver : clGray);
    // The scheme indexes the table directly, so it must be 1 to 4 whenever it is not 0.
    const TColor background = dark ? ThemeTreeBackground[scheme] : clWhite;
    setThemeColorProperty(tree, "BackgroundColor", background);
    showColor(tree, QPalette::Base, background);
}

void themeLed(QLCDNumber *led, int scheme)
{
    mapColorProperty(led, "BackgroundColor", _Color, scheme);
    mapColorProperty(led, "LedColor", _Color, scheme);
    // The palette is set after the properties are mapped, so it shows the mapped colours.
    showColor(led, QPalette::Window, ThemeColorProperty(led, "BackgroundColor"));
    showColor(led, QPalette::WindowText, ThemeColorProperty(led, "LedColor"));
}

void themeTabs(QTabBar *tabs, int scheme)
{
    for (const char *name : {"ColorBg", "ColorBorderActive", "ColorBorderPassive", "ColorSeparator", "ColorTabActive",
                             "ColorTabPassive", "ColorTabOver", "ColorActiveMark", "ColorCloseBg", "ColorCloseBgOver",
                             "ColorCloseBorderOver", "ColorCloseX", "ColorCloseXOver", "ColorArrow", "ColorArrowOver",
                             "ColorDropMark", "ColorScrollMark"})
        mapColorProperty(tabs, name, _Color, scheme);
    mapColorProperty(tabs, "ColorFont", _ColorFont, scheme);
    showColor(tabs, QPalette::Window, ThemeColorProperty(tabs, "ColorBg"));
    showColor(tabs, QPalette::WindowText, ThemeColorProperty(tabs, "ColorFont"));
    showColor(tabs, QPalette::ButtonText, ThemeColorProperty(tabs, "ColorFont"));
}

// The columns of the grid's column collection are those with a title item.
void themeGrid(QTableWidget *grid, int scheme)
{
    for (int c = 0; c < grid->columnCount(); ++c) {
        QTableWidgetItem *title = grid->horizontalHeaderItem(c);
        if (!title)
            continue;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (QTableWidgetItem *cell = grid->item(r, c))
                cell->setForeground(colorBrush(_ColorFont(brushColor(cell->foreground()), scheme)));
        // The title's text uses the font mapping and its background the control mapping; for
        // example, a default title text in a dark scheme becomes clWhite.
        title->setForeground(colorBrush(_ColorFont(brushColor(title->foreground()), scheme)));
        title->setBackground(colorBrush(_Color(brushColor(title->background()), scheme)));
    }
}

// The label's place, look and state go to the static text that replaces it.
void copyLabel(QLabel *label, QLabel *text)
{
    text->setText(label->text());
    SetControlTag(text, ControlTag(label));
    text->setGeometry(label->geometry());
    text->setContextMenuPolicy(label->contextMenuPolicy());
    text->addActions(label->actions());
    // A pop-up menu shown by a handler of the label's request shows for the
    // static text too.
    QObject::connect(text, &QWidget::customContextMenuRequested, label, &QWidget::customContextMenuRequested);
    // The cursor and font are copied only when they were set on the label, so otherwise the static
    // text keeps inheriting them from its parent.
    if (label->testAttribute(Qt::WA_SetCursor))
        text->setCursor(label->cursor());
    if (!ControlParentColor(label))
        SetControlColor(text, ControlColor(label));
    SetControlFontColor(text, ControlFontColor(label));
    if (label->testAttribute(Qt::WA_SetFont))
        text->setFont(label->font());
    text->setEnabled(label->isEnabled());
    text->setSizePolicy(label->sizePolicy());
    text->setAlignment(label->alignment());
    text->setToolTip(label->toolTip());
    SetControlParentColor(text, ControlParentColor(label));
    if (QWidget *parent = label->parentWidget(); parent && parent->layout())
        parent->layout()->replaceWidget(label, text, Qt::FindDirectChildrenOnly);
    // isHidden is used rather than isVisible: before the window is shown every label reports not
    // visible, but only an explicitly hidden one is hidden.
    text->setVisible(!label->isHidden());
}

} // namespace

void OSInit(QWidget *Control)
{
    if (Control->isWindow()) {
        QMenuBar *bar = mainMenu(Control);
        if (!bar)
            bar = createMainMenu(Control);
        auto *item = new QAction(qs(kAppleMenuCaption), Control);
        const QList<QAction *> items = bar->actions();
        // Inserting before the first action puts the item at the head; on an empty bar a null
        // position appends it.
        bar->insertAction(items.isEmpty() ? nullptr : items.first(), item);
#ifndef Q_OS_MACOS
        // Only the macOS layer turns the item into the application menu.
        item->setVisible(false);
        const QList<QAction *> all = bar->actions();
        // This also holds when repeated calls have added several such items and nothing else.
        if (std::all_of(all.begin(), all.end(), isAppleMenuItem))
            bar->setVisible(false);
#endif
    }
    // Only action lists that are direct children of Control are adapted, not those of child
    // controls.
    for (TActionList *list : ownedChildren<TActionList>(Control)) {
        for (TAction *action : list->Actions()) {
            std::uint16_t key = 0;
            TShiftState shift;
            ShortCutToKey(action->ShortCut(), key, shift);
            // Only the Ctrl modifier is swapped; the key and the other modifiers pass through
            // ShortCutToKey and ShortCut unchanged.
            if (shift.Contains(ssCtrl))
                shift.Exclude(ssCtrl).Include(ssMeta);
            action->SetHint(StrArrayReplace(action->Hint(), {"Ctrl+", "Alt+"}, {"Command+", "Option+"}, false));
            action->SetShortCut(ShortCut(key, shift));
        }
    }
}

TColor _Color(TColor Color, int Scheme)
{
    if (Color == clFuchsia)
        return Color;
    for (int col = 0; col < 14; ++col) {
        // A dark scheme maps only row-0 colours, so a colour taken from another dark row is
        // returned unchanged.
        if (Scheme != 0) {
            if (ThemeColors[0][col] == Color)
                return ThemeColors[Scheme][col];
        } else {
            for (int row = 1; row <= 4; ++row)
                if (ThemeColors[row][col] == Color)
                    return ThemeColors[0][col];
        }
    }
    return Color;
}

TColor _ColorFont(TColor Color, int Scheme)
{
    const bool dark = Scheme != 0;
    struct Rule
    {
        bool dark;
        TColor from;
        TColor to;
    };
    static const Rule rules[] = {
        {true, clGray, clSilver},       {false, clSilver, clGray},     {true, clBlue, 0xFFEEAA},
        {false, 0xFFEEAA, clBlue},      {true, clGreen, 0xEEFFAA},     {false, 0xEEFFAA, clGreen},
        {true, clDefault, clWhite},     {true, clBlack, clWhite},      {true, clText, clWhite},
        {true, clWindowText, clWhite},  {false, clWhite, clDefault},
    };
    TColor c = Color;
    // The rules run in order on the running value. Between schemes they pair up: dark clBlue
    // becomes 0xFFEEAA, and light 0xFFEEAA becomes clBlue again. A dark font that was clDefault
    // becomes clWhite and, back in the light scheme, clWhite becomes clDefault.
    for (const Rule &rule : rules)
        if (rule.dark == dark && c == rule.from)
            c = rule.to;
    return c;
}

TColor _XorColor(TColor Color)
{
    const TColor c = ColorToRGB(Color);
    // The threshold is exclusive: channel 64 gives 255 and 65 gives 0, so RGB (200, 30, 64)
    // becomes (0, 255, 255).
    auto channel = [](int v) { return v > 64 ? 0 : 255; };
    return RGBToColor(channel(Red(c)), channel(Green(c)), channel(Blue(c)));
}

TColor _InvertColor(TColor Color)
{
    const TColor c = ColorToRGB(Color);
    return RGBToColor(255 - Red(c), 255 - Green(c), 255 - Blue(c));
}

TColor ThemeColorProperty(const QWidget *Control, const char *Name)
{
    const QVariant v = Control->property(Name);
    // Theme stores the colour with setProperty, and toInt reads that value back.
    return v.isValid() ? TColor(v.toInt()) : clDefault;
}

void Theme(QWidget *Control, int Scheme)
{
    // A panel placed directly on a tab page takes the page's colour in the dark schemes instead of
    // keeping its own.
    if (isPanel(Control) && isTabSheet(Control->parentWidget()) && Scheme != 0)
        SetControlParentColor(Control, true);
    // The font colour is mapped for every control, even those that use their parent's colour.
    SetControlFontColor(Control, _ColorFont(ControlFontColor(Control), Scheme));
    if (auto *grid = qobject_cast<QTableWidget *>(Control))
        themeGrid(grid, Scheme);
    auto *led = qobject_cast<QLCDNumber *>(Control);
    // A control with the parent's colour keeps it and is not remapped. LEDs and stacked widgets
    // are always mapped, because their own colours show.
    if (!ControlParentColor(Control) || led || qobject_cast<QStackedWidget *>(Control)) {
        SetControlColor(Control, _Color(ControlColor(Control), Scheme));
        if (auto *tree = qobject_cast<QTreeWidget *>(Control))
            themeTree(tree, Scheme);
        if (led)
            themeLed(led, Scheme);
        if (auto *tabs = qobject_cast<QTabBar *>(Control))
            themeTabs(tabs, Scheme);
    }
    // A child with a nonzero tag is skipped, and so is everything under it.
    for (QWidget *child : childControls(Control))
        if (ControlTag(child) == 0)
            Theme(child, Scheme);
}

void ConvertLabelsToStaticTexts(QWidget *Control)
{
    auto *label = qobject_cast<QLabel *>(Control);
    // The TStaticText check stops a static text, itself a QLabel, from being converted again.
    if (label && !qobject_cast<TStaticText *>(label)) {
        auto *text = new TStaticText(label->parentWidget());
        const QString name = label->objectName();
        // The label is renamed first so that the static text can take its name without two
        // children sharing it.
        label->setObjectName(QStringLiteral("__") + name);
        text->setObjectName(name);
        copyLabel(label, text);
        // The label is hidden only after copyLabel has read its hidden state; in the other order,
        // the static text would start hidden.
        label->hide();
    }
    // The children are read again at every step: static texts inserted on
    // the way are visited too (and hold nothing to convert).
    for (int i = 0; i < childControls(Control).size(); ++i)
        ConvertLabelsToStaticTexts(childControls(Control).at(i));
}

void FormShapeRoundRect(QWidget *Form, int L, int R)
{
    const int w = Form->width();
    const int h = Form->height();
    QBitmap shape(w, h);
    shape.fill(Qt::color0);
    {
        // The painter lives in its own scope, so painting has ended before the bitmap is used as
        // the mask.
        QPainter p(&shape);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::color1);
        // Rectangles by left, top, right, bottom with right and bottom
        // exclusive; ellipses by their bounding rectangles.
        auto rect = [](int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); };
        // With w = 100, h = 50, L = 10 and R = 5, the middle rectangle covers x 10 to 95 over the
        // full height. The left strip covers y 10 to 40 and the left ellipses have 20-pixel boxes.
        // The right strip covers y 5 to 45 and the right ellipses span x 90 to 100.
        p.drawRect(rect(L, 0, w - R, h));
        p.drawRect(rect(0, L, L, h - L));
        p.drawEllipse(rect(0, 0, 2 * L, 2 * L));
        p.drawEllipse(rect(0, h - 2 * L, 2 * L, h + 1));
        p.drawRect(rect(w - R, R, w, h - R));
        p.drawEllipse(rect(w - 2 * R, 0, w, 2 * R));
        p.drawEllipse(rect(w - 2 * R, h - 2 * R, w, h + 1));
    }
    // Pixels painted with color1 stay part of the window; the rest becomes transparent to input
    // and drawing.
    Form->setMask(shape);
}

void FormShapeImage(QWidget *Form, const QImage &Picture)
{
    Form->resize(Picture.width(), Picture.height());
}

int32_t StringGridSelectedRowCount(const QTableWidget *Grid)
{
    int32_t count = 0;
    // Without columns, index(r, 0) would be invalid, so the count is 0 at once.
    if (Grid->columnCount() == 0)
        return 0;
    const QItemSelectionModel *selection = Grid->selectionModel();
    for (int r = 0; r < Grid->rowCount(); ++r)
        if (selection->isSelected(Grid->model()->index(r, 0)))
            ++count;
    return count;
}

void ScaleImageList(TImageList *List, int Width, int Height)
{
    // The list is built without an owner, and Assign then replaces the contents and size of List.
    // An empty list comes out empty with the new size.
    TImageList scaled(nullptr, Width, Height);
    for (int i = 0; i < List->Count(); ++i) {
        QPixmap target(Width, Height);
        target.fill(Qt::transparent);
        QPainter p(&target);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        p.drawPixmap(target.rect(), List->Image(i));
        // The painter is ended before the pixmap is copied into the list, so all drawing is
        // complete.
        p.end();
        scaled.Add(target);
    }
    List->Assign(scaled);
}

int32_t Execute(const std::string &Program, const std::string &Parameters, bool /*Show*/, bool Wait)
{
    // Any exception from the process setup is turned into the -1 result.
    try {
        QProcess process;
        process.setProgram(qs(Program));
        if (!Parameters.empty())
            process.setArguments({qs(Parameters)});
        // As a program started by the desktop: no input to wait for, and its
        // output goes where ours goes instead of piling up here unread.
        process.setStandardInputFile(QProcess::nullDevice());
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        if (!Wait)
            return process.startDetached() ? 0 : -1;
        process.start();
        // Both waits have no timeout and block the GUI thread until the program has started and
        // then ended.
        if (!process.waitForStarted(-1))
            return -1;
        process.waitForFinished(-1);
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    } catch (...) {
        return -1;
    }
}

int32_t OpenFolder(const std::string & /*Folder*/)
{
    return 0;
}

TColor ColorLight(TColor Color, int Percent)
{
    const TColor c = ColorToRGB(Color);
    // The product is computed in 64 bits so that a large Percent cannot overflow; for example, 200
    // at 150 gives 300, clamped to 255, and a negative Percent gives 0.
    auto channel = [Percent](int v) { return int(std::clamp<std::int64_t>(std::int64_t(v) * Percent / 100, 0, 255)); };
    return RGBToColor(channel(Red(c)), channel(Green(c)), channel(Blue(c)));
}
