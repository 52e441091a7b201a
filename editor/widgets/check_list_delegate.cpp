/*
 * Draws each row by handing the painter, the row number, its rectangle and its selected state to
 * the list's OnDrawItem, and turns a left click in a row's check area into a toggle of its check
 * mark through the model's setData. Other events go to the base delegate, whose own toggle (Space
 * on the current row) is reported in the same way. toggled() calls the list's OnClickCheck after
 * each toggle that took.
 */
#include "editor/widgets/check_list_delegate.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "editor/widgets/check_list_box.h"
#include "platform/error_report.h"

TCheckListDelegate::TCheckListDelegate(TCheckListBox *list) : QStyledItemDelegate(list), list_(list) {}

void TCheckListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!list_->OnDrawItem)
        return;
    // Saved and restored around the callback, so a pen, brush or font it sets does not carry into
    // the next row drawn.
    painter->save();
    Guarded([&] {
        list_->OnDrawItem(*painter, index.row(), option.rect, option.state.testFlag(QStyle::State_Selected));
    });
    painter->restore();
}

QSize TCheckListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QFont bold = option.font;
    bold.setBold(true);
    const int text = QFontMetrics(bold).horizontalAdvance(index.data(Qt::DisplayRole).toString());
    // The check area is ItemHeight wide, with 16 pixels before the text and 4 after it: a bold
    // text 100 pixels wide asks for 20 + 16 + 100 + 4 = 140 by 20.
    return QSize(TCheckListBox::ItemHeight + 16 + text + 4, TCheckListBox::ItemHeight);
}

bool TCheckListDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        break;
    default:
        // Space on the current row.
        return toggled(QStyledItemDelegate::editorEvent(event, model, option, index));
    }
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // A press with another button, outside the check area or on a row that cannot be checked
    // returns false and is left to the view as a plain click.
    if (mouse->button() != Qt::LeftButton ||
        !TCheckListBox::CheckClickRect(option.rect).contains(mouse->position().toPoint()) ||
        !(model->flags(index) & Qt::ItemIsUserCheckable))
        return false;
    // The press makes the row current only; the release toggles.
    if (event->type() != QEvent::MouseButtonRelease)
        return true;
    // Reads the state from the model and flips it, so a row that is not Qt::Checked becomes
    // checked.
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return toggled(model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole));
}

bool TCheckListDelegate::toggled(bool done) const
{
    // Only a setData that succeeded is reported; the result passes through unchanged either way.
    if (done && list_->OnClickCheck)
        Guarded([this] { list_->OnClickCheck(); });
    return done;
}
