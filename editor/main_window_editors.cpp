#include "editor/main_window.h"

#include <algorithm>
#include <iterator>
#include <functional>

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyledItemDelegate>

#include "platform/actions.h"
#include "platform/error_report.h"
#include "platform/image_list.h"
#include "tools/fields.h"
#include "tools/qt_text.h"

namespace {


// Runs a handler of an event under the standard error report's guard.
template <class F>
auto guarded(F handler)
{
    return [handler] { Guarded(handler); };
}

// Runs FN for every event of the objects it is installed on; FN returns
// true to stop an event there.
class TEventHook : public QObject
{
public:
    TEventHook(QObject *parent, std::function<bool(QObject *, QEvent *)> fn) : QObject(parent), fn_(std::move(fn)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override { return fn_(watched, event); }

private:
    std::function<bool(QObject *, QEvent *)> fn_;
};

// Draws the rows of a TCheckListBox through its OnDrawItem and toggles a
// row's check mark on a left click on its check image.
class TCheckListDelegate : public QStyledItemDelegate
{
public:
    explicit TCheckListDelegate(TCheckListBox *list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!list_->OnDrawItem)
            return;
        painter->save();
        Guarded([&] {
            list_->OnDrawItem(*painter, index.row(), option.rect, option.state.testFlag(QStyle::State_Selected));
        });
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QFont bold = option.font;
        bold.setBold(true);
        const int text = QFontMetrics(bold).horizontalAdvance(index.data(Qt::DisplayRole).toString());
        return QSize(TCheckListBox::ItemHeight + 16 + text + 4, TCheckListBox::ItemHeight);
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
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
        if (mouse->button() != Qt::LeftButton ||
            !TCheckListBox::CheckClickRect(option.rect).contains(mouse->position().toPoint()) ||
            !(model->flags(index) & Qt::ItemIsUserCheckable))
            return false;
        // The press makes the row current only; the release toggles.
        if (event->type() != QEvent::MouseButtonRelease)
            return true;
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return toggled(model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole));
    }

private:
    // Tells the list that the user has toggled a check mark when DONE.
    bool toggled(bool done) const
    {
        if (done && list_->OnClickCheck)
            Guarded([this] { list_->OnClickCheck(); });
        return done;
    }

    TCheckListBox *list_;
};

// Fills a sub-item combo with "1" .. Max and selects the entry of VALUE;
// a value outside 1 .. Max selects none. Runs no change handler.
void fillSubItemCombo(QComboBox *combo, const QStringList &entries, int value)
{
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItems(entries);
    combo->setCurrentIndex(value >= 1 && value <= entries.size() ? value - 1 : -1);
}

void selectQuietly(QComboBox *combo, int index)
{
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// The catalogue combo's entry texts as the search compares them.
std::string entryText(const QComboBox *combo, int index) { return combo->itemText(index).toStdString(); }

// The first non-empty entry that begins with S (or, with Anywhere, contains
// S), ASCII letters compared without regard to case; -1 for none. An empty
// S begins every entry and is contained in none.
int findEntry(const QComboBox *combo, const std::string &s, bool anywhere)
{
    if (anywhere && s.empty())
        return -1;
    const std::string lower = toAsciiLower(s);
    for (int i = 0; i < combo->count(); ++i) {
        const std::string text = entryText(combo, i);
        if (text.empty())
            continue;
        if (anywhere ? toAsciiLower(text).find(lower) != std::string::npos
                     : text.size() >= s.size() && sameTextAscii(std::string_view(text).substr(0, s.size()), s))
            return i;
    }
    return -1;
}

}  // namespace

// ---------------------------------------------------------------------------
// The item list control

// The rows of a TCheckListBox: text, check mark, selection and item per
// row. Items come one by one (each owned by its row) or as a whole batch,
// kept as the vector it came in, so that a batch of any size costs no
// allocation per item; a batch item whose row is removed stays allocated
// until the list is cleared. The selection model stays the view's authority
// on the selection; each row carries a copy of its own state, kept in step
// with every change the selection model tells, so that the editor asks
// about a row at no cost whatever shape the selection has.
class TCheckListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    struct TRow
    {
        TItem *Item = nullptr;
        std::unique_ptr<TItem> Own;  // null for an item of a batch
        std::string Text;
        bool Checked = false;
        bool Selected = false;
    };

    std::vector<TRow> Rows;
    int SelectedCount = 0;

    bool Has(int row) const { return row >= 0 && row < int(Rows.size()); }
    TRow &At(int row) { return Rows[std::size_t(row)]; }
    const TRow &At(int row) const { return Rows[std::size_t(row)]; }

    // Follows a change the selection model tells: the rows of SELECTION
    // become selected (or not).
    void MarkSelection(const QItemSelection &selection, bool selected)
    {
        for (const QItemSelectionRange &range : selection) {
            if (!range.isValid())
                continue;
            const int last = std::min(range.bottom(), int(Rows.size()) - 1);
            for (int row = std::max(range.top(), 0); row <= last; ++row) {
                bool &flag = At(row).Selected;
                SelectedCount += int(selected) - int(flag);
                flag = selected;
            }
        }
    }

    void Insert(int row, TRow entry)
    {
        beginInsertRows(QModelIndex(), row, row);
        Rows.insert(Rows.begin() + row, std::move(entry));
        endInsertRows();
    }

    // Appends a row per item; into an empty list in one reset, which leaves
    // the view without a current row or a selection.
    void Append(std::vector<TItem> items)
    {
        const int first = int(Rows.size());
        const bool fresh = Rows.empty();
        if (fresh)
            beginResetModel();
        else
            beginInsertRows(QModelIndex(), first, first + int(items.size()) - 1);
        batches_.push_back(std::move(items));
        std::vector<TItem> &batch = batches_.back();
        Rows.reserve(Rows.size() + batch.size());
        for (TItem &item : batch)
            Rows.push_back({&item, nullptr, item.Name, item.Active});
        if (fresh)
            endResetModel();
        else
            endInsertRows();
    }

    // Removes the rows FIRST .. LAST.
    void Remove(int first, int last)
    {
        beginRemoveRows(QModelIndex(), first, last);
        forget(Rows.begin() + first, Rows.begin() + last + 1);
        Rows.erase(Rows.begin() + first, Rows.begin() + last + 1);
        endRemoveRows();
    }

    // Removes the rows whose flag in GONE is set, in one pass and one reset,
    // which leaves the view without a current row or a selection.
    void RemoveScattered(const std::vector<char> &gone)
    {
        beginResetModel();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < Rows.size(); ++i)
            if (!gone[i]) {
                if (kept != i)
                    Rows[kept] = std::move(Rows[i]);
                ++kept;
            }
        Rows.erase(Rows.begin() + std::ptrdiff_t(kept), Rows.end());
        unselectAll();
        endResetModel();
    }

    void Clear()
    {
        beginResetModel();
        Rows.clear();
        batches_.clear();
        SelectedCount = 0;
        endResetModel();
    }

    // Puts the rows in ORDER (old row numbers) in one reset, which leaves
    // nothing selected.
    void Reorder(const std::vector<std::size_t> &order)
    {
        std::vector<TRow> rows;
        rows.reserve(order.size());
        for (std::size_t i : order)
            rows.push_back(std::move(Rows[i]));
        beginResetModel();
        Rows = std::move(rows);
        unselectAll();
        endResetModel();
    }

    // The view asks for an index per row when it lays the rows out: no
    // virtual calls on the way.
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = QModelIndex()) const override
    {
        return column == 0 && !parent.isValid() && Has(row) ? createIndex(row, 0) : QModelIndex();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(Rows.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || !Has(index.row()))
            return {};
        const TRow &row = At(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return qs(row.Text);
        case Qt::CheckStateRole:
            return int(row.Checked ? Qt::Checked : Qt::Unchecked);
        default:
            return {};
        }
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::CheckStateRole || !index.isValid() || !Has(index.row()))
            return false;
        At(index.row()).Checked = value.toInt() == Qt::Checked;
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return QAbstractListModel::flags(index);
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    }

private:
    // Rows about to go: the selection model may not tell that they were
    // selected.
    void forget(std::vector<TRow>::iterator first, std::vector<TRow>::iterator last)
    {
        for (; first != last; ++first)
            SelectedCount -= int(first->Selected);
    }

    // A reset empties the selection model without telling.
    void unselectAll()
    {
        for (TRow &row : Rows)
            row.Selected = false;
        SelectedCount = 0;
    }

    std::vector<std::vector<TItem>> batches_;
};

// The list's selection model. Qt tells a change of the selection by
// comparing its old ranges with the new ones, at a cost of the product of
// their numbers where they meet: a selection made afresh over a scattered
// one (Select All after a paste, say) has the old one cleared first, told as
// a change of its own.
class TCheckListSelection : public QItemSelectionModel
{
public:
    TCheckListSelection(TCheckListModel *rows, QObject *parent) : QItemSelectionModel(rows, parent), rows_(rows) {}

    using QItemSelectionModel::select;
    void select(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command) override
    {
        // Clearing selects nothing, so this does not come back here.
        if (command.testFlag(Clear) && !selection.isEmpty() && rows_->SelectedCount > kFewRows)
            clearSelection();
        QItemSelectionModel::select(selection, command);
    }

private:
    static constexpr int kFewRows = 64;
    TCheckListModel *rows_;
};

TCheckListBox::TCheckListBox(QWidget *parent) : QListView(parent), rows_(new TCheckListModel(this))
{
    setModel(rows_);
    QItemSelectionModel *standard = selectionModel();
    setSelectionModel(new TCheckListSelection(rows_, this));
    delete standard;
    setItemDelegate(new TCheckListDelegate(this));
    // Connected before the window's handlers: they find the rows up to date.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected, const QItemSelection &deselected) {
                rows_->MarkSelection(deselected, false);
                rows_->MarkSelection(selected, true);
            });
}

TCheckListBox::~TCheckListBox() = default;

int TCheckListBox::count() const { return int(rows_->Rows.size()); }

int TCheckListBox::currentRow() const { return currentIndex().row(); }

void TCheckListBox::setCurrentRow(int row, QItemSelectionModel::SelectionFlags command)
{
    selectionModel()->setCurrentIndex(rows_->index(row), command);
}

TItem *TCheckListBox::Item(int row) const { return rows_->Has(row) ? rows_->At(row).Item : nullptr; }

const std::string &TCheckListBox::ItemText(int row) const
{
    static const std::string none;
    return rows_->Has(row) ? rows_->At(row).Text : none;
}

bool TCheckListBox::IsChecked(int row) const { return rows_->Has(row) && rows_->At(row).Checked; }

void TCheckListBox::SetChecked(int row, bool checked)
{
    rows_->setData(rows_->index(row), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

bool TCheckListBox::IsSelected(int row) const { return rows_->Has(row) && rows_->At(row).Selected; }

void TCheckListBox::SetSelected(int row, bool selected)
{
    if (rows_->Has(row))
        selectionModel()->select(rows_->index(row),
                                 selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

int TCheckListBox::SelectedCount() const { return rows_->SelectedCount; }

namespace {

// Calls FN(first, last) for each run of consecutive rows in ROWS (ascending).
template <class F>
void forEachRun(const std::vector<int> &rows, F fn)
{
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        fn(rows[i], rows[j]);
        i = j + 1;
    }
}

}  // namespace

void TCheckListBox::SetSelectedRows(const std::vector<int> &rows)
{
    // One range per run: the selection model's work grows with its ranges.
    QItemSelection selection;
    forEachRun(rows, [&](int first, int last) { selection.select(rows_->index(first), rows_->index(last)); });
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // Kept as the user's own selection, which a Shift+click extends; until
    // the next change it would be replaced by one.
    selectionModel()->select(QItemSelection(), QItemSelectionModel::Select);
}

QRect TCheckListBox::RowRect(int row) const { return rows_->Has(row) ? visualRect(rows_->index(row)) : QRect(); }

int TCheckListBox::InsertRow(int row, std::unique_ptr<TItem> item, std::string text, bool checked)
{
    row = std::clamp(row, 0, count());
    TItem *p = item.get();
    rows_->Insert(row, {p, std::move(item), std::move(text), checked});
    return row;
}

void TCheckListBox::AppendItems(std::vector<TItem> items)
{
    if (!items.empty())
        rows_->Append(std::move(items));
}

void TCheckListBox::RemoveRow(int row)
{
    if (rows_->Has(row))
        rows_->Remove(row, row);
}

void TCheckListBox::RemoveRows(const std::vector<int> &rows)
{
    if (rows.empty() || rows.front() < 0 || rows.back() >= count())
        return;
    const int current = currentRow();
    // Told before the rows go: the view would make a neighbour current.
    if (std::binary_search(rows.begin(), rows.end(), current))
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    std::vector<std::pair<int, int>> runs;
    forEachRun(rows, [&](int first, int last) { runs.emplace_back(first, last); });
    if (runs.size() == 1) {
        rows_->Remove(runs[0].first, runs[0].second);
        return;
    }
    // Rows from many places go in one pass: a removal per place would move
    // the rows below it each time. The pass is a reset, so the current row
    // and the selection of the rows that stay are set again after it.
    std::vector<char> gone(std::size_t(count()), 0);
    for (int row : rows)
        gone[std::size_t(row)] = 1;
    int newCurrent = -1;
    std::vector<int> selected;
    for (int row = 0, kept = 0; row < count(); ++row) {
        if (gone[std::size_t(row)])
            continue;
        if (row == current)
            newCurrent = kept;
        if (IsSelected(row))
            selected.push_back(kept);
        ++kept;
    }
    // Told as a change, which the reset alone makes silently.
    if (selected.empty())
        selectionModel()->clearSelection();
    rows_->RemoveScattered(gone);
    if (newCurrent >= 0)
        selectionModel()->setCurrentIndex(rows_->index(newCurrent), QItemSelectionModel::NoUpdate);
    if (!selected.empty())
        SetSelectedRows(selected);
}

void TCheckListBox::Clear()
{
    // Told as a change of selection and current row, which a reset alone
    // makes silently.
    selectionModel()->clear();
    rows_->Clear();
}

bool TCheckListBox::SortRows()
{
    std::vector<std::size_t> order(rows_->Rows.size());
    std::vector<QString> keys;
    keys.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
        keys.push_back(qs(rows_->Rows[i].Text));
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return keys[a].compare(keys[b], Qt::CaseInsensitive) < 0;
    });
    if (std::is_sorted(order.begin(), order.end()))
        return false;
    selectionModel()->clear();
    rows_->Reorder(order);
    return true;
}

QRect TCheckListBox::CheckImageRect(const QRect &row)
{
    const int side = 16;
    return QRect(14 + (ItemHeight - side) / 2, row.top() + (ItemHeight - side) / 2, side, side);
}

QRect TCheckListBox::CheckClickRect(const QRect &row)
{
    // The image and the margin around it, the row's full height.
    return QRect(14, row.top(), ItemHeight, row.height());
}

void TCheckListBox::click()
{
    if (OnClick && currentRow() >= 0)
        Guarded([this] { OnClick(); });
}

void TCheckListBox::focusInEvent(QFocusEvent *event)
{
    // The view makes its first row current when it gains the focus without
    // one (a closing menu gives the focus back): the commands would then
    // act on a row the user never chose.
    const bool none = currentRow() < 0;
    QListView::focusInEvent(event);
    if (none && currentRow() >= 0)
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void TCheckListBox::keyPressEvent(QKeyEvent *event)
{
    const int before = currentRow();
    QListView::keyPressEvent(event);
    if (currentRow() != before)
        click();
}

bool TCheckListBox::takePress(QMouseEvent *event)
{
    bool taken = false;
    if (OnMouseDown)
        Guarded([&] { taken = OnMouseDown(event); });
    return taken;
}

void TCheckListBox::mousePressEvent(QMouseEvent *event)
{
    const int before = currentRow();
    pressTaken_ = takePress(event);
    if (pressTaken_)
        return;
    QListView::mousePressEvent(event);
    leftPressOnRow_ = event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid();
    rowAfterPress_ = currentRow();
    // A press that makes another row current loads it at once: a pop-up menu
    // may take the release.
    clickedOnPress_ = rowAfterPress_ != before;
    if (clickedOnPress_)
        click();
}

void TCheckListBox::mouseMoveEvent(QMouseEvent *event)
{
    if (!pressTaken_)
        QListView::mouseMoveEvent(event);
}

void TCheckListBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (!pressTaken_) {
        QListView::mouseReleaseEvent(event);
        // A click on a row, or a drag that moved the current row.
        if ((leftPressOnRow_ && !clickedOnPress_) || currentRow() != rowAfterPress_)
            click();
    }
    pressTaken_ = false;
    leftPressOnRow_ = false;
    clickedOnPress_ = false;
    if (OnMouseUp)
        Guarded([&] { OnMouseUp(event); });
}

void TCheckListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is a press like the first.
    pressTaken_ = takePress(event);
    if (!pressTaken_)
        QListView::mouseDoubleClickEvent(event);
}

// ---------------------------------------------------------------------------
// Set-up

void TfrmMain::setupEditors()
{
    chlMain->OnDrawItem = [this](QPainter &canvas, int index, const QRect &rect, bool selected) {
        chlMainDrawItem(canvas, index, rect, selected);
    };
    chlMain->OnMouseDown = [this](QMouseEvent *event) { return chlMainMouseDown(event); };
    chlMain->OnMouseUp = [this](QMouseEvent *) { chlMainMouseUp(); };
    chlMain->OnClick = [this] { chlMainClick(); };
    chlMain->OnClickCheck = [this] { chlMainClickCheck(); };
    connect(chlMain->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            guarded([this] { chlMainSelectionChange(); }));
    // The canvas shows the current item apart from the others.
    connect(chlMain->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { NeedRepaint = true; });

    // The combo drops its list down while the user types (a completer's
    // list over all entries, so that the typing goes on in the text field).
    // Only the user's typing and choosing run the search; the program's own
    // changes of the selection do not.
    auto *completer = new QCompleter(cmbItems->model(), cmbItems);
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    cmbItems->setCompleter(completer);
    connect(cmbItems->lineEdit(), &QLineEdit::textEdited, this, guarded([this] {
                // As a combo box that completes what is typed: the typing
                // keeps an entry selected only while some entry begins with
                // the text.
                const std::string typed = cmbItems->currentText().toStdString();
                if (cmbItems->currentIndex() >= 0 && findEntry(cmbItems, typed, false) < 0) {
                    const QSignalBlocker blocker(cmbItems);
                    const QString text = cmbItems->currentText();
                    const int caret = cmbItems->lineEdit()->cursorPosition();
                    cmbItems->setCurrentIndex(-1);
                    cmbItems->setEditText(text);
                    cmbItems->lineEdit()->setCursorPosition(caret);
                }
                cmbItemsChange();
            }));
    connect(cmbItems, &QComboBox::activated, this, guarded([this] { cmbItemsChange(); }));
    // Closing either list, the combo's own or the one shown while typing,
    // is its close-up; the typing list also hides itself when the text
    // is emptied, which is no close-up.
    QWidget *dropDown = cmbItems->view()->window();
    QWidget *typingList = completer->popup();
    auto *closeUp = new TEventHook(this, [this, dropDown, typingList](QObject *watched, QEvent *event) {
        if (event->type() == QEvent::Hide &&
            (watched == dropDown || (watched == typingList && !cmbItems->currentText().isEmpty())))
            Guarded([this] { cmbItemsCloseUp(); });
        return false;
    });
    dropDown->installEventFilter(closeUp);
    typingList->installEventFilter(closeUp);

    for (QSpinBox *edit : {speWidth, speHeight, speTABHeight})
        connect(edit, &QSpinBox::valueChanged, this, guarded([this] { speWidthChange(); }));
    connect(cmbTABCount, &QComboBox::currentIndexChanged, this, guarded([this] { speWidthChange(); }));
    connect(chbTAB, &QCheckBox::toggled, this, guarded([this] { chbTABClick(); }));
    // Opening a skin sets the box as well; only the user's click changes it.
    connect(chbTAB, &QCheckBox::clicked, this, [this] { Modified = true; });
    connect(cmbItemWidth, &QComboBox::activated, this, guarded([this] { cmbItemWidthChange(); }));
    connect(cmbItemHeight, &QComboBox::activated, this, guarded([this] { cmbItemHeightChange(); }));
    connect(cmbItemIndex, &QComboBox::activated, this, guarded([this] { cmbItemIndexChange(); }));
    connect(cmbItemCount, &QComboBox::activated, this, guarded([this] { cmbItemCountChange(); }));
    connect(rdbLED, &QRadioButton::clicked, this, guarded([this] { rdbItemLEDClick(); }));
    connect(rdbItemLED, &QRadioButton::clicked, this, guarded([this] { rdbItemLEDClick(); }));
    for (QSpinBox *edit : {speLEDX, speLEDY, speLEDWidth, speLEDHeight})
        connect(edit, &QSpinBox::valueChanged, this, guarded([this] { speLEDXChange(); }));
    connect(speItemLEDX, &QSpinBox::valueChanged, this, guarded([this] { speItemLEDXChange(); }));
    connect(speItemLEDY, &QSpinBox::valueChanged, this, guarded([this] { speItemLEDYChange(); }));
    connect(speItemLEDWidth, &QSpinBox::valueChanged, this, guarded([this] { speItemLEDWidthChange(); }));
    connect(speItemLEDHeight, &QSpinBox::valueChanged, this, guarded([this] { speItemLEDHeightChange(); }));
    connect(cmbDot, &QComboBox::currentIndexChanged, this, guarded([this] { cmbDotChange(); }));
}

// ---------------------------------------------------------------------------
// The item list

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

// ---------------------------------------------------------------------------
// The catalogue combo

void TfrmMain::cmbItemsChange()
{
    const QSignalBlocker blocker(cmbItems);
    std::string s = cmbItems->currentText().toStdString();
    std::size_t start = 0;
    while (start < s.size() && static_cast<unsigned char>(s[start]) <= 32)
        ++start;
    s.erase(0, start);
    int found = -1;
    const int selected = cmbItems->currentIndex();
    // The entry the user has just chosen is kept, even when an earlier one
    // begins with the same text.
    if (selected >= 0 && entryText(cmbItems, selected) == s)
        found = selected;
    else
        found = findEntry(cmbItems, s, false);
    if (selected < 0)
        if (const int anywhere = findEntry(cmbItems, s, true); anywhere >= 0)
            found = anywhere;
    if (found >= 0) {
        cmbItems->setCurrentIndex(found);
        cmbItems->setEditText(qs(s));
        cmbItems->lineEdit()->deselect();
        cmbItems->lineEdit()->end(false);
    }
    UpdateItemAddEnabled();
}

void TfrmMain::cmbItemsCloseUp()
{
    const int selected = cmbItems->currentIndex();
    if (selected < 0)
        return;
    {
        const QSignalBlocker blocker(cmbItems);
        cmbItems->setEditText(cmbItems->itemText(selected));
    }
    chlMain->setFocus();
}

// ---------------------------------------------------------------------------
// The property editors

void TfrmMain::speWidthChange()
{
    Modified = true;
    NeedRepaint = true;
}

void TfrmMain::chbTABClick()
{
    const bool on = chbTAB->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{speTABHeight, lblTABHeight, cmbTABCount, lblTABCount})
        w->setEnabled(on);
    NeedRepaint = true;
}

void TfrmMain::cmbItemWidthChange()
{
    changeCurrentItem([this](TItem &p) {
        p.W = cmbItemWidth->currentIndex() + 1;
        p.Count = DefaultCount(p.Max, p.W, p.H);
        selectQuietly(cmbItemCount, p.Count - 1);
    });
}

void TfrmMain::cmbItemHeightChange()
{
    changeCurrentItem([this](TItem &p) {
        p.H = cmbItemHeight->currentIndex() + 1;
        p.Count = DefaultCount(p.Max, p.W, p.H);
        selectQuietly(cmbItemCount, p.Count - 1);
    });
}

void TfrmMain::cmbItemIndexChange()
{
    changeCurrentItem([this](TItem &p) { p.Sub = cmbItemIndex->currentIndex() + 1; });
}

void TfrmMain::cmbItemCountChange()
{
    changeCurrentItem([this](TItem &p) { p.Count = cmbItemCount->currentIndex() + 1; });
}

void TfrmMain::changeCurrentItem(const std::function<void(TItem &)> &change)
{
    TItem *p = Item(chlMain->currentRow());
    if (!p)
        return;
    const TItem before = *p;
    change(*p);
    if (!(*p == before))
        Modified = true;
    NeedRepaint = true;
}

void TfrmMain::rdbItemLEDClick()
{
    TItem *p = Item(chlMain->currentRow());
    if (!p)
        return;
    const bool leds = p->LEDs > 0;
    const bool preview = actPreview->Checked();
    rdbItemLED->setEnabled(leds);
    rdbLED->setEnabled(leds || preview);
    const bool global = (!rdbItemLED->isChecked() && leds) || preview;
    for (QSpinBox *edit : {speLEDX, speLEDY, speLEDWidth, speLEDHeight})
        edit->setEnabled(global);
    const bool own = rdbItemLED->isChecked() && leds;
    for (QSpinBox *edit : {speItemLEDX, speItemLEDY, speItemLEDWidth, speItemLEDHeight})
        edit->setEnabled(own);
    for (QLabel *label : {lblLED1, lblLED2, lblLED3, lblLED4, lblLED5})
        label->setEnabled(speLEDX->isEnabled());
    for (QLabel *label : {lblItemLED1, lblItemLED2, lblItemLED3, lblItemLED4, lblItemLED5})
        label->setEnabled(speItemLEDX->isEnabled());

    changeCurrentItem([this](TItem &item) {
        item.ItemLED = rdbItemLED->isChecked();
        if (item.ItemLED) {
            item.LedX = speItemLEDX->value();
            item.LedY = speItemLEDY->value();
            item.LedW = speItemLEDWidth->value();
            item.LedH = speItemLEDHeight->value();
        }
    });
}

void TfrmMain::speLEDXChange()
{
    Modified = true;
    NeedRepaint = true;
}

void TfrmMain::speLEDWidthChange() { NeedRepaint = true; }
void TfrmMain::speLEDHeightChange() { NeedRepaint = true; }

// An item LED editor writes its value into the current item's field at once,
// whether or not the item uses its own LED rectangle.
void TfrmMain::speItemLEDXChange()
{
    changeCurrentItem([this](TItem &p) { p.LedX = speItemLEDX->value(); });
}

void TfrmMain::speItemLEDYChange()
{
    changeCurrentItem([this](TItem &p) { p.LedY = speItemLEDY->value(); });
}

void TfrmMain::speItemLEDWidthChange()
{
    changeCurrentItem([this](TItem &p) { p.LedW = speItemLEDWidth->value(); });
}

void TfrmMain::speItemLEDHeightChange()
{
    changeCurrentItem([this](TItem &p) { p.LedH = speItemLEDHeight->value(); });
}

void TfrmMain::cmbDotChange() { NeedRepaint = true; }
