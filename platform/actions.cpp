/*
 * Keeps this program's own action state (checked, enabled, visible, group, auto-check) next to
 * Qt's QAction state and pushes it into Qt after every change, so the program's fields are the
 * ones that count. Each TAction joins its TActionList when constructed and leaves it when
 * destroyed. The list hands each action to its owner widget and refreshes the actions' icons from
 * its image list. Qt triggers, hidden-action shortcuts and clicks on linked buttons all end in
 * Execute() under Guarded.
 */
#include "platform/actions.h"

#include <algorithm>
#include <stdexcept>

#include <QAbstractButton>
#include <QShortcut>
#include <QToolButton>
#include <QWidget>

#include "platform/error_report.h"
#include "platform/image_list.h"
#include "tools/qt_text.h"

namespace {

// Name of the dynamic property that LinkAction puts on a button to name its action; LinkedAction
// reads it back.
const char *const kLinkedAction = "pellixAction";

// Null for a null list or for a parent that is not a widget; in both cases there are no window
// actions and no hidden shortcuts.
QWidget *ownerWidget(const TActionList *list)
{
    return list ? qobject_cast<QWidget *>(list->parent()) : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// TAction

TAction::TAction(TActionList *list, const QString &name) : QAction(list), list_(list)
{
    setObjectName(name);
    // A free action (null list) is in no list and is added to no widget.
    if (list_)
        list_->add(this);
    connect(this, &QAction::triggered, this, &TAction::onTriggered);
}

TAction::~TAction()
{
    delete hiddenShortcut_;
    // The list's destructor sets list_ to null before deleting an action, so no removal reaches a
    // list that is being torn down.
    if (list_)
        list_->remove(this);
}

std::string TAction::Caption() const
{
    return text().toStdString();
}

void TAction::SetCaption(const std::string &caption)
{
    setText(qs(caption));
}

void TAction::SetHint(const std::string &hint)
{
    hint_ = hint;
    setToolTip(qs(hint));
    setStatusTip(qs(hint));
}

void TAction::SetShortCut(TShortCut shortCut)
{
    shortCut_ = shortCut;
    setShortcut(ShortCutToKeySequence(shortCut));
    // Our menus drop down from tool buttons, which Qt counts as context
    // menus; some desktops hide the shortcuts there.
    setShortcutVisibleInContextMenu(true);
    // A hidden action's shortcut lives on a separate QShortcut, so the new key must reach it too.
    updateHiddenShortcut();
}

void TAction::SetImageIndex(int index)
{
    imageIndex_ = index;
    updateIcon();
}

void TAction::SetGroupIndex(int index)
{
    groupIndex_ = index;
    // A group index above 0 makes the action checkable even while it is unchecked.
    updateCheckable();
}

void TAction::SetAutoCheck(bool autoCheck)
{
    autoCheck_ = autoCheck;
    updateCheckable();
}

void TAction::SetChecked(bool checked)
{
    setCheckedAlone(checked);
    // Only checking, and only in a group above 0 within the same list, touches the others. With A,
    // B and C in group 2 and B checked, SetChecked(true) on A unchecks B and leaves C.
    // setCheckedAlone keeps this from recursing.
    if (checked && groupIndex_ > 0 && list_)
        for (TAction *other : list_->actions_)
            if (other != this && other->groupIndex_ == groupIndex_ && other->checked_)
                other->setCheckedAlone(false);
}

void TAction::setCheckedAlone(bool checked)
{
    checked_ = checked;
    // The checkable flag must be updated before Qt's mark, because Qt ignores setChecked on an
    // action that is not checkable.
    updateCheckable();
    updateQtState();
}

void TAction::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    updateQtState();
    updateHiddenShortcut();
}

void TAction::SetVisible(bool visible)
{
    visible_ = visible;
    setVisible(visible);
    // When the action is visible again, this restores the enabled state that Qt changed while it
    // was hidden.
    updateQtState();
    updateHiddenShortcut();
}

bool TAction::Execute()
{
    if (!enabled_)
        return false;
    if (autoCheck_)
        SetChecked(groupIndex_ > 0 ? true : !checked_);
    if (OnExecute)
        OnExecute();
    return true;
}

void TAction::onTriggered()
{
    // Qt has already switched a checkable action's mark on its own; the
    // auto-check rule decides instead.
    updateQtState();
    Guarded([this] { Execute(); });
}

void TAction::updateCheckable()
{
    // Only a checkable action shows its mark in menus and on tool buttons.
    setCheckable(autoCheck_ || checked_ || groupIndex_ > 0);
}

void TAction::updateQtState()
{
    if (isChecked() != checked_)
        setChecked(checked_);
    // Qt disables hidden actions itself; set Enabled only on visible ones.
    if (visible_ && isEnabled() != enabled_)
        setEnabled(enabled_);
}

void TAction::updateIcon()
{
    const TImageList *images = list_ ? list_->Images() : nullptr;
    setIcon(images ? images->Icon(imageIndex_) : QIcon());
}

void TAction::updateHiddenShortcut()
{
    QWidget *owner = ownerWidget(list_);
    // A QShortcut is needed only while the action is hidden, has a key and has a window to live
    // on.
    const bool wanted = !visible_ && shortCut_ != scNone && owner;
    if (!wanted) {
        // QPointer turns null after the delete, so the next call creates a fresh QShortcut.
        delete hiddenShortcut_;
        return;
    }
    if (!hiddenShortcut_) {
        hiddenShortcut_ = new QShortcut(owner);
        connect(hiddenShortcut_, &QShortcut::activated, this, [this] { Guarded([this] { Execute(); }); });
    }
    // Reuses the key sequence that is already set on the QAction.
    hiddenShortcut_->setKey(shortcut());
    hiddenShortcut_->setEnabled(enabled_);
}

// ---------------------------------------------------------------------------
// TActionList

TActionList::TActionList(QObject *owner, const QString &name) : QObject(owner)
{
    setObjectName(name);
}

TActionList::~TActionList()
{
    // The actions leave the list before it goes, so none reaches back into it.
    const std::vector<TAction *> actions = std::move(actions_);
    actions_.clear();
    for (TAction *a : actions) {
        // Setting list_ to null keeps ~TAction from calling remove on this list. Deleting here
        // removes the actions before QObject's own child deletion would.
        a->list_ = nullptr;
        delete a;
    }
}

TAction *TActionList::Action(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("Action index (" + std::to_string(index) + ") out of bounds");
    return actions_[static_cast<std::size_t>(index)];
}

TAction *TActionList::Find(const QString &name) const
{
    // Returns the first match in list order.
    for (TAction *a : actions_)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void TActionList::SetImages(TImageList *images)
{
    // Cuts the connection to the old image list, so that list no longer refreshes these icons.
    // images_ reads as null once its image list is deleted.
    disconnect(imagesChanged_);
    images_ = images;
    if (images)
        imagesChanged_ = connect(images, &TImageList::Changed, this, [this] {
            for (TAction *a : actions_)
                a->updateIcon();
        });
    for (TAction *a : actions_)
        a->updateIcon();
}

void TActionList::add(TAction *action)
{
    actions_.push_back(action);
    if (QWidget *owner = ownerWidget(this))
        owner->addAction(action);
}

void TActionList::remove(TAction *action)
{
    // Removes every occurrence; does nothing when the action is absent.
    actions_.erase(std::remove(actions_.begin(), actions_.end(), action), actions_.end());
}

// ---------------------------------------------------------------------------
// Linked buttons

void LinkAction(QAbstractButton *button, TAction *action)
{
    // Every button gets the property, tool buttons too.
    button->setProperty(kLinkedAction, QVariant::fromValue<QObject *>(action));
    if (auto *tool = qobject_cast<QToolButton *>(button)) {
        // Qt keeps a tool button in step with its default action, so the sync below is only for
        // other buttons.
        tool->setDefaultAction(action);
        return;
    }
    auto sync = [button, action] {
        button->setText(action->text());
        button->setToolTip(action->toolTip());
        button->setEnabled(action->Enabled());
        if (button->parentWidget()) // a button without parent would show as a window
            button->setVisible(action->Visible());
        button->setCheckable(action->isCheckable());
        button->setChecked(action->Checked());
    };
    sync();
    // The button is the context, so this connection ends when the button is destroyed.
    QObject::connect(action, &QAction::changed, button, sync);
    // The action is the context, so clicks stop once the action is deleted.
    QObject::connect(button, &QAbstractButton::clicked, action, [action, sync] {
        Guarded([action] { action->Execute(); });
        sync(); // the button switched its own mark; the action's counts
    });
}

TAction *LinkedAction(const QObject *control)
{
    // A default action that is not a TAction falls through to the property; an unset property
    // gives null.
    if (auto *tool = qobject_cast<const QToolButton *>(control))
        if (auto *a = qobject_cast<TAction *>(tool->defaultAction()))
            return a;
    return qobject_cast<TAction *>(control->property(kLinkedAction).value<QObject *>());
}
