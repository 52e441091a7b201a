#include "editor/model/item.h"
#include "editor/model/paint.h"
#include "editor/model/paint_colors.h"
#include "editor/model/paint_geometry.h"
#include "editor/model/paint_names.h"
#include "tests/editor_model/paint_test_items.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <deque>

namespace {

const QColor kBackground(30, 60, 90);

// A canvas of Size pixels on a grid of Columns x Rows blocks without tab
// rows, dots or names, over a plain picture; items are added by the tests.
class CanvasFixture : public ::testing::Test
{
protected:
    void setUp(QSize size, int columns, int rows)
    {
        input.Picture = size;
        input.Canvas = size;
        input.Grid.ScreenW = columns;
        input.Grid.ScreenH = rows;
        input.TabOn = false;
        input.Dot = 0;
        input.PreviewText = false;
    }

    TItem &add(int x1, int y1, int x2, int y2, bool checked = true, bool selected = false,
               int w = 1, int h = 1)
    {
        TItem &item = items.emplace_back(paintTestItem(x1, y1, x2, y2, w, h));
        input.Rows.push_back({&item, checked, selected});
        return item;
    }

    QImage render()
    {
        image = QImage(input.Canvas, QImage::Format_RGB32);
        image.fill(kBackground);
        QPainter painter(&image);
        result = paintCanvas(painter, input);
        return image;
    }

    QColor at(int x, int y) const { return image.pixelColor(x, y); }

    // How many pixels of the area are of the warning mark's yellow, blended
    // or not.
    int countMarkYellow(QRect area) const
    {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += c.red() > 200 && c.green() > 150 && c.blue() < 80;
            }
        return n;
    }

    // How many pixels of the rectangle (x, y, w, h) have the colour.
    int count(const QColor &color, QRect area = QRect()) const
    {
        if (area.isNull())
            area = image.rect();
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += image.pixelColor(x, y) == color;
        return n;
    }

    std::deque<TItem> items;  // stable addresses for the rows
    TPaintInput input;
    TPaintResult result;
    QImage image;
};

TEST_F(CanvasFixture, EmptyPictureDrawsNothingAndSetsNothing)
{
    setUp(QSize(200, 100), 20, 10);
    add(1, 1, 5, 5);
    input.ItemIndex = 0;
    input.Picture = QSize(0, 100);
    render();
    EXPECT_FALSE(result.Painted);
    EXPECT_FALSE(result.HasStatus);
    EXPECT_EQ(count(kBackground), 200 * 100);
}

TEST_F(CanvasFixture, CopiesTheEditorsAndWritesTheStatusLine)
{
    setUp(QSize(640, 480), 32, 20);
    input.Picture = QSize(1024, 768);
    input.TabOn = true;
    input.Grid = {32, 20, 2, 2, 1, 2, 3, 4};
    render();
    ASSERT_TRUE(result.Painted);
    EXPECT_EQ(result.Grid.ScreenW, 32);
    EXPECT_EQ(result.Grid.ScreenH, 20);
    EXPECT_EQ(result.Grid.TabH, 2);
    EXPECT_EQ(result.Grid.TabCount, 2);
    EXPECT_EQ(result.Grid.GlobalLedW, 3);
    EXPECT_DOUBLE_EQ(result.ScaleX, 20);
    EXPECT_DOUBLE_EQ(result.ScaleY, 20);
    ASSERT_TRUE(result.HasStatus);
    EXPECT_EQ(result.Status,
              QStringLiteral(" Image: 1024 x768 pixels,  Screen: 32 x24 blocks,  Block: 32 x32 pixels"));
    EXPECT_FALSE(result.RefreshRequested);

    // Tab rows off: their height is taken as 0.
    input.TabOn = false;
    render();
    EXPECT_EQ(result.Grid.TabH, 0);
    EXPECT_DOUBLE_EQ(result.ScaleY, 24);
}

TEST_F(CanvasFixture, OverlapWarningsOnlyForRealOverlapsInPreview)
{
    setUp(QSize(400, 300), 40, 30);
    const QColor fuchsia = CanvasColor::Fuchsia;
    add(2, 2, 12, 12);
    add(8, 8, 18, 18);  // overlaps the first by 4 x 4 blocks
    add(20, 2, 30, 12);
    add(30, 2, 36, 12);  // shares an edge with the third
    add(20, 12, 30, 20);  // shares an edge with the third, a corner with the fourth
    add(3, 3, 8, 8).W = 0;  // overlaps the first but has no cells
    add(4, 4, 4, 9);        // overlaps the first but has no width
    input.Preview = true;
    render();
    // Only the overlap (80, 80) - (120, 120) is framed.
    const int inside = count(fuchsia, QRect(76, 76, 48, 48));
    EXPECT_GT(inside, 100);
    EXPECT_EQ(count(fuchsia), inside);
    // The mark is stretched into (90, 90) - (110, 110).
    EXPECT_GT(countMarkYellow(QRect(90, 90, 20, 20)), 40);
    EXPECT_EQ(countMarkYellow(QRect(90, 90, 20, 20)), countMarkYellow(image.rect()));

    input.Preview = false;
    render();
    EXPECT_EQ(count(fuchsia), 0);

    // Not while a rectangle is being drawn, nor for an unchecked item.
    input.Preview = true;
    input.Drawing = true;
    render();
    EXPECT_EQ(count(fuchsia), 0);
    input.Drawing = false;
    input.Rows[1].Checked = false;
    render();
    EXPECT_EQ(count(fuchsia), 0);
}

TEST_F(CanvasFixture, HatchOfSelectedAndUnselectedItems)
{
    setUp(QSize(400, 300), 40, 30);
    add(2, 2, 12, 12);                 // unselected
    add(20, 2, 30, 12, true, true);    // selected
    add(2, 15, 12, 25, false, true);   // unchecked: never drawn
    const QRect first(24, 24, 72, 72), second(204, 24, 72, 72), third(24, 154, 72, 72);
    const QColor red = CanvasColor::Red, yellow = CanvasColor::Yellow;

    input.Preview = true;
    render();
    EXPECT_GT(count(red, first), 300);
    EXPECT_EQ(count(yellow, first), 0);
    EXPECT_GT(count(yellow, second), 300);
    EXPECT_EQ(count(red, second), 0);
    // The hatch leaves the picture visible between its lines.
    EXPECT_GT(count(kBackground, first), 1000);
    EXPECT_EQ(count(kBackground, third), third.width() * third.height());
    // The frame is red for both.
    EXPECT_EQ(at(20, 50), red);
    EXPECT_EQ(at(200, 50), red);

    // Without Preview only selected (and current) rows are shown.
    input.Preview = false;
    render();
    EXPECT_EQ(count(kBackground, first), first.width() * first.height());
    EXPECT_GT(count(yellow, second), 300);
}

TEST_F(CanvasFixture, GridLinesAndGrayLedsOfOtherItems)
{
    setUp(QSize(400, 300), 40, 30);
    TItem &item = add(0, 0, 30, 20, true, false, 3, 2);  // cells of 100 x 100
    item.Count = 4;
    item.LEDs = 3;
    input.Grid.GlobalLedX = 50;
    input.Grid.GlobalLedY = 50;
    input.Grid.GlobalLedW = 40;
    input.Grid.GlobalLedH = 40;
    input.Preview = true;
    render();
    const QColor gray = CanvasColor::Gray, silver = CanvasColor::Silver;
    EXPECT_EQ(at(50, 49), gray);
    EXPECT_EQ(at(150, 49), gray);
    EXPECT_EQ(at(250, 49), gray);
    EXPECT_NE(at(50, 149), gray);  // cell 3: no LED
    EXPECT_EQ(at(31, 29), silver);  // LED frame
    // Dashed silver grid lines at x 100 and 200 and y 100 (no cell frames).
    EXPECT_GT(count(silver, QRect(100, 3, 1, 194)), 50);
    EXPECT_GT(count(silver, QRect(3, 100, 294, 1)), 100);
    EXPECT_EQ(count(CanvasColor::Yellow, QRect(103, 103, 10, 10)) +
                  count(CanvasColor::Yellow, QRect(3, 3, 3, 90)),
              0);
}

TEST_F(CanvasFixture, CurrentItemCellsAndLedColours)
{
    setUp(QSize(400, 300), 40, 30);
    TItem &item = add(0, 0, 30, 20, true, false, 3, 2);
    item.Count = 4;
    item.LEDs = 3;
    input.ItemIndex = 0;
    input.Grid.GlobalLedX = 50;
    input.Grid.GlobalLedY = 50;
    input.Grid.GlobalLedW = 40;
    input.Grid.GlobalLedH = 40;
    input.LedColor1 = QColor(10, 200, 10);
    input.LedColor2 = QColor(200, 10, 200);
    render();
    const QColor yellow = CanvasColor::Yellow;
    // Cell frames on cells 0 .. 3, none on 4 and 5.
    EXPECT_EQ(at(5, 50), yellow);
    EXPECT_EQ(at(105, 50), yellow);
    EXPECT_EQ(at(205, 50), yellow);
    EXPECT_EQ(at(5, 150), yellow);
    EXPECT_NE(at(105, 150), yellow);
    EXPECT_NE(at(205, 150), yellow);
    // LEDs on cells 0, 1, 2 in colours 1, 2, 1.
    EXPECT_EQ(at(50, 49), input.LedColor1);
    EXPECT_EQ(at(150, 49), input.LedColor2);
    EXPECT_EQ(at(250, 49), input.LedColor1);
    EXPECT_EQ(at(50, 149), kBackground);
    EXPECT_EQ(at(300, 50), CanvasColor::Red);

    item.Sub = 3;
    render();
    EXPECT_EQ(at(50, 49), input.LedColor1);
    EXPECT_NE(at(150, 49), input.LedColor2);

    // The item's own rectangle replaces the global one.
    item.ItemLED = true;
    item.LedX = 20, item.LedY = 20, item.LedW = 10, item.LedH = 10;
    render();
    EXPECT_EQ(at(20, 19), input.LedColor1);
    EXPECT_EQ(at(50, 49), kBackground);

    // An unchecked current row is not drawn at all.
    input.Rows[0].Checked = false;
    render();
    EXPECT_EQ(count(kBackground), 400 * 300);
}

TEST_F(CanvasFixture, CurrentFrameIsOnePixelIn)
{
    setUp(QSize(400, 300), 40, 30);
    add(5, 5, 10, 10, true, true);
    add(5, 15, 10, 20, true, true);
    input.ItemIndex = 1;
    render();
    // A frame of width 3 on x 50 for the other item, on x 51 for the current.
    EXPECT_EQ(at(49, 70), CanvasColor::Red);
    EXPECT_EQ(at(49, 170), kBackground);
    EXPECT_EQ(at(50, 170), CanvasColor::Red);
    EXPECT_EQ(at(70, 150), CanvasColor::Red);
    EXPECT_EQ(at(70, 149), kBackground);
}

TEST_F(CanvasFixture, LedOfAFortyPixelCell)
{
    setUp(QSize(400, 300), 40, 30);
    TItem &item = add(10, 20, 14, 24);  // one cell of 40 x 40 at (100, 200)
    item.LEDs = 1;
    input.ItemIndex = 0;
    input.Grid.GlobalLedX = 50;
    input.Grid.GlobalLedY = 50;
    input.Grid.GlobalLedW = 10;
    input.Grid.GlobalLedH = 10;
    input.LedColor1 = QColor(10, 200, 10);
    render();
    // (118, 217) - (122, 221): a silver outline around the colour.
    EXPECT_EQ(at(118, 217), CanvasColor::Silver);
    EXPECT_EQ(at(120, 219), input.LedColor1);
    EXPECT_EQ(count(input.LedColor1), 1);
    EXPECT_EQ(at(116, 219), kBackground);
    EXPECT_EQ(at(120, 215), kBackground);
}

TEST_F(CanvasFixture, HalvesRoundToEven)
{
    setUp(QSize(100, 100), 40, 10);  // ScaleX 2.5
    add(1, 2, 3, 8, true, true);     // pixels 2 .. 8
    input.Preview = true;
    render();
    EXPECT_DOUBLE_EQ(result.ScaleX, 2.5);
    EXPECT_EQ(at(1, 50), CanvasColor::Red);
    EXPECT_EQ(at(0, 50), kBackground);
    EXPECT_EQ(at(8, 50), CanvasColor::Red);
    EXPECT_EQ(at(9, 50), kBackground);
}

TEST_F(CanvasFixture, DuringADragOnlyTheCurrentItemAndTheRectangle)
{
    setUp(QSize(400, 300), 40, 30);
    add(2, 2, 12, 12);
    add(8, 8, 18, 18, true, true);
    add(20, 2, 30, 12);
    input.ItemIndex = 2;
    input.Preview = true;
    input.Drawing = true;
    input.DragStart = QPoint(30, 25);  // right to left, bottom to top
    input.DragEnd = QPoint(22, 15);
    render();
    EXPECT_TRUE(result.RefreshRequested);
    EXPECT_FALSE(result.HasStatus);
    EXPECT_EQ(count(CanvasColor::Yellow, QRect(90, 90, 80, 80)), 0);
    EXPECT_GT(count(CanvasColor::Red, QRect(201, 21, 100, 100)), 100);  // the current frame
    const QRect drag(223, 153, 74, 94);
    EXPECT_GT(count(CanvasColor::Maroon, drag), 300);
    EXPECT_GT(count(CanvasColor::Red, QRect(218, 148, 84, 104)), 100);
}

TEST_F(CanvasFixture, BigAndSmallDots)
{
    setUp(QSize(800, 600), 40, 30);  // d = 4 at 20 pixels per block
    input.Dot = 3;
    render();
    const QColor white = CanvasColor::White, black = CanvasColor::Black;
    EXPECT_EQ(at(100, 100), black);
    EXPECT_EQ(at(102, 102), black);
    EXPECT_EQ(at(100, 96), white);
    EXPECT_EQ(at(96, 100), white);
    EXPECT_EQ(at(100, 105), kBackground);
    EXPECT_EQ(at(106, 100), kBackground);
    EXPECT_EQ(at(110, 110), kBackground);

    input.Dot = 4;  // black big dots: white fill, black outline
    render();
    EXPECT_EQ(at(100, 100), white);
    EXPECT_EQ(at(100, 96), black);

    // During a drag the same style shows single pixels.
    input.Dot = 3;
    input.Drawing = true;
    render();
    EXPECT_EQ(at(100, 100), white);
    EXPECT_EQ(at(101, 100), kBackground);
    EXPECT_EQ(at(100, 99), kBackground);
    EXPECT_EQ(count(white), 40 * 30);  // the last column and row lie outside

    input.Drawing = false;
    input.Dot = 2;
    render();
    EXPECT_EQ(at(100, 100), black);
    EXPECT_EQ(at(101, 101), kBackground);
    input.Dot = 0;
    render();
    EXPECT_EQ(count(kBackground), 800 * 600);
}

TEST_F(CanvasFixture, TabRowLines)
{
    setUp(QSize(800, 600), 40, 24);
    input.TabOn = true;
    input.Grid.TabH = 2;
    input.Grid.TabCount = 3;  // 30 rows of 20 pixels; ScaleX 20
    render();
    const QColor lime = CanvasColor::Lime;
    EXPECT_EQ(at(40, 482), lime);       // vertical line from the first tab row down
    EXPECT_EQ(at(40, 470), kBackground);
    EXPECT_EQ(at(42, 481), lime);       // tab lines from x 40 on
    EXPECT_EQ(at(42, 521), lime);
    EXPECT_EQ(at(42, 561), lime);
    EXPECT_EQ(at(30, 480), kBackground);

    // Tab rows off: no horizontal lines, and the vertical one is empty.
    input.TabOn = false;
    input.Grid.ScreenH = 30;
    render();
    EXPECT_EQ(count(lime), 0);

    // One tab row: no vertical line, the tab line starts at x 0.
    input.TabOn = true;
    input.Grid.TabCount = 1;
    input.Grid.ScreenH = 28;
    render();
    EXPECT_EQ(at(1, 560), lime);
    EXPECT_EQ(count(lime), count(lime, QRect(0, 559, 800, 3)));

    // Two: from x 20 (one block), with a vertical line there.
    input.Grid.TabCount = 2;
    input.Grid.ScreenH = 26;
    render();
    EXPECT_EQ(at(20, 525), lime);
    EXPECT_EQ(at(20, 510), kBackground);
    EXPECT_EQ(at(22, 520), lime);
    EXPECT_EQ(at(22, 560), lime);
    EXPECT_EQ(count(lime, QRect(0, 540, 18, 60)), 0);
}

TEST_F(CanvasFixture, NamesAreClippedToTheirItem)
{
    setUp(QSize(400, 300), 40, 30);
    TItem &item = add(2, 2, 20, 10, true, true);
    item.Name = "Volume Buttons";
    const QColor white = CanvasColor::White;
    render();
    EXPECT_EQ(count(white), 0);

    input.PreviewText = true;
    render();
    const QRect r(20, 20, 180, 80);
    EXPECT_GT(count(white, r), 20);
    EXPECT_EQ(count(white), count(white, r));

    // A long name in a narrow item still stays inside it.
    item.Name = "A very long name of an item that cannot fit";
    item.X2 = 6;
    render();
    EXPECT_EQ(count(white), count(white, QRect(20, 20, 40, 80)));

    // Without Preview an unselected row is named only as the current row.
    input.Rows[0].Selected = false;
    render();
    EXPECT_EQ(count(white), 0);
    input.ItemIndex = 0;
    render();
    EXPECT_GT(count(white, QRect(20, 20, 40, 80)), 10);
}

// Names in type too large for the glyph cache are drawn from masks made once
// per paint: all three passes show, in their colours, clipped to each item,
// and the type grows with the item also beyond the canvas.
TEST_F(CanvasFixture, LargeNamesShowTheirShadowsInsideTheirItems)
{
    setUp(QSize(1200, 900), 40, 30);
    input.PreviewText = true;
    // The same hatch phase in both (positions in multiples of 8 pixels).
    const QRect first(0, 0, 600, 360), second(600, 480, 600, 360);
    for (const QRect &r : {first, second}) {
        TItem &item = add(r.left() / 30, r.top() / 30, (r.right() + 1) / 30, (r.bottom() + 1) / 30, true, true);
        item.Name = "Volume Buttons";  // 60 points
    }
    render();
    const QColor white = CanvasColor::White, black = CanvasColor::Black, gray = CanvasColor::Gray;
    for (const QRect &r : {first, second}) {
        EXPECT_GT(count(white, r), 2000);
        EXPECT_GT(count(black, r), 300);
        EXPECT_GT(count(gray, r), 300);
    }
    // Both items show the same name the same way.
    EXPECT_EQ(image.copy(first.adjusted(5, 5, -5, -5)), image.copy(second.adjusted(5, 5, -5, -5)));
    EXPECT_EQ(count(white), count(white, first) + count(white, second));

    // An item narrower than its name clips it.
    items[1].X2 = items[1].X1 + 6;
    render();
    EXPECT_EQ(count(white, QRect(780, 480, 420, 360)), 0);
    EXPECT_GT(count(white, QRect(600, 480, 180, 360)), 500);

    // An item larger than the canvas keeps the size rule: 2400 x 1800
    // pixels give 300 points, whose capitals are taller than 250 pixels.
    input.Rows.resize(1);
    items[0] = paintTestItem(-20, -15, 60, 45);
    items[0].Name = "HH";
    input.Rows[0].Selected = true;
    render();
    int top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        if (count(white, QRect(0, y, image.width(), 1)) > 0) {
            top = std::min(top, y);
            bottom = y;
        }
    EXPECT_GT(bottom - top, 250);
    EXPECT_LT(bottom - top, 330);
}

// Every cell in sight gets its frame, however many cells the item has.
TEST_F(CanvasFixture, EveryCellOfALargeGridIsFramed)
{
    setUp(QSize(2600, 2600), 260, 260);
    add(0, 0, 260, 260, true, false, 260, 260);  // 67,600 cells of 10 x 10 pixels
    input.ItemIndex = 0;
    render();
    int framed = 0;
    for (int r = 0; r < 260; ++r)
        for (int c = 0; c < 260; ++c)
            framed += at(c * 10 + 5, r * 10 + 5) == CanvasColor::Yellow;
    EXPECT_EQ(framed, 260 * 260);
    EXPECT_EQ(at(10, 10), kBackground);  // between the frames
}

// Items from a damaged or crafted skin, with counts and sizes no editor
// gives, must neither hang the paint nor touch what other items show.
TEST_F(CanvasFixture, HostileItemsFinishAndLeaveOtherItemsAlone)
{
    constexpr int32_t kHuge = 2'000'000'000;
    struct Case
    {
        const char *Name;
        int32_t X2, Y2, W, H, Count, LEDs;
        bool ItemLed;
    };
    const Case cases[] = {
        {"huge grid", 40, 30, kHuge, kHuge, INT32_MAX, INT32_MAX, false},
        {"one huge row", 40, 30, kHuge, 1, kHuge, kHuge, false},
        {"one huge column", 40, 30, 1, kHuge, kHuge, kHuge, false},
        {"square root of the count", 40, 30, 46341, 46341, INT32_MAX, INT32_MAX, true},
        {"huge rectangle", kHuge, kHuge, 3, kHuge, kHuge, kHuge, true},
    };
    setUp(QSize(400, 300), 40, 30);
    input.Preview = true;
    input.PreviewText = true;
    input.Dot = 3;
    add(2, 2, 12, 12, true, false, 4, 4).LEDs = 16;
    add(2, 15, 12, 25, true, true, 2, 3).LEDs = 6;
    const QRect sane(0, 0, 180, 300), rest(220, 0, 180, 300);
    for (int32_t current : {-1, 0, 2}) {
        SCOPED_TRACE(current);
        input.ItemIndex = current;
        input.Rows.resize(2);
        const QImage without = render();
        for (const Case &c : cases) {
            SCOPED_TRACE(c.Name);
            // Twice, so that it also overlaps itself.
            for (int copy = 0; copy < 2; ++copy) {
                TItem &hostile = add(22, 3, c.X2, c.Y2, true, false, c.W, c.H);
                hostile.Count = c.Count;
                hostile.LEDs = c.LEDs;
                hostile.ItemLED = c.ItemLed;
                hostile.LedX = hostile.LedY = kHuge;
                hostile.LedW = hostile.LedH = -kHuge;
                hostile.Name = "Crafted";
            }
            render();
            EXPECT_EQ(image.copy(sane), without.copy(sane));
            EXPECT_NE(image.copy(rest), without.copy(rest));  // the item is drawn
            input.Rows.resize(2);
        }
    }
}

TEST_F(CanvasFixture, RefusesAnEmptyGrid)
{
    setUp(QSize(100, 100), 0, 10);
    EXPECT_THROW(render(), std::runtime_error);
}

// On an image of 32-bit pixels the canvas writes solid fills, hatches and
// dashes straight into the pixels; on any other image the painter draws
// them. Both must give the very same pixels, with and without a clip.
TEST_F(CanvasFixture, PixelsWrittenDirectlyMatchThePaintersPixels)
{
    setUp(QSize(317, 203), 23, 17);
    input.Preview = true;
    input.Dot = 2;
    add(1, 1, 9, 7, true, false, 5, 3).LEDs = 15;
    add(6, 4, 14, 12, true, true, 9, 9).LEDs = 40;  // overlaps the first
    add(15, 2, 22, 16, true, false, 3, 20).LEDs = 60;
    add(0, 12, 6, 17, true, false, 1, 1);
    input.ItemIndex = 2;
    for (const QRect clip : {QRect(), QRect(37, 21, 190, 150)}) {
        auto paintOn = [&](QImage::Format format) {
            QImage canvas(input.Canvas, format);
            canvas.fill(kBackground);
            QPainter painter(&canvas);
            if (!clip.isNull())
                painter.setClipRect(clip);
            paintCanvas(painter, input);
            painter.end();
            return canvas.convertToFormat(QImage::Format_RGB32);
        };
        const QImage direct = paintOn(QImage::Format_RGB32);
        EXPECT_EQ(direct, paintOn(QImage::Format_ARGB32_Premultiplied));
        EXPECT_EQ(direct, paintOn(QImage::Format_RGB888)) << "clip " << clip.width();
        QImage background(input.Canvas, QImage::Format_RGB32);
        background.fill(kBackground);
        EXPECT_NE(direct, background);
    }
}

// On an image of 32-bit pixels names are blended from masks made once;
// elsewhere the painter draws their glyphs. Both give the very same pixels:
// for names whose glyphs meet (each pixel blended once for each glyph, in
// order), names cut by a clip, a later item's hatch over an earlier name,
// and a name filled as outlines.
TEST_F(CanvasFixture, NamesBlendedIntoTheImageMatchThePaintersNames)
{
    setUp(QSize(600, 400), 60, 40);
    input.Preview = true;
    input.PreviewText = true;
    const std::pair<const char *, QRect> named[] = {
        {"TTT", QRect(1, 1, 4, 3)},        {"kx", QRect(6, 1, 4, 3)},
        {"WAW", QRect(11, 1, 9, 5)},       {"Pad (A-B)", QRect(21, 1, 7, 3)},
        {"Volume Buttons", QRect(24, 2, 10, 4)},  // over the one before
        {"Tempo", QRect(40, 3, 13, 6)},    {"Volume Buttons", QRect(0, 10, 60, 30)},  // filled as outlines
    };
    for (const auto &[name, r] : named)
        add(r.left(), r.top(), r.right() + 1, r.bottom() + 1, true, items.size() % 2 == 0).Name = name;
    for (const QRect clip : {QRect(0, 0, 600, 400), QRect(37, 21, 300, 250)}) {
        auto paint = [&](const QRegion &region) {
            QImage canvas(input.Canvas, QImage::Format_RGB32);
            canvas.fill(kBackground);
            QPainter painter(&canvas);
            painter.setClipRegion(region);
            paintCanvas(painter, input, 1);
            return canvas;
        };
        const QImage direct = paint(clip);
        // A clip of more than one rectangle leaves every pixel to the
        // painter: the clip less its corner pixel, left out of the
        // comparison.
        QImage painted = paint(QRegion(clip) - QRegion(clip.left(), clip.top(), 1, 1));
        painted.setPixel(clip.topLeft(), direct.pixel(clip.topLeft()));
        EXPECT_EQ(direct, painted) << "clip " << clip.width();
    }

    // The names were blended, and the masks of glyphs that meet have more
    // than one layer for a pass.
    QImage device(input.Canvas, QImage::Format_RGB32);
    NameCache names(QFont(), &device, input.Canvas, true, false, true);
    for (const auto &[name, r] : named) {
        const TEdges e = itemPixelRect(paintTestItem(r.left(), r.top(), r.right() + 1, r.bottom() + 1), 10, 10);
        const FittedName &fitted = names.get(name, 1, nameFontSize(e.width(), e.height()), e.width());
        ASSERT_FALSE(fitted.MaskKey.empty()) << name;
        const NameMasks masks = makeNameMasks(fitted, true);
        EXPECT_TRUE(masks.Blends) << name;
        if (std::string(name) == "TTT") {
            EXPECT_GT(masks.Layers.size(), 3u);
        }
    }
}

}  // namespace
