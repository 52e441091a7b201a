/*
 * Builds the main window's standard controls, giving each one an object name taken from a C string
 * and a parent. A tool bar carries its button size as a "buttonSize" property, set by makeToolBar.
 * addButton reads that property when actionButton or menuButton puts a button on the bar, so the
 * bar has to come from makeToolBar for its buttons to take that size. The other makers set up
 * labels, spin edits and combo boxes on their own.
 */
#include "editor/widgets/control_makers.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

#include "platform/actions.h"
#include "tools/qt_text.h"

QToolBar *makeToolBar(QWidget *parent, const char *name, int buttonSize)
{
    auto *bar = new QToolBar(parent);
    bar->setObjectName(qs(name));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(20, 20));
    // This is the property that addButton reads to give each button its height and width.
    bar->setProperty("buttonSize", buttonSize);
    return bar;
}

void makeFlush(QToolBar *bar)
{
    // Replaces any style sheet set on the bar before.
    bar->setStyleSheet(QStringLiteral("QToolBar { border: 0px; padding: 0px; spacing: 1px; }"));
}

namespace {

// Puts BUTTON on BAR at the bar's button size: square, or as high and wider
// by its drop-down arrow.
void addButton(QToolBar *bar, QToolButton *button)
{
    const int size = bar->property("buttonSize").toInt();
    button->setFixedHeight(size);
    // A button with a menu needs room for its arrow, so only its least width is fixed: with a
    // button size of 24, it is 24 high and at least 24 wide.
    if (button->menu())
        button->setMinimumWidth(size);
    else
        button->setFixedWidth(size);
    bar->addWidget(button);
}

} // namespace

QToolButton *actionButton(QToolBar *bar, const char *name, TAction *action, QMenu *menu)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(qs(name));
    LinkAction(button, action);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    if (menu) {
        button->setMenu(menu);
        // A click on the face runs the action; the arrow drops down the menu.
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    addButton(bar, button);
    return button;
}

QToolButton *menuButton(QToolBar *bar, const char *name, const QIcon &icon, const char *hint, QMenu *menu)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(qs(name));
    button->setIcon(icon);
    button->setToolTip(qs(hint));
    button->setMenu(menu);
    // Any click opens the menu, since the button has no action to run.
    button->setPopupMode(QToolButton::InstantPopup);
    addButton(bar, button);
    return button;
}

QLabel *label(QWidget *parent, const char *text, const char *name, bool bold)
{
    auto *l = new QLabel(qs(text), parent);
    // Fixed across, so a layout keeps the label at its text's width.
    l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // The name may be left out here, unlike in the other makers.
    if (name)
        l->setObjectName(qs(name));
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QSpinBox *spinEdit(QWidget *parent, const char *name, int min, int max, int value)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(qs(name));
    s->setRange(min, max);
    s->setValue(value);
    s->setSingleStep(1);
    s->setFixedWidth(44);
    return s;
}

QComboBox *dropDownList(QWidget *parent, const char *name, int width)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(qs(name));
    c->setEditable(false);
    c->setFixedWidth(width);
    return c;
}
