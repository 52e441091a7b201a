#include "editor/main_window.h"

#include <algorithm>

#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSpinBox>

#include "platform/actions.h"
#include "platform/error_report.h"
#include "platform/image_list.h"
#include "tools/qt_text.h"

// The item list's handlers: drawing a row, the mouse over it, a click, a
// check mark, a change of the selection, and the current item's values
// loaded into the property editors.

namespace {

// Fills a sub-item combo with "1" .. Max and selects the entry of VALUE;
// a value outside 1 .. Max selects none. Runs no change handler.
void fillSubItemCombo(QComboBox *combo, const QStringList &entries, int value)
{
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItems(entries);
    combo->setCurrentIndex(value >= 1 && value <= entries.size() ? value - 1 : -1);
}

}  // namespace

void TfrmMain::setupItemList()
{
    chlMain->OnDrawItem = [this](QPainter &canvas, int index, const QRect &rect, bool selected) {
        chlMainDrawItem(canvas, index, rect, selected);
    };
    chlMain->OnMouseDown = [this](QMouseEvent *event) { return chlMainMouseDown(event); };
    chlMain->OnMouseUp = [this](QMouseEvent *) { chlMainMouseUp(); };
    chlMain->OnClick = [this] { chlMainClick(); };
    chlMain->OnClickCheck = [this] { chlMainClickCheck(); };
    connect(chlMain->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { Guarded([this] { chlMainSelectionChange(); }); });
    // The canvas shows the current item apart from the others.
    connect(chlMain->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { NeedRepaint = true; });
}

void TfrmMain::chlMainDrawItem(QPainter &Canvas, int Index, const QRect &ARect, bool Selected)
{
    if (Index < 0)
        return;
    const QPalette &palette = chlMain->palette();
    const bool current = Index == chlMain->currentRow();
    QColor background = palette.color(Selected ? QPalette::Highlight : QPalette::Base);
    QColor text = palette.color(Selected ? QPalette::HighlightedText : QPalette::Text);
    if (current)
        background = ColorToQColor(TColor(0xB95C00));
    else if (Selected)
        background = ColorToQColor(clTeal);
    if (current)
        text = ColorToQColor(clWhite);
    else if (Selected)
        text = ColorToQColor(clYellow);
    else if (!ItemChecked(Index))
        text = ColorToQColor(clGray);
    QFont font = chlMain->font();
    font.setBold(current);

    Canvas.fillRect(ARect, background);
    Canvas.setFont(font);
    Canvas.setPen(text);
    const QFontMetrics metrics(font);
    const int itemHeight = TCheckListBox::ItemHeight;
    // From the list's left edge, whatever the row rectangle says.
    Canvas.drawText(QPoint(itemHeight + 16, ARect.top() + (itemHeight - metrics.height()) / 2 + metrics.ascent()),
                    qs(chlMain->ItemText(Index)));
    Canvas.drawPixmap(TCheckListBox::CheckImageRect(ARect).topLeft(), imlCheck->Image(ItemChecked(Index) ? 1 : 0));
}

bool TfrmMain::chlMainMouseDown(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || event->buttons() != Qt::LeftButton)
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const QModelIndex index = chlMain->indexAt(event->position().toPoint());
    if (modifiers == Qt::NoModifier) {
        if (index.isValid()) {
            // Also a press on the check image, which the list leaves to its
            // check mark; the selection is the list's own business.
            chlMain->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
            return false;
        }
        // Below the last row: no current row, and nothing selected.
        chlMain->clearSelection();
        chlMain->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return true;
    }
    // Command (Ctrl where there is no Command key) or Option alone.
    if (modifiers == Qt::ControlModifier || modifiers == Qt::AltModifier) {
        if (index.isValid())
            chlMain->selectionModel()->select(index, QItemSelectionModel::Toggle);
        return true;
    }
    return false;
}

void TfrmMain::chlMainMouseUp() { chlMain->viewport()->repaint(); }

void TfrmMain::chlMainSelectionChange()
{
    chlMain->viewport()->update();
    // The canvas shows the selected items.
    NeedRepaint = true;
}

void TfrmMain::chlMainClickCheck()
{
    Modified = true;
    NeedRepaint = true;
}

void TfrmMain::chlMainClick()
{
    const int row = chlMain->currentRow();
    if (row < 0)
        return;
    TItem *p = Item(row);
    NeedRepaint = true;
    // Loading the editors writes their values back into the item; that is
    // no change of the user's.
    const bool modified = Modified;
    const auto keepModified = qScopeGuard([&] { Modified = modified; });

    for (int i = 0; i < cmbItems->count(); ++i) {
        if (const TItem *type = CatalogueItem(i); type && type->Code == p->Code) {
            selectQuietly(cmbItems, i);
            UpdateItemAddEnabled();
            break;
        }
    }

    // Max is bounded when it is read; the bound here keeps the combos small
    // whatever an item holds.
    const int shown = std::clamp(p->Max, 0, kMaxSubItems);
    QStringList entries;
    entries.reserve(shown);
    for (int n = 1; n <= shown; ++n)
        entries << QString::number(n);
    fillSubItemCombo(cmbItemCount, entries, p->Count);
    fillSubItemCombo(cmbItemWidth, entries, p->W);
    fillSubItemCombo(cmbItemHeight, entries, p->H);
    fillSubItemCombo(cmbItemIndex, entries, p->Sub);

    if (p->ItemLED) {
        // Each spin edit writes its value back into the item.
        speItemLEDX->setValue(p->LedX);
        speItemLEDY->setValue(p->LedY);
        speItemLEDWidth->setValue(p->LedW);
        speItemLEDHeight->setValue(p->LedH);
    }
    if (p->ItemLED)
        rdbItemLED->setChecked(true);
    else
        rdbLED->setChecked(true);
    rdbItemLEDClick();

    const bool several = p->Max > 1;
    for (QComboBox *combo : {cmbItemIndex, cmbItemCount, cmbItemWidth, cmbItemHeight})
        combo->setEnabled(several);
    actItemDefault->SetEnabled(several);
}

void TfrmMain::UpdateItemAddEnabled() { actItemAdd->SetEnabled(CatalogueItem(cmbItems->currentIndex()) != nullptr); }
