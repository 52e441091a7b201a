#include <QImage>

#include "platform/actions.h"
#include "platform/image_list.h"
#include "tests/editor/main_window_fixture.h"

using namespace main_window_test;

// Every image an action shows comes from its picture file: drawn, at twice
// the pixel density, and the indices the actions use are kept.
TEST_F(MainWindowTest, EveryActionImageIsDrawnFromItsPicture)
{
    auto w = create();
    int drawn = 0;
    for (TAction *action : w->aclMain->Actions()) {
        if (action->ImageIndex() < 0)
            continue;
        SCOPED_TRACE(action->objectName().toStdString());
        const QPixmap &pixmap = w->imlMain->Image(action->ImageIndex());
        EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), QSize(20, 20));
        EXPECT_EQ(pixmap.size(), QSize(40, 40));
        const QImage image = pixmap.toImage();
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                opaque += qAlpha(image.pixel(x, y)) > 128;
        EXPECT_GT(opaque, 40);
        ++drawn;
    }
    EXPECT_EQ(drawn, 31);
    // Colours of the pictures: the save image's blue body, the delete image's red cross.
    const QColor body = w->imlMain->Image(TfrmMain::imgSave).toImage().pixelColor(20, 30);
    EXPECT_GT(body.blue(), body.red() + 50);
    EXPECT_EQ(w->imlMain->Image(TfrmMain::imgItemDelete).toImage().pixelColor(20, 20), QColor(205, 45, 45));
}

TEST_F(MainWindowTest, CreationFillsTheActionAndCheckImageLists)
{
    auto w = create();
    EXPECT_GE(w->imlMain->Count(), 75);
    EXPECT_EQ(w->imlCheck->Count(), 2);
}
