#include <QCoreApplication>
#include <QMenu>
#include <QStyleOptionMenuItem>

#include "platform/actions.h"
#include "tests/editor/main_window_fixture.h"

using namespace main_window_test;

namespace {

// The text a menu draws for an entry, shortcut included after a tab.
class TMenuProbe : public QMenu
{
public:
    using QMenu::initStyleOption;
};

QString shownText(QMenu *menu, QAction *action)
{
    QStyleOptionMenuItem option;
    static_cast<TMenuProbe *>(menu)->initStyleOption(&option, action);
    return option.text;
}

} // namespace

// The drop-down and pop-up menus are no menu bar's, yet each entry with a
// shortcut shows it beside its caption, as in a menu bar, also where the
// platform hides shortcuts in context menus (as some desktops do).
TEST_F(MainWindowTest, EveryMenuEntryShowsItsShortcut)
{
    QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, true);
    auto w = create();
    const std::pair<QMenu *, std::vector<std::pair<TAction *, const char *>>> cases[] = {
        {w->ppuLED,
         {{w->actLEDStoreGlobal, "Store LED global position"},
          {w->actLEDRestoreGlobal, "Restore LED global position\tCtrl+Shift+G"},
          {w->actLEDRestoreItem, "Restore LED item position\tCtrl+Shift+I"},
          {w->actLEDRestoreColor, "Restore LED colors\tCtrl+Shift+C"}}},
        {w->ppuOpen, {{w->actOpen, "Open...\tCtrl+O"}, {w->actFileList, "Skin files ...\tCtrl+F"}}},
        {w->ppuMove, {{w->actMoveLeft, "Move Left\tCtrl+Left"}, {w->actResizeDown, "Resize Down\tCtrl+Shift+Down"}}},
        {w->ppuPreview, {{w->actPreview, "Preview\tCtrl+P"}}},
        {w->ppuList, {{w->actSelectAll, "Select All\tCtrl+A"}}},
    };
    for (const auto &[menu, entries] : cases)
        for (const auto &[action, text] : entries)
            EXPECT_EQ(shownText(menu, action).toStdString(), text) << menu->objectName().toStdString();

    // No entry of any menu hides a shortcut it has.
    for (QMenu *menu : w->findChildren<QMenu *>())
        for (QAction *action : menu->actions())
            if (!action->shortcut().isEmpty()) {
                EXPECT_TRUE(shownText(menu, action).contains(QLatin1Char('\t')))
                    << menu->objectName().toStdString() << " " << action->text().toStdString();
            }
    QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, false);
}
