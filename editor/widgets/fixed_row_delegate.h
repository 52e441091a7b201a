#pragma once

#include <QStyledItemDelegate>

// Rows of one fixed height, for the lists whose stored layout gives an item height.
class TFixedRowDelegate : public QStyledItemDelegate
{
public:
    TFixedRowDelegate(int height, QObject *parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

private:
    int height_;
};
