#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <gtest/gtest.h>

#include "editor/main_window.h"
#include "platform/actions.h"
#include "tests/editor/main_window_fixture.h"

// Laying the picture out: the fit modes, the zooms, and the block panel that
// sets the grid from a block size.
namespace {

using namespace main_window_test;

using LayoutTest = ShownWindowTest;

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

TEST_F(LayoutTest, FitToAllCentresThePictureAndTheCanvasFollows)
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

TEST_F(LayoutTest, FitToWidthScrollsTheTallerPicture)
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

TEST_F(LayoutTest, ZoomingScrollsToThePicturesMiddleAndResizingOnlyRecentres)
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

TEST_F(LayoutTest, TheBlockPanelSetsTheScreenSizeFromTheBlockSize)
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

TEST_F(LayoutTest, TheScreenLabelAndItsTriangleToggleTheBlockPanel)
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

} // namespace
