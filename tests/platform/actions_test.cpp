/*
 * Checks the action wrappers against the Qt actions beneath them: properties reaching the QAction,
 * a list that keeps order and finds by name, Execute gated on enabled, auto-check and radio
 * groups, a shortcut kept for a hidden action, handler errors reported through the dialog hook,
 * icons taken from the list's image list, and buttons linked to an action. Each test builds a
 * Window whose main window parents one TActionList, and adds actions to that list by name.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include <QCheckBox>
#include <QMainWindow>
#include <QShortcut>
#include <QToolButton>

#include "platform/actions.h"
#include "platform/dialogs.h"
#include "platform/image_list.h"

namespace {

// A main window with one action list parented to it; add makes a named action in that list, and
// the test does not delete it.
struct Window
{
    QMainWindow form;
    TActionList *acl = new TActionList(&form, QStringLiteral("aclMain"));

    TAction *add(const char *name)
    {
        return new TAction(acl, QString::fromLatin1(name));
    }
};

} // namespace

TEST(Actions, PropertiesReachTheQtAction)
{
    Window w;
    TAction *a = w.add("actSave");
    a->SetCaption("Save as…");
    a->SetHint("Save (Ctrl+S)");
    // The numeric shortcut is expected back unchanged from ShortCut() and as Ctrl+S from Qt's
    // shortcut().
    a->SetShortCut(0x4053);
    a->SetCategory("File");
    EXPECT_EQ(a->Caption(), "Save as…");
    EXPECT_EQ(a->text(), QStringLiteral("Save as…"));
    EXPECT_EQ(a->Hint(), "Save (Ctrl+S)");
    EXPECT_EQ(a->toolTip(), QStringLiteral("Save (Ctrl+S)"));
    EXPECT_EQ(a->ShortCut(), 0x4053);
    EXPECT_EQ(a->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(a->Category(), "File");
    EXPECT_EQ(a->ActionList(), w.acl);
    // The window holds it, so the shortcut works without a menu.
    EXPECT_TRUE(w.form.actions().contains(a));
    // Exactly one action list is a child of the window, the one built by Window.
    EXPECT_EQ(w.form.findChildren<TActionList *>().size(), 1);
}

TEST(Actions, ListKeepsOrderAndFindsByName)
{
    Window w;
    TAction *a = w.add("actNew");
    TAction *b = w.add("actOpen");
    TAction *c = w.add("actSave");
    // The list counts actions in the order they were added.
    ASSERT_EQ(w.acl->Count(), 3);
    EXPECT_EQ(w.acl->Action(0), a);
    EXPECT_EQ(w.acl->Action(2), c);
    EXPECT_EQ(w.acl->Find(QStringLiteral("actOpen")), b);
    EXPECT_EQ(w.acl->Find(QStringLiteral("actNone")), nullptr);
    // An index past the end throws instead of returning null.
    EXPECT_THROW(w.acl->Action(3), std::out_of_range);
    // Deleting an action drops it from the list, and the actions after it move up one place.
    delete b;
    ASSERT_EQ(w.acl->Count(), 2);
    EXPECT_EQ(w.acl->Action(1), c);
}

TEST(Actions, ExecuteRunsOnlyWhenEnabled)
{
    Window w;
    TAction *a = w.add("actNew");
    int runs = 0;
    a->OnExecute = [&] { ++runs; };
    // Execute reports whether the handler ran: true while enabled, false once disabled.
    EXPECT_TRUE(a->Execute());
    a->SetEnabled(false);
    EXPECT_FALSE(a->Execute());
    a->trigger(); // Qt does not trigger a disabled action either
    EXPECT_EQ(runs, 1);
    a->SetEnabled(true);
    a->trigger();
    EXPECT_EQ(runs, 2);
}

TEST(Actions, AutoCheckSwitchesBeforeTheHandler)
{
    Window w;
    TAction *a = w.add("actPreview");
    a->SetAutoCheck(true);
    std::vector<bool> seen;
    a->OnExecute = [&] { seen.push_back(a->Checked()); };
    // Each of the three runs, from code or from Qt, flips the mark before the handler reads it:
    // true, false, true, so it ends checked.
    a->Execute();
    a->trigger();
    a->Execute();
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(a->isCheckable());
    EXPECT_TRUE(a->isChecked());

    // Without auto-check the mark stays where the program put it, also when
    // Qt triggers the action.
    TAction *b = w.add("actPlain");
    b->SetChecked(true);
    b->trigger();
    EXPECT_TRUE(b->Checked());
    EXPECT_TRUE(b->isChecked());
}

// The three zoom actions share group 1 and auto-check, so checking one unchecks the others; tool
// sits in group 2 and is untouched by them.
TEST(Actions, GroupedActionsFormARadioGroup)
{
    Window w;
    std::vector<TAction *> zoom;
    for (const char *name : {"actFit", "actFitWidth", "actZoom100"}) {
        TAction *a = w.add(name);
        a->SetGroupIndex(1);
        a->SetAutoCheck(true);
        zoom.push_back(a);
    }
    TAction *tool = w.add("actItemRect");
    tool->SetGroupIndex(2);
    tool->SetChecked(true);

    zoom[0]->SetChecked(true);
    // Executing a group member checks it and clears the one checked before.
    zoom[2]->Execute();
    EXPECT_FALSE(zoom[0]->Checked());
    EXPECT_FALSE(zoom[1]->Checked());
    EXPECT_TRUE(zoom[2]->Checked());
    EXPECT_TRUE(tool->Checked()); // another group

    // Executing the checked member keeps it checked, from code and from Qt.
    zoom[2]->Execute();
    EXPECT_TRUE(zoom[2]->Checked());
    // Triggered by Qt, the checked member must not toggle itself off as a plain auto-check action
    // would.
    zoom[2]->trigger();
    EXPECT_TRUE(zoom[2]->Checked());
    EXPECT_TRUE(zoom[2]->isChecked());

    // Checking from code also unchecks the others.
    zoom[1]->SetChecked(true);
    EXPECT_FALSE(zoom[2]->Checked());
    EXPECT_FALSE(zoom[2]->isChecked());
}

TEST(Actions, HiddenActionKeepsItsShortcut)
{
    Window w;
    TAction *a = w.add("actCreateList");
    int runs = 0;
    a->OnExecute = [&] { ++runs; };
    // The test expects this numeric shortcut to become Ctrl+Shift+L on the QShortcut checked
    // below.
    a->SetShortCut(0x604C);
    a->SetVisible(false);
    EXPECT_FALSE(a->Visible());
    EXPECT_FALSE(a->isVisible());

    // While the action is hidden its key is kept by one QShortcut made on the window.
    const auto shortcuts = w.form.findChildren<QShortcut *>();
    ASSERT_EQ(shortcuts.size(), 1);
    EXPECT_EQ(shortcuts[0]->key(), QKeySequence(QStringLiteral("Ctrl+Shift+L")));
    // Firing the shortcut runs the handler once, as the hidden action would.
    emit shortcuts[0]->activated();
    EXPECT_EQ(runs, 1);

    a->SetEnabled(false);
    // The QShortcut follows the action's enabled state.
    EXPECT_FALSE(shortcuts[0]->isEnabled());
    a->SetEnabled(true);
    a->SetVisible(true);
    // Once visible again, the separate QShortcut is gone from the window.
    EXPECT_TRUE(w.form.findChildren<QShortcut *>().isEmpty());
    EXPECT_TRUE(a->isEnabled());
}

TEST(Actions, HandlerErrorsReachTheErrorReport)
{
    // Made before the window so that the error box raised on the Qt path is recorded instead of
    // shown.
    TScriptedDialogs dialogs;
    Window w;
    TAction *a = w.add("actOpen");
    a->OnExecute = [] { throw std::runtime_error("Unable to open file \"x\""); };
    // Called from code, Execute passes the handler's exception on to the caller, which makes no
    // dialog request.
    EXPECT_THROW(a->Execute(), std::runtime_error);
    // Triggered by Qt, the exception is reported instead: exactly one error box whose text gains a
    // final full stop.
    a->trigger();
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].Text, "Unable to open file \"x\".");
    EXPECT_EQ(dialogs.Requests[0].DlgType, mtError);
}

TEST(Actions, ImagesComeFromTheListsImageList)
{
    Window w;
    TImageList images(&w.form, 4, 4);
    QPixmap red(4, 4);
    red.fill(Qt::red);
    TAction *a = w.add("actNew");
    // The image index is set before the list gets images; it is expected to resolve only once the
    // image list holds an entry at that index.
    a->SetImageIndex(1);
    w.acl->SetImages(&images);
    EXPECT_TRUE(a->icon().isNull());
    images.Add(red);
    images.Add(red);
    // The second Add makes index 1 exist, and the action's icon appears without being set again.
    EXPECT_FALSE(a->icon().isNull());
    // An index past the images gives an empty icon, while reading the image list directly past its
    // end throws.
    a->SetImageIndex(5);
    EXPECT_TRUE(a->icon().isNull());
    EXPECT_THROW(images.Image(2), std::out_of_range);
}

TEST(Actions, LinkedButtonsFollowTheAction)
{
    QWidget form;
    auto *acl = new TActionList(&form);
    auto *a = new TAction(acl, QStringLiteral("actPreviewText"));
    a->SetCaption("Show Name");
    a->SetAutoCheck(true);
    int runs = 0;
    a->OnExecute = [&] { ++runs; };

    auto *box = new QCheckBox(&form);
    // Linking copies the caption to the box, and a click on the box runs the action and checks
    // both.
    LinkAction(box, a);
    EXPECT_EQ(box->text(), QStringLiteral("Show Name"));
    EXPECT_EQ(LinkedAction(box), a);
    box->click();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(a->Checked());
    EXPECT_TRUE(box->isChecked());
    a->SetEnabled(false);
    // Later changes to the action's enabled state and caption reach the linked box.
    EXPECT_FALSE(box->isEnabled());
    a->SetCaption("Names");
    EXPECT_EQ(box->text(), QStringLiteral("Names"));

    auto *tool = new QToolButton(&form);
    // A tool button whose default action is set in plain Qt is also found by LinkedAction; a
    // widget with no action gives null.
    tool->setDefaultAction(a);
    EXPECT_EQ(LinkedAction(tool), a);
    EXPECT_EQ(LinkedAction(&form), nullptr);
}
