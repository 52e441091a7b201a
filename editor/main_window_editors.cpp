#include "editor/main_window.h"

#include <functional>
#include <string>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "platform/actions.h"
#include "platform/error_report.h"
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

void TfrmMain::selectQuietly(QComboBox *combo, int index)
{
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// ---------------------------------------------------------------------------
// Set-up

void TfrmMain::setupEditors()
{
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
