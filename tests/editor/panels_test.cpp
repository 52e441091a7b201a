#include <memory>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <gtest/gtest.h>

#include "editor/main_window.h"
#include "editor/model/item.h"
#include "editor/model/paint.h"
#include "platform/actions.h"
#include "platform/dialogs.h"
#include "tests/editor/main_window_fixture.h"

namespace {

using namespace main_window_test;

// Item types for the editors: Max 2, 1 and 4, with and without LEDs; two
// names that contain "sli", the one that begins with it coming second; and
// a name that begins a name before it.
const char *const kEditorCatalogue = "-: Buttons\n"
                                     "9: Volume Slider: 2, 1, 2, 0, 0, 4, 2, 2\n"
                                     "5: Single: 1, 1, 1, 4, 0, 6, 2, 0\n"
                                     "7: Slider: 4, 1, 2, 6, 0, 8, 4, 3\n"
                                     "-: Leds\n"
                                     "10: Dark Wide: 4, 4, 1, 0, 6, 8, 8, 0\n"
                                     "8: Dark: 4, 2, 2, 0, 4, 4, 6, 0\n";
enum { rowVolumeSlider, rowSingle, rowSlider, rowDarkWide, rowDark };
enum { entryButtons, entryVolumeSlider, entrySingle, entrySlider, entryLeds, entryDarkWide, entryDark };

// The main window shown, with the editor catalogue.
class PanelsTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        writeFile(path("tarvik.lst"), kEditorCatalogue);
        w = create();
        w->show();
        QApplication::processEvents();
    }

    // Makes ROW current and loads it, as a click on it does.
    void load(int row)
    {
        w->chlMain->setCurrentRow(row);
        w->chlMainClick();
    }

    // The user picks entry INDEX of COMBO.
    static void choose(QComboBox *combo, int index)
    {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    void typeIntoCatalogue(const QString &text)
    {
        QLineEdit *edit = w->cmbItems->lineEdit();
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
    }

    // A press and release of BUTTON on the item list.
    void clickList(QPoint at, Qt::KeyboardModifiers modifiers, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget *viewport = w->chlMain->viewport();
        QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), button, button, modifiers);
        QApplication::sendEvent(viewport, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), button, Qt::NoButton,
                            modifiers);
        QApplication::sendEvent(viewport, &release);
    }

    QPoint rowCentre(int row) const { return w->chlMain->RowRect(row).center(); }

    std::unique_ptr<TfrmMain> w;
};

// A press and release of the left button at (5, 5) of CONTROL.
void click(QWidget *control)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), control->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), control->mapToGlobal(QPointF(5, 5)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(control, &release);
}

// ---------------------------------------------------------------------------
// Layout, zoom and the block panel

// The view of the picture set to exactly VIEW pixels, and a picture of
// PICTURE shown in it.
void setView(TfrmMain &w, QSize view, QSize picture)
{
    w.resize(1500, 800);
    w.scbMain->setFixedSize(view);
    QApplication::processEvents();
    QImage image(picture, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    w.imgMain->SetPicture(image);
}

TEST_F(PanelsTest, FitToAllCentresThePictureAndTheCanvasFollows)
{
    setView(*w, QSize(1000, 500), QSize(800, 600));
    EXPECT_TRUE(w->actFit->Checked());
    w->actFit->Execute();
    ASSERT_EQ(w->scbMain->viewport()->size(), QSize(1000, 500));
    EXPECT_EQ(w->imgMain->geometry(), QRect(167, 0, 666, 500));
    EXPECT_EQ(w->pnbMain->geometry(), w->imgMain->geometry());
    EXPECT_EQ(w->scbMain->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(w->scbMain->verticalScrollBar()->maximum(), 0);

    // Resizing in a fit mode fits again.
    w->scbMain->setFixedSize(800, 400);
    QApplication::processEvents();
    EXPECT_EQ(w->imgMain->geometry(), QRect(133, 0, 533, 400));
}

TEST_F(PanelsTest, FitToWidthScrollsTheTallerPicture)
{
    setView(*w, QSize(1000, 500), QSize(800, 600));
    w->actFitWidth->Execute();
    EXPECT_FALSE(w->actFit->Checked());
    const QSize client = w->scbMain->viewport()->size();
    // The second pass fits the width the vertical scroll bar leaves.
    EXPECT_LT(client.width(), 1000);
    EXPECT_EQ(w->imgMain->geometry(), QRect(0, 0, client.width(), client.width() * 600 / 800));
    EXPECT_EQ(w->pnbMain->geometry(), w->imgMain->geometry());
    EXPECT_EQ(w->scbMain->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(w->scbMain->verticalScrollBar()->value(), 0);
}

TEST_F(PanelsTest, ZoomingScrollsToThePicturesMiddleAndResizingOnlyRecentres)
{
    setView(*w, QSize(1000, 500), QSize(800, 600));
    w->actZoom300->Execute();
    EXPECT_EQ(w->imgMain->size(), QSize(2400, 1800));
    EXPECT_EQ(w->pnbMain->geometry(), w->imgMain->geometry());
    // The picture's middle is in the view's middle.
    const QPoint middle = w->imgMain->mapTo(w->scbMain->viewport(), QPoint(1200, 900));
    const QPoint view = QRect(QPoint(0, 0), w->scbMain->viewport()->size()).center();
    EXPECT_LE((middle - view).manhattanLength(), 2);

    // Taller than the view: centred across the width the scroll bar leaves.
    w->actZoom100->Execute();
    const int width = w->scbMain->viewport()->width();
    EXPECT_LT(width, 1000);
    EXPECT_EQ(w->imgMain->geometry(), QRect((width - 800) / 2, 0, 800, 600));
    EXPECT_EQ(w->scbMain->verticalScrollBar()->value(), 50);
    w->scbMain->setFixedSize(900, 700);
    QApplication::processEvents();
    EXPECT_EQ(w->imgMain->geometry(), QRect(50, 50, 800, 600));

    // The two hidden zoom commands leave no zoom checked: nothing is laid out.
    w->actZoomIn->Execute();
    EXPECT_FALSE(w->actZoom100->Checked());
    w->scbMain->setFixedSize(1000, 500);
    QApplication::processEvents();
    w->scbMainResize();
    EXPECT_EQ(w->imgMain->geometry(), QRect(50, 50, 800, 600));
}

TEST_F(PanelsTest, TheBlockPanelSetsTheScreenSizeFromTheBlockSize)
{
    setView(*w, QSize(1000, 500), QSize(800, 600));
    w->chbTAB->setChecked(true);
    w->speTABHeight->setValue(2);
    w->cmbTABCount->setCurrentIndex(0);
    w->speBlockWidth->setValue(20);
    w->speBlockHeight->setValue(20);
    w->Modified = false;

    w->lblScreenClick();
    ASSERT_TRUE(w->pnlBlock->isVisible());
    EXPECT_EQ(w->pnlBlock->pos(), QPoint(w->Panel3->mapTo(w.get(), QPoint(0, 0)).x(),
                                         w->lblScreen->mapTo(w.get(), QPoint(0, w->lblScreen->height())).y()));
    w->NeedRepaint = false;
    w->btnBlockOk->click();
    EXPECT_EQ(w->speWidth->value(), 40);
    EXPECT_EQ(w->speHeight->value(), 28);  // 28 screen rows and 2 tab rows make the picture's 30
    EXPECT_FALSE(w->pnlBlock->isVisible());
    EXPECT_TRUE(w->NeedRepaint);
    EXPECT_TRUE(w->Modified);

    w->chbTAB->setChecked(false);
    w->btnBlockOk->click();
    EXPECT_EQ(w->speHeight->value(), 30);

    // A block larger than the picture, or tab rows taller than it: 1.
    w->speBlockWidth->setValue(999);
    w->chbTAB->setChecked(true);
    w->speTABHeight->setValue(499);
    w->btnBlockOk->click();
    EXPECT_EQ(w->speWidth->value(), 1);
    EXPECT_EQ(w->speHeight->value(), 1);

    w->speWidth->setValue(40);
    w->lblScreenClick();
    w->speBlockWidth->setValue(10);
    w->btnBlockCancel->click();
    EXPECT_FALSE(w->pnlBlock->isVisible());
    EXPECT_EQ(w->speWidth->value(), 40);
}

TEST_F(PanelsTest, TheScreenLabelAndItsTriangleToggleTheBlockPanel)
{
    // A left click on the label, then any button released on the triangle.
    click(w->lblScreen);
    EXPECT_TRUE(w->pnlBlock->isVisible());
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton, Qt::LeftButton}) {
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), button, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(w->shpScreen, &up);
    }
    EXPECT_FALSE(w->pnlBlock->isVisible());  // toggled three times

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(w->lblScreen, &enter);
    EXPECT_TRUE(w->lblScreen->font().bold());
    EXPECT_TRUE(w->lblScreen->font().underline());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w->lblScreen, &leave);
    EXPECT_TRUE(w->lblScreen->font().bold());
    EXPECT_FALSE(w->lblScreen->font().underline());
}

// ---------------------------------------------------------------------------
// The painting's glue

TEST_F(PanelsTest, APaintCopiesTheEditorsAndWritesTheStatusLine)
{
    const std::string skin = path("Wide.Skin");
    writeFile(skin, "; Pellix Skin file\n32 20 2 2 50 40 10 12 255 65280\n7 4 1 2 4 0 0 8 4 1\n");
    writePicture(path("Wide.jpg"), 1024, 768);
    w->Open(skin);
    w->speLEDY->setValue(41);
    w->NeedRepaint = true;
    w->tmrTimerTimer();
    EXPECT_FALSE(w->NeedRepaint);
    EXPECT_EQ(w->ScreenW, 32);
    EXPECT_EQ(w->ScreenH, 20);
    EXPECT_EQ(w->TabH, 2);
    EXPECT_EQ(w->TabCount, 2);
    EXPECT_EQ(w->GlobalLedY, 41);
    EXPECT_EQ(w->GlobalLedH, 12);
    EXPECT_DOUBLE_EQ(w->ScaleX, w->pnbMain->width() / 32.0);
    EXPECT_DOUBLE_EQ(w->ScaleY, w->pnbMain->height() / 24.0);
    EXPECT_EQ(w->pnlInfo->Caption().toStdString(),
              " Image: 1024 x768 pixels,  Screen: 32 x24 blocks,  Block: 32 x32 pixels");

    // Tab rows off: no tab height; during a drag the status line is left alone.
    w->chbTAB->setChecked(false);
    w->Drawing = true;
    w->pnlInfo->SetCaption(QStringLiteral("dragging"));
    w->tmrTimerTimer();
    EXPECT_EQ(w->TabH, 0);
    EXPECT_EQ(w->pnlInfo->Caption().toStdString(), "dragging");
    w->Drawing = false;
}

// ---------------------------------------------------------------------------
// The item list and the property editors

TEST_F(PanelsTest, TheEditorsStartWithTheirStoredValues)
{
    struct Spin
    {
        QSpinBox *edit;
        int min, max, value;
    };
    const Spin spins[] = {{w->speWidth, 1, 999, 15},     {w->speHeight, 1, 999, 6},      {w->speTABHeight, 1, 499, 2},
                          {w->speLEDX, 0, 100, 80},      {w->speLEDY, 0, 100, 76},       {w->speLEDWidth, 0, 100, 10},
                          {w->speLEDHeight, 0, 100, 10}, {w->speBlockWidth, 1, 999, 10}, {w->speBlockHeight, 1, 999, 10}};
    for (const Spin &s : spins) {
        SCOPED_TRACE(s.edit->objectName().toStdString());
        EXPECT_EQ(s.edit->minimum(), s.min);
        EXPECT_EQ(s.edit->maximum(), s.max);
        EXPECT_EQ(s.edit->value(), s.value);
        EXPECT_EQ(s.edit->singleStep(), 1);
    }
    EXPECT_TRUE(w->chbTAB->isChecked());
    EXPECT_EQ(w->cmbTABCount->currentText().toStdString(), "1");
    EXPECT_EQ(w->cmbDot->currentText().toStdString(), "White small dots");
    EXPECT_EQ(w->speItemLEDX->maximum(), 100);

    // Tab rows off disables their editors.
    w->chbTAB->click();
    for (QWidget *control : std::initializer_list<QWidget *>{w->speTABHeight, w->lblTABHeight, w->cmbTABCount,
                                                             w->lblTABCount})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    w->chbTAB->click();
    EXPECT_TRUE(w->speTABHeight->isEnabled());
}

TEST_F(PanelsTest, AnItemWithOneSubItemDisablesTheSubItemEditors)
{
    load(rowSingle);
    for (QComboBox *combo : {w->cmbItemWidth, w->cmbItemHeight, w->cmbItemIndex, w->cmbItemCount}) {
        SCOPED_TRACE(combo->objectName().toStdString());
        ASSERT_EQ(combo->count(), 1);
        EXPECT_EQ(combo->itemText(0).toStdString(), "1");
        EXPECT_EQ(combo->currentIndex(), 0);
        EXPECT_FALSE(combo->isEnabled());
    }
    EXPECT_FALSE(w->actItemDefault->Enabled());
    EXPECT_EQ(w->cmbItems->currentIndex(), entrySingle);

    load(rowSlider);
    EXPECT_TRUE(w->cmbItemCount->isEnabled());
    EXPECT_EQ(w->cmbItemCount->count(), 4);
    EXPECT_TRUE(w->actItemDefault->Enabled());
}

TEST_F(PanelsTest, TheSubItemCombosShapeTheCurrentItem)
{
    load(rowSlider);  // Max 4, 1 x 2
    const TItem before = *w->Item(rowSlider);
    w->NeedRepaint = false;
    choose(w->cmbItemWidth, 2);
    EXPECT_EQ(w->Item(rowSlider)->W, 3);
    EXPECT_EQ(w->Item(rowSlider)->Count, 4);
    EXPECT_EQ(w->cmbItemCount->currentText().toStdString(), "4");
    EXPECT_TRUE(w->NeedRepaint);
    choose(w->cmbItemWidth, 0);
    EXPECT_EQ(w->Item(rowSlider)->Count, 2);
    EXPECT_EQ(w->cmbItemCount->currentText().toStdString(), "2");
    choose(w->cmbItemHeight, 3);
    EXPECT_EQ(w->Item(rowSlider)->H, 4);
    EXPECT_EQ(w->Item(rowSlider)->Count, 4);
    choose(w->cmbItemIndex, 1);
    EXPECT_EQ(w->Item(rowSlider)->Sub, 2);
    choose(w->cmbItemCount, 0);
    EXPECT_EQ(w->Item(rowSlider)->Count, 1);
    EXPECT_TRUE(w->Modified);
    EXPECT_NE(*w->Item(rowSlider), before);

    // Loading never changes an item, not even one whose values lie beyond Max.
    TItem *p = w->Item(rowSlider);
    p->Count = 9;
    p->W = 0;
    const TItem odd = *p;
    w->Modified = false;
    load(rowSlider);
    EXPECT_EQ(*p, odd);
    EXPECT_FALSE(w->Modified);
    EXPECT_EQ(w->cmbItemCount->currentIndex(), -1);
    EXPECT_EQ(w->cmbItemWidth->currentIndex(), -1);
    EXPECT_EQ(w->cmbItemIndex->currentIndex(), 1);

    // Without a current row the combos write nothing.
    const TItem kept = *p;
    w->chlMain->setCurrentRow(-1);
    choose(w->cmbItemWidth, 1);
    EXPECT_EQ(*p, kept);
}

TEST_F(PanelsTest, ChoosingItemCopiesTheShownItemLedValues)
{
    TItem *earlier = w->Item(rowVolumeSlider);
    earlier->ItemLED = true;
    earlier->LedX = 30;
    earlier->LedY = 40;
    earlier->LedW = 10;
    earlier->LedH = 10;
    load(rowVolumeSlider);
    EXPECT_TRUE(w->rdbItemLED->isChecked());
    EXPECT_EQ(w->speItemLEDX->value(), 30);
    EXPECT_TRUE(w->speItemLEDX->isEnabled());
    EXPECT_FALSE(w->speLEDX->isEnabled());
    EXPECT_FALSE(w->lblLED5->isEnabled());

    TItem *p = w->Item(rowSlider);
    ASSERT_FALSE(p->ItemLED);
    const TItem before = *p;
    load(rowSlider);
    EXPECT_EQ(*p, before);  // the spin edits keep the earlier item's values
    EXPECT_TRUE(w->rdbLED->isChecked());
    EXPECT_EQ(w->speItemLEDY->value(), 40);
    EXPECT_FALSE(w->speItemLEDX->isEnabled());
    EXPECT_FALSE(w->lblItemLED3->isEnabled());
    EXPECT_TRUE(w->speLEDX->isEnabled());

    w->rdbItemLED->click();
    EXPECT_TRUE(p->ItemLED);
    EXPECT_EQ((std::vector<int>{p->LedX, p->LedY, p->LedW, p->LedH}), (std::vector<int>{30, 40, 10, 10}));
    EXPECT_TRUE(w->speItemLEDX->isEnabled());
    EXPECT_TRUE(w->lblItemLED5->isEnabled());
    // The item editors write at once; Global keeps the values but drops the flag.
    w->speItemLEDWidth->setValue(25);
    EXPECT_EQ(p->LedW, 25);
    w->rdbLED->click();
    EXPECT_FALSE(p->ItemLED);
    EXPECT_EQ(p->LedW, 25);
    EXPECT_TRUE(w->Modified);
}

TEST_F(PanelsTest, AnItemWithoutLedsEnablesOnlyTheGlobalEditorsAndOnlyWithPreview)
{
    load(rowDark);
    auto enabled = [&](std::initializer_list<QWidget *> controls) {
        std::string s;
        for (QWidget *c : controls)
            s += c->isEnabled() ? '1' : '0';
        return s;
    };
    auto all = [&] {
        return enabled({w->rdbLED, w->rdbItemLED, w->speLEDX, w->speLEDY, w->speLEDWidth, w->speLEDHeight,
                        w->speItemLEDX, w->speItemLEDY, w->speItemLEDWidth, w->speItemLEDHeight, w->lblLED1,
                        w->lblItemLED1});
    };
    EXPECT_EQ(all(), "000000000000");
    w->actPreview->Execute();
    EXPECT_TRUE(w->actPreview->Checked());
    EXPECT_EQ(all(), "101111000010");
    w->actPreview->Execute();
    EXPECT_FALSE(w->actPreview->Checked());
    EXPECT_EQ(all(), "000000000000");
}

TEST_F(PanelsTest, TypingSearchesTheCatalogueFirstByBeginningThenAnywhere)
{
    w->chlMain->setFocus();
    load(rowVolumeSlider);
    ASSERT_EQ(w->cmbItems->currentIndex(), entryVolumeSlider);
    QLineEdit *edit = w->cmbItems->lineEdit();

    edit->selectAll();
    typeIntoCatalogue(QStringLiteral("sli"));
    EXPECT_EQ(w->cmbItems->currentIndex(), entrySlider);
    EXPECT_EQ(w->cmbItems->currentText().toStdString(), "sli");
    EXPECT_EQ(edit->cursorPosition(), 3);
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_TRUE(w->actItemAdd->Enabled());

    edit->selectAll();
    typeIntoCatalogue(QStringLiteral("SLI"));
    EXPECT_EQ(w->cmbItems->currentIndex(), entrySlider);
    EXPECT_EQ(w->cmbItems->currentText().toStdString(), "SLI");

    // No entry begins with the text: the typing leaves none selected, and the
    // first that contains it is chosen.
    edit->selectAll();
    typeIntoCatalogue(QStringLiteral("lid"));
    EXPECT_EQ(w->cmbItems->currentIndex(), entryVolumeSlider);
    EXPECT_EQ(w->cmbItems->currentText().toStdString(), "lid");

    // With no entry selected, also a text some entry begins with.
    w->cmbItems->setCurrentIndex(-1);
    w->cmbItems->setEditText(QStringLiteral("  sli"));
    w->cmbItemsChange();
    EXPECT_EQ(w->cmbItems->currentIndex(), entryVolumeSlider);
    EXPECT_EQ(w->cmbItems->currentText().toStdString(), "sli");

    // Nothing found: the selection stays as the typing left it, and Add
    // follows it.
    edit->selectAll();
    typeIntoCatalogue(QStringLiteral("xyz"));
    EXPECT_EQ(w->cmbItems->currentIndex(), -1);
    EXPECT_EQ(w->cmbItems->currentText().toStdString(), "xyz");
    EXPECT_FALSE(w->actItemAdd->Enabled());
    EXPECT_FALSE(w->Modified);
}

TEST_F(PanelsTest, ChoosingAnEntryKeepsItAndASeparatorDisablesAdd)
{
    choose(w->cmbItems, entryLeds);
    EXPECT_EQ(w->cmbItems->currentIndex(), entryLeds);
    EXPECT_FALSE(w->actItemAdd->Enabled());
    // The chosen entry stays, although its text begins an earlier one.
    choose(w->cmbItems, entryDark);
    EXPECT_EQ(w->cmbItems->currentIndex(), entryDark);
    EXPECT_TRUE(w->actItemAdd->Enabled());
    choose(w->cmbItems, entryButtons);
    EXPECT_FALSE(w->actItemAdd->Enabled());
    // Loading an item brings the combo, and Add with it, in step.
    load(rowDark);
    EXPECT_EQ(w->cmbItems->currentIndex(), entryDark);
    EXPECT_TRUE(w->actItemAdd->Enabled());

    // Closing the list up shows the chosen entry's text and goes to the list.
    w->cmbItems->lineEdit()->selectAll();
    typeIntoCatalogue(QStringLiteral("sing"));
    w->cmbItemsCloseUp();
    EXPECT_EQ(w->cmbItems->currentText().toStdString(), "Single");
}

TEST_F(PanelsTest, TheMouseOnTheListSelectsAsCommandAndOptionSay)
{
    load(rowVolumeSlider);
    w->chlMain->clearSelection();
    w->chlMain->SetSelected(rowVolumeSlider, true);

    for (Qt::KeyboardModifier modifier : {Qt::ControlModifier, Qt::AltModifier}) {
        SCOPED_TRACE(modifier);
        clickList(rowCentre(rowSlider), modifier);
        EXPECT_TRUE(w->chlMain->IsSelected(rowSlider));
        EXPECT_EQ(w->chlMain->currentRow(), rowVolumeSlider);
        EXPECT_TRUE(w->chlMain->IsSelected(rowVolumeSlider));
        clickList(rowCentre(rowSlider), modifier);
        EXPECT_FALSE(w->chlMain->IsSelected(rowSlider));
        EXPECT_EQ(w->chlMain->currentRow(), rowVolumeSlider);
    }
    EXPECT_EQ(w->cmbItems->currentIndex(), entryVolumeSlider);  // nothing loaded

    // A plain click makes the row current and loads it; a check mark click
    // toggles the mark too.
    clickList(rowCentre(rowDark), Qt::NoModifier);
    EXPECT_EQ(w->chlMain->currentRow(), rowDark);
    EXPECT_EQ(w->cmbItems->currentIndex(), entryDark);
    ASSERT_TRUE(w->ItemChecked(rowSingle));
    w->NeedRepaint = false;
    const QRect single = w->chlMain->RowRect(rowSingle);
    clickList(TCheckListBox::CheckImageRect(single).center(), Qt::NoModifier);
    EXPECT_FALSE(w->ItemChecked(rowSingle));
    EXPECT_EQ(w->chlMain->currentRow(), rowSingle);
    EXPECT_TRUE(w->NeedRepaint);
    EXPECT_TRUE(w->Modified);
    clickList(QPoint(100, single.center().y()), Qt::NoModifier);
    EXPECT_FALSE(w->ItemChecked(rowSingle));

    // Below the last row: no current row; the editors keep the former item.
    clickList(QPoint(100, w->chlMain->viewport()->height() - 2), Qt::NoModifier);
    EXPECT_EQ(w->chlMain->currentRow(), -1);
    EXPECT_EQ(w->cmbItems->currentIndex(), entrySingle);

    // Keys that move the current row load it; Space toggles its mark.
    w->chlMain->setCurrentRow(rowVolumeSlider);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(w->chlMain, &down);
    EXPECT_EQ(w->chlMain->currentRow(), rowSingle);
    EXPECT_EQ(w->cmbItems->currentIndex(), entrySingle);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(w->chlMain, &space);
    EXPECT_TRUE(w->ItemChecked(rowSingle));
}

// Whether C is within TOLERANCE steps of WANT in each channel.
bool near(QColor c, QColor want, int tolerance = 2)
{
    return std::abs(c.red() - want.red()) <= tolerance && std::abs(c.green() - want.green()) <= tolerance &&
           std::abs(c.blue() - want.blue()) <= tolerance;
}

// The leftmost and rightmost x in BAND whose pixels are not BACKGROUND, -1
// when there is none.
std::pair<int, int> inkExtent(const QImage &image, QRect band, QColor background)
{
    int left = -1, right = -1;
    for (int x = band.left(); x <= band.right(); ++x)
        for (int y = band.top(); y <= band.bottom(); ++y)
            if (!near(image.pixelColor(x, y), background, 40)) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
    return {left, right};
}

TEST_F(PanelsTest, TheListDrawsItsOwnRows)
{
    w->SetItemChecked(rowSingle, false);
    load(rowVolumeSlider);
    w->chlMain->clearSelection();
    w->chlMain->SetSelected(rowVolumeSlider, true);
    w->chlMain->SetSelected(rowSlider, true);
    const QImage image = w->chlMain->viewport()->grab().toImage();
    auto row = [&](int r) { return w->chlMain->RowRect(r); };
    ASSERT_EQ(row(rowSingle).height(), 20);
    ASSERT_EQ(row(rowSingle).top(), 20);

    const QColor blue(0, 92, 185), teal(0, 128, 128);
    const QColor base = w->chlMain->palette().color(QPalette::Base);
    struct Case
    {
        int row;
        QColor background;
        QColor text;
        bool checked;
    };
    const Case cases[] = {
        {rowVolumeSlider, blue, Qt::white, true},
        {rowSingle, base, QColor(128, 128, 128), false},
        {rowSlider, teal, Qt::yellow, true},
        {rowDarkWide, base, w->chlMain->palette().color(QPalette::Text), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        const QRect r = row(c.row);
        EXPECT_TRUE(near(image.pixelColor(5, r.top() + 1), c.background));
        EXPECT_TRUE(near(image.pixelColor(r.width() - 3, r.bottom()), c.background));
        // The check image at x 16, 2 pixels below the row top: its gray
        // border, and the tick when checked.
        EXPECT_TRUE(near(image.pixelColor(16, r.top() + 2), c.background));
        EXPECT_TRUE(near(image.pixelColor(17, r.top() + 3), QColor(129, 129, 129)));
        EXPECT_TRUE(near(image.pixelColor(16 + 11, r.top() + 2 + 3), c.checked ? QColor(0, 154, 189) : Qt::white));
        // The text from x 36 on, in its colour.
        const auto [left, right] = inkExtent(image, QRect(33, r.top(), 200, 20), c.background);
        EXPECT_GE(left, 36);
        EXPECT_LE(left, 38);
        bool textColour = false;
        for (int x = left; x <= right && !textColour; ++x)
            for (int y = r.top(); y <= r.bottom(); ++y)
                textColour = textColour || near(image.pixelColor(x, y), c.text, 24);
        EXPECT_TRUE(textColour);
    }

    // The current row is bold: its text grows wider when it becomes current.
    const int plain = inkExtent(image, QRect(33, row(rowSingle).top(), 200, 20), base).second;
    load(rowSingle);
    const QImage bold = w->chlMain->viewport()->grab().toImage();
    EXPECT_GT(inkExtent(bold, QRect(33, row(rowSingle).top(), 200, 20), blue).second, plain);
}

// ---------------------------------------------------------------------------
// The LED commands

TEST_F(PanelsTest, RestoringColoursBringsBackTheStoredPairAndMarksTheSkinModified)
{
    ASSERT_EQ(ControlColor(w->pnlLEDColor1), clRed);
    ASSERT_EQ(ControlColor(w->pnlLEDColor2), clLime);
    w->actLEDStoreColor->Execute();
    EXPECT_EQ(w->StoredColor1, clRed);
    EXPECT_EQ(w->StoredColor2, clLime);
    EXPECT_FALSE(w->Modified);

    const std::string skin = path("Other.Skin");
    writeFile(skin, "; Pellix Skin file\n32 20 0 1 50 50 10 10 16711680 65535\n7 4 1 2 4 0 0 8 4 1\n");
    w->Open(skin);
    EXPECT_EQ(ControlColor(w->pnlLEDColor1), clBlue);
    w->NeedRepaint = false;
    w->actLEDRestoreColor->Execute();
    EXPECT_EQ(ControlColor(w->pnlLEDColor1), clRed);
    EXPECT_EQ(ControlColor(w->pnlLEDColor2), clLime);
    EXPECT_TRUE(w->Modified);
    EXPECT_TRUE(w->NeedRepaint);
}

TEST_F(PanelsTest, RestoringPositionsAlwaysMarksTheSkinModified)
{
    w->speLEDX->setValue(33);
    w->Modified = false;
    w->actLEDStoreGlobal->Execute();
    EXPECT_EQ(w->StoredGlobalLed.X, 33);
    EXPECT_EQ(w->StoredGlobalLed.Y, 76);
    EXPECT_FALSE(w->Modified);
    w->actLEDRestoreGlobal->Execute();
    EXPECT_TRUE(w->Modified);
    EXPECT_EQ(w->speLEDX->value(), 33);

    // The item rectangle goes into the current item, its flag left alone.
    w->Modified = false;
    w->StoredItemLed = {20, 76, 15, 10};
    load(rowSlider);
    TItem *p = w->Item(rowSlider);
    ASSERT_FALSE(p->ItemLED);
    const TItem before = *p;
    w->actLEDRestoreItem->Execute();
    EXPECT_TRUE(w->Modified);
    EXPECT_FALSE(p->ItemLED);
    EXPECT_EQ(p->LedX, 20);
    EXPECT_EQ(p->LedW, 15);
    EXPECT_EQ(p->LedY, before.LedY);  // unchanged editors write nothing
    EXPECT_EQ(p->LedH, before.LedH);

    w->speItemLEDY->setValue(50);
    w->actLEDStoreItem->Execute();
    EXPECT_EQ(w->StoredItemLed.Y, 50);
    EXPECT_EQ(w->StoredItemLed.X, 20);

    // The restore shortcuts, as Command shortcuts after the window set-up.
    EXPECT_EQ(w->actLEDRestoreGlobal->ShortCut(), scMeta | scShift | 'G');
    EXPECT_EQ(w->actLEDRestoreColor->ShortCut(), scMeta | scShift | 'C');
    EXPECT_EQ(w->actLEDRestoreItem->ShortCut(), scMeta | scShift | 'I');
}

TEST_F(PanelsTest, TheColourDialogStartsFromThePanelAndACancelChangesNothing)
{
    dialogs.Cancel();
    w->pnlLEDColor1Click(w->pnlLEDColor2);
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].Kind, dkColor);
    EXPECT_EQ(dialogs.Requests[0].Color, clLime);
    EXPECT_EQ(ControlColor(w->pnlLEDColor2), clLime);
    EXPECT_FALSE(w->Modified);

    // A click on a panel, answered with a colour.
    dialogs.ChooseColor(clNavy);
    w->NeedRepaint = false;
    click(w->pnlLEDColor1);
    ASSERT_EQ(dialogs.Requests.size(), 2u);
    EXPECT_EQ(dialogs.Requests[1].Color, clRed);
    EXPECT_EQ(ControlColor(w->pnlLEDColor1), clNavy);
    EXPECT_TRUE(w->Modified);
    EXPECT_TRUE(w->NeedRepaint);
    EXPECT_EQ(w->dlgColor->CustomColors.size(), 20u);
    EXPECT_EQ(w->dlgColor->CustomColors.back(), clMedGray);
}

TEST_F(PanelsTest, ShowNameOnlyAsksForARepaint)
{
    EXPECT_TRUE(w->actPreviewText->Checked());
    w->NeedRepaint = false;
    w->actPreviewText->Execute();
    EXPECT_FALSE(w->actPreviewText->Checked());
    EXPECT_TRUE(w->NeedRepaint);
    EXPECT_FALSE(w->Modified);
}

} // namespace
