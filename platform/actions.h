#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QPointer>

#include "platform/image_list.h"
#include "platform/shortcuts.h"

class QAbstractButton;
class QShortcut;
class TActionList;

// A command of a window: caption, hint, 16-bit shortcut, image index,
// category, group index, auto-check, checked, enabled and visible, and the
// handler OnExecute. Texts are UTF-8. The action belongs to one action list
// (its QObject parent); the list's owner window gets it as a window action
// so that its shortcut works anywhere in that window, also when the action
// is on no tool bar or menu and also when it is hidden.
//
// Triggering it from Qt (menu, tool button, shortcut) runs Execute() under
// the standard error report's guard.
class TAction : public QAction
{
    Q_OBJECT

public:
    // Appends the action to LIST (which may be null for a free action).
    explicit TAction(TActionList *list, const QString &name = {});
    ~TAction() override;

    std::string Caption() const;
    void SetCaption(const std::string &caption);
    std::string Hint() const { return hint_; }
    void SetHint(const std::string &hint);
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut shortCut);
    // Index into the action list's images; -1 for none.
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    std::string Category() const { return category_; }
    void SetCategory(const std::string &category) { category_ = category; }
    // Checked actions of one list with the same group index above 0 form a
    // radio group: checking one unchecks the others.
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int index);
    // An auto-check action switches its check mark when executed, before its
    // handler runs; one in a group only ever switches it on.
    bool AutoCheck() const { return autoCheck_; }
    void SetAutoCheck(bool autoCheck);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    TActionList *ActionList() const { return list_; }

    // Runs the command: nothing when it is disabled (returns false);
    // otherwise the auto-check rule, then OnExecute when set (returns true).
    // Exceptions of the handler reach the caller.
    bool Execute();

    std::function<void()> OnExecute;

private:
    friend class TActionList;
    void onTriggered();
    void updateCheckable();
    void updateIcon();
    void updateQtState();
    void updateHiddenShortcut();
    void setCheckedAlone(bool checked);

    TActionList *list_;
    std::string hint_;
    std::string category_;
    TShortCut shortCut_ = 0;
    int imageIndex_ = -1;
    int groupIndex_ = 0;
    bool autoCheck_ = false;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    // Keeps the shortcut of a hidden action working (Qt disables hidden actions).
    QPointer<QShortcut> hiddenShortcut_;
};

// The actions of one window, in order, with the image list their pictures
// come from. It is a child of its owner (the window), which is where Qt
// looks for it: findChildren<TActionList *>() of the window.
class TActionList : public QObject
{
    Q_OBJECT

public:
    explicit TActionList(QObject *owner, const QString &name = {});
    ~TActionList() override;

    int Count() const { return static_cast<int>(actions_.size()); }
    // Throws std::out_of_range for an index outside 0 .. Count() - 1.
    TAction *Action(int index) const;
    const std::vector<TAction *> &Actions() const { return actions_; }
    // The action of that object name, or null.
    TAction *Find(const QString &name) const;

    TImageList *Images() const { return images_; }
    void SetImages(TImageList *images);

private:
    friend class TAction;
    void add(TAction *action);
    void remove(TAction *action);

    std::vector<TAction *> actions_;
    QPointer<TImageList> images_;
    QMetaObject::Connection imagesChanged_;
};

// Links a button to an action: the button shows the action's caption,
// hint, enabled, visible and checked state and follows their changes, and a
// click executes the action. A tool button gets the action as its default
// action.
void LinkAction(QAbstractButton *button, TAction *action);
// The action a control is linked to (LinkAction, or a tool button's default
// action), or null.
TAction *LinkedAction(const QObject *control);
