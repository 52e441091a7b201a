#pragma once

class QComboBox;
class QIcon;
class QLabel;
class QMenu;
class QSpinBox;
class QToolBar;
class QToolButton;
class QWidget;
class TAction;

// Standard controls made as the main window sets them up; each maker gives
// the control its object name (NAME) and its parent.

// A fixed tool bar of 20-pixel icons whose buttons are BUTTONSIZE high.
QToolBar *makeToolBar(QWidget *parent, const char *name, int buttonSize);
// A tool bar whose buttons fill its height: no frame or padding around them,
// so that it fits a panel exactly as high as its buttons.
void makeFlush(QToolBar *bar);
// A tool button on BAR that runs ACTION, with MENU dropping down from its arrow.
QToolButton *actionButton(QToolBar *bar, const char *name, TAction *action, QMenu *menu = nullptr);
// A tool button on BAR that only drops down MENU.
QToolButton *menuButton(QToolBar *bar, const char *name, const QIcon &icon, const char *hint, QMenu *menu);
// A caption of its text's width.
QLabel *label(QWidget *parent, const char *text, const char *name = nullptr, bool bold = false);
// A spin edit 44 pixels wide.
QSpinBox *spinEdit(QWidget *parent, const char *name, int min, int max, int value);
// A combo box that only offers its entries, WIDTH pixels wide.
QComboBox *dropDownList(QWidget *parent, const char *name, int width);
