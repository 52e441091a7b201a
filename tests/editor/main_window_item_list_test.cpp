#include <cstdlib>
#include <string>
#include <utility>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "editor/main_window.h"
#include "tests/editor/main_window_fixture.h"

// The item list: selecting and loading rows with the mouse and keys, and
// drawing them.
namespace {

using namespace main_window_test;

class ItemListTest : public ShownWindowTest
{
protected:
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
};

TEST_F(ItemListTest, TheMouseOnTheListSelectsAsCommandAndOptionSay)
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

TEST_F(ItemListTest, TheListDrawsItsOwnRows)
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

} // namespace
