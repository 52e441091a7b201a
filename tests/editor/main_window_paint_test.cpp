#include <string>

#include <QCheckBox>
#include <QSpinBox>
#include <gtest/gtest.h>

#include "editor/main_window.h"
#include "tests/editor/main_window_fixture.h"

// The window's side of a paint: what it hands the canvas and keeps from it.
namespace {

using namespace main_window_test;

using WindowPaintTest = ShownWindowTest;

TEST_F(WindowPaintTest, APaintCopiesTheEditorsAndWritesTheStatusLine)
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

} // namespace
