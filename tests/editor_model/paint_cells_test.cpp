/*
 * Tests how an item is split into W x H cells for painting: each cell's pixel size and corner, the
 * frame inside a cell, an LED's rectangle within it, and which cells get an LED and from which
 * rectangle.
 */
#include "editor/model/item.h"
#include "editor/model/paint_cells.h"
#include "tests/editor_model/paint_test_items.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TItem itemAt(int x1, int y1, int x2, int y2, int w = 1, int h = 1)
{
    return paintTestItem(x1, y1, x2, y2, w, h);
}

TEST(PaintCells, CellsAreCountedRowByRow)
{
    const TItem item = itemAt(1, 2, 7, 6, 3, 2);  // cells of 2 x 2 blocks
    // 6 blocks times 10 over 3 cells is 20 wide; 4 blocks times 5 over 2 cells is 10 high.
    const TCellSize cell = cellSize(item, 10, 5);
    EXPECT_DOUBLE_EQ(cell.W, 20);
    EXPECT_DOUBLE_EQ(cell.H, 10);
    // Edges far apart: the width is taken beyond 32 bits.
    EXPECT_DOUBLE_EQ(cellSize(itemAt(-5, INT32_MIN, INT32_MAX, 0), 1, 1).W, 2147483652.0);
    EXPECT_DOUBLE_EQ(cellSize(itemAt(-5, INT32_MIN, INT32_MAX, 0), 1, 1).H, 2147483648.0);
    EXPECT_EQ(cellCorner(item, 0, 10, 5), QPointF(10, 10));
    EXPECT_EQ(cellCorner(item, 2, 10, 5), QPointF(50, 10));
    // Cell 3 wraps to the second row of 3 cells: back to x 10, one cell height lower.
    EXPECT_EQ(cellCorner(item, 3, 10, 5), QPointF(10, 20));
    // Unrounded cells: a third of 10 pixels.
    const TItem thirds = itemAt(0, 0, 1, 1, 3, 1);
    EXPECT_NEAR(cellCorner(thirds, 1, 10, 10).x(), 10.0 / 3, 1e-12);
}

TEST(PaintCells, CellFrameIsInsetFiveAndFour)
{
    EXPECT_EQ(cellFrame(QPointF(100, 200), {40, 40}), (TEdges{105, 205, 136, 236}));
    // Here the edges land on halves, and the expected values round them to even: 5.5 to 6, 6.5 to
    // 6, 16.5 to 16, 17.5 to 18.
    EXPECT_EQ(cellFrame(QPointF(0.5, 1.5), {20, 20}), (TEdges{6, 6, 16, 18}));
}

TEST(PaintCells, LedRectangleOfACell)
{
    EXPECT_EQ(ledPixelRect(QPointF(100, 200), {40, 40}, {50, 50, 10, 10}),
              (TEdges{118, 217, 122, 221}));
    EXPECT_EQ(ledPixelRect(QPointF(0, 0), {100, 50}, {80, 76, 10, 10}),
              (TEdges{75, 35, 85, 39}));
}

TEST(PaintCells, LedRuleAndRectangleChoice)
{
    TItem item = itemAt(0, 0, 3, 2, 3, 2);
    item.Count = 4;
    item.LEDs = 3;
    EXPECT_TRUE(cellHasLed(item, 0));
    EXPECT_TRUE(cellHasLed(item, 2));
    // Cells at and beyond the LEDs count get none.
    EXPECT_FALSE(cellHasLed(item, 3));
    item.Sub = 3;
    EXPECT_TRUE(cellHasLed(item, 0));
    EXPECT_FALSE(cellHasLed(item, 1));
    item.LEDs = 0;
    item.Sub = 1;
    EXPECT_FALSE(cellHasLed(item, 0));

    item.LedX = 1, item.LedY = 2, item.LedW = 3, item.LedH = 4;
    const TLedRect global{80, 76, 10, 10};
    EXPECT_EQ(ledRectOf(item, global).X, 80);
    item.ItemLED = true;
    EXPECT_EQ(ledRectOf(item, global).H, 4);
}

}  // namespace
