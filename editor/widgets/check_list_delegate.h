#pragma once

#include <QStyledItemDelegate>

class TCheckListBox;

// Draws the rows of a TCheckListBox through its OnDrawItem and toggles a
// row's check mark on a left click on its check image.
class TCheckListDelegate : public QStyledItemDelegate
{
public:
    explicit TCheckListDelegate(TCheckListBox *list);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    // Tells the list that the user has toggled a check mark when DONE.
    bool toggled(bool done) const;

    TCheckListBox *list_;
};
