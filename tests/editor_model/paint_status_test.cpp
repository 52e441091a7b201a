/*
 * Checks the status line for a 1024 x 768 picture, and that grid height adds tab height times tab
 * count: 999 + 499 x 4 = 2995.
 */
#include "editor/model/paint_geometry.h"
#include "editor/model/paint_status.h"

#include <gtest/gtest.h>

namespace {

TEST(PaintStatus, StatusText)
{
    EXPECT_EQ(statusText(QSize(1024, 768), 32, gridHeight(20, 2, 2)),
              QStringLiteral(" Image: 1024 x768 pixels,  Screen: 32 x24 blocks,  Block: 32 x32 pixels"));
    EXPECT_EQ(gridHeight(999, 499, 4), 2995);
}

}  // namespace
