/*
 * Checks the pure geometry and input rules behind mouse and keyboard handling on the skin canvas.
 * It covers turning pixels into blocks, hit tests of items and of their cells, drag rectangles and
 * their status text, and skin file names. It also covers wheel zoom steps, nudges by one block and
 * the modifier-key state that picks a key command. Each test feeds fixed inputs to one free
 * function and compares exact results, so the expected values below define the rounding, clamping
 * and overflow rules.
 */
#include <gtest/gtest.h>

#include "editor/model/item.h"
#include "editor/model/mouse_geometry.h"
#include "editor/model/paint_geometry.h"

namespace {

// Sets only the rectangle corners in blocks; every other field keeps the value of a
// default-constructed TItem.
TItem rectItem(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    TItem item;
    item.X1 = x1;
    item.Y1 = y1;
    item.X2 = x2;
    item.Y2 = y2;
    return item;
}

TEST(MouseGeometry, BlockPositionRoundsHalvesToEven)
{
    // 25 / 10 = 2.5 goes down to the even 2, and 35 / 10 = 3.5 goes up to the even 4.
    EXPECT_EQ(blockPosition({25, 35}, 10, 10), QPoint(2, 4));
    // -2.5 rounds to -2, towards the even neighbour rather than away from zero; 1.4 rounds to 1.
    EXPECT_EQ(blockPosition({-25, 14}, 10, 10), QPoint(-2, 1));
    // The x and y scales differ here: 38 / 20 = 1.9 and 30 / 12.5 = 2.4 both give 2.
    EXPECT_EQ(blockPosition({38, 30}, 20, 12.5), QPoint(2, 2));
}

TEST(MouseGeometry, ItemHitIncludesTheEdgesUnrounded)
{
    const TItem item = rectItem(1, 2, 3, 4);
    struct Case
    {
        QPoint p;
        bool hit;
    };
    // Scale 7.5: the item spans x 7.5 .. 22.5 and y 15 .. 30.
    const Case cases[] = {{{8, 15}, true}, {{22, 30}, true}, {{7, 20}, false}, {{23, 20}, false},
                          {{10, 14}, false}, {{10, 31}, false}};
    // Both edges are inclusive and compared with the scaled values unrounded: 8 lies past 7.5 and
    // 22 before 22.5, while 7 and 23 fall outside.
    for (const Case &c : cases)
        EXPECT_EQ(itemHit(item, c.p, 7.5, 7.5), c.hit) << c.p.x() << "," << c.p.y();
    // At scale 10 the item spans 10 .. 30 by 20 .. 40, so its top-left and bottom-right corners
    // both hit.
    EXPECT_TRUE(itemHit(item, {10, 20}, 10, 10));
    EXPECT_TRUE(itemHit(item, {30, 40}, 10, 10));
    // A rectangle drawn backwards covers nothing.
    EXPECT_FALSE(itemHit(rectItem(3, 2, 1, 4), {20, 30}, 10, 10));
}

TEST(MouseGeometry, DragRectPutsCornersInOrderAndClampsToTheGrid)
{
    // Corners are sorted first, giving x 4 .. 12 and y -2 .. 3, then clamped to 0 .. the grid
    // size: 12 becomes 10 and -2 becomes 0.
    EXPECT_EQ(dragRect({12, 3}, {4, -2}, 10, 8), (TBlockRect{4, 0, 10, 3}));
    EXPECT_EQ(dragRect({2, 3}, {10, 7}, 20, 10), (TBlockRect{2, 3, 10, 7}));
    // A drag wholly outside the grid collapses onto the nearest edge: x -5 .. -1 clamps to 0 .. 0,
    // and y 20 .. 30 clamps to 8 .. 8.
    EXPECT_EQ(dragRect({-5, 30}, {-1, 20}, 10, 8), (TBlockRect{0, 8, 0, 8}));
    // The grid height is taken in 64 bits.
    EXPECT_EQ(dragRect({0, 0}, {1, 2147483647}, 10, 3000000000LL), (TBlockRect{0, 0, 1, 2147483647}));
}

TEST(MouseGeometry, OnlyADragAcrossColumnsAndRowsCommits)
{
    // An equal x or an equal y gives a line or a point, which does not commit; both coordinates
    // must change, in either direction.
    EXPECT_FALSE(dragCommits({5, 5}, {5, 9}));
    EXPECT_FALSE(dragCommits({5, 5}, {8, 5}));
    EXPECT_FALSE(dragCommits({5, 5}, {5, 5}));
    EXPECT_TRUE(dragCommits({5, 5}, {4, 6}));
}

TEST(MouseGeometry, DragStatus)
{
    // Corners are printed in drag order; the size is the absolute difference on each axis, 10 - 2
    // = 8 by 7 - 3 = 4.
    EXPECT_EQ(dragStatus({2, 3}, {10, 7}), "  (2, 3)-(10, 7) = 8 x 4   Right-click to Cancel");
    // Reversed corners give the same kind of size: |2 - 10| = 8 and |-3 - 7| = 10.
    EXPECT_EQ(dragStatus({10, 7}, {2, -3}), "  (10, 7)-(2, -3) = 8 x 10   Right-click to Cancel");
    // The full 32-bit span of 4294967295 does not fit in int32, so the difference has to be taken
    // in a wider type.
    EXPECT_EQ(dragStatus({-2147483647 - 1, 0}, {2147483647, 0}),
              "  (-2147483648, 0)-(2147483647, 0) = 4294967295 x 0   Right-click to Cancel");
}

TEST(MouseGeometry, HoverHintOfReservedItemsHasASecondLine)
{
    TItem item;
    item.Name = "Skin Main";
    // A reserved name gets a second line naming the Alt-click action.
    EXPECT_EQ(hoverHint(item), "Skin Main\nAlt + Click: Open Skin Part");
    item.Name = "Skin Parts";
    EXPECT_TRUE(isReservedItem(item));
    EXPECT_EQ(hoverHint(item), "Skin Parts\nAlt + Click: Open Skin Part");
    // The match is case-sensitive: the lowercase name is not reserved, and its hint is just the
    // name.
    item.Name = "skin main";
    EXPECT_FALSE(isReservedItem(item));
    EXPECT_EQ(hoverHint(item), "skin main");
}

TEST(MouseGeometry, PartCellHitRectanglesOverlapAndTheFirstWins)
{
    // Four columns of 20 pixels, two rows of 10 pixels, six cells shown.
    TItem item = rectItem(0, 0, 8, 2);
    item.W = 4;
    item.H = 2;
    item.Count = 6;
    struct Case
    {
        QPoint p;
        int32_t cell;
    };
    // At scale 10 the item is 80 x 20 pixels, so each cell is 20 x 10. Column c reaches from
    // round(20c) to round(20(c + 1) + 1), so column 1 covers 20 .. 41 and column 2 covers 40 ..
    // 61. The rows cover 0 .. 11 and 10 .. 21, and where spans overlap the lower cell number wins.
    const Case cases[] = {
        {{0, 0}, 0},   {{50, 5}, 2},  {{40, 5}, 1},  // x 40 is inside cell 1's rectangle, which reaches 41
        {{42, 5}, 2},  {{79, 0}, 3},  {{5, 11}, 0},  // y 11 still hits the first row's cell
        {{5, 12}, 4},  {{30, 15}, 5}, {{50, 15}, -1}, // cell 6 is not shown
        {{81, 5}, 3},  {{82, 5}, -1}, {{5, 21}, 4},  {{5, 22}, -1}};
    for (const Case &c : cases)
        EXPECT_EQ(partCellAt(item, c.p, 10, 10), c.cell) << c.p.x() << "," << c.p.y();

    // No columns means no cells, so no point hits a cell.
    item.W = 0;
    EXPECT_EQ(partCellAt(item, {5, 5}, 10, 10), -1);
}

TEST(MouseGeometry, PartCellIsTheFirstShownCellInOrderWhoseSpanHoldsThePoint)
{
    // Every cell tried in order, as the hit rule states it.
    auto firstInOrder = [](const TItem &item, QPoint p, double sx, double sy) {
        // Cell sizes are kept in pixels as doubles, so cells narrower than one pixel keep their
        // fraction.
        const double cw = double(item.X2 - item.X1) / item.W * sx;
        const double ch = double(item.Y2 - item.Y1) / item.H * sy;
        // Only cells below both Count and W * H are shown, and they are tried in row-major order.
        for (int32_t k = 0; k < item.Count && k < item.W * item.H; ++k) {
            const int32_t r = k / item.W, c = k % item.W;
            // Both ends are rounded half to even and are inclusive; the far end lies one pixel
            // further out, so neighbouring spans share a pixel.
            if (roundHalfEven(item.X1 * sx + c * cw) <= p.x() && p.x() <= roundHalfEven(item.X1 * sx + (c + 1) * cw + 1) &&
                roundHalfEven(item.Y1 * sy + r * ch) <= p.y() && p.y() <= roundHalfEven(item.Y1 * sy + (r + 1) * ch + 1))
                return k;
        }
        return -1;
    };
    // Cells narrower than a pixel, of no width, and of odd sizes at odd scales.
    auto cells = [](int32_t w, int32_t h, int32_t count, TItem item) {
        item.W = w;
        item.H = h;
        item.Count = count;
        return item;
    };
    // One item of 5 x 3 cells over 3 x 7 blocks, 40 columns inside a single block, a zero-width
    // item with X1 == X2, and one that starts at a negative block.
    const TItem items[] = {cells(5, 3, 14, rectItem(1, 2, 4, 9)), cells(40, 2, 80, rectItem(0, 0, 1, 3)),
                           cells(3, 4, 12, rectItem(2, 2, 2, 3)), cells(7, 1, 5, rectItem(-3, 1, 5, 2))};
    // Compares every pixel of a region around each item, at three scales with unequal x and y
    // scales, against the rule that tries each cell in order.
    for (const TItem &item : items)
        for (double scale : {1.0, 7.3, 12.5})
            for (int y = -5; y <= 120; ++y)
                for (int x = -30; x <= 70; ++x)
                    ASSERT_EQ(partCellAt(item, {x, y}, scale, scale * 0.9), firstInOrder(item, {x, y}, scale, scale * 0.9))
                        << item.W << "x" << item.H << " scale " << scale << " at " << x << "," << y;
}

TEST(MouseGeometry, PartCellOfAHugeListIsFoundWithoutVisitingEveryCell)
{
    // A crafted skin: two thousand million cells over 100 x 100 pixels.
    TItem item = rectItem(0, 0, 10, 10);
    // Each cell is 100 / 46341 pixels wide. The span of column c ends at round((c + 1) * 100 /
    // 46341 + 1), which first reaches 100 at c = 45645, where the value is about 99.5002; at c =
    // 45644 it is about 99.498.
    item.W = 46341;
    item.H = 46341;
    // W * H is 2147488281, which is more than Count, so Count limits the shown cells.
    item.Count = 2147483647;
    // The spans overlap by a pixel: at 100 the first span to reach it is
    // cell 45645 of row 45645.
    EXPECT_EQ(partCellAt(item, {100, 100}, 10, 10), 45645 * 46341 + 45645);
    EXPECT_EQ(partCellAt(item, {0, 0}, 10, 10), 0);
    // A Count equal to that cell's index hides it, and no earlier cell reaches 100, so nothing is
    // hit.
    item.Count = 45645 * 46341 + 45645;
    EXPECT_EQ(partCellAt(item, {100, 100}, 10, 10), -1);
    // A width beyond 32 bits.
    item.X1 = -2147483647 - 1;
    item.X2 = 2147483647;
    EXPECT_EQ(partCellAt(item, {-1, 100}, 10, 10), 45645 * 46341 + 23170);
}

TEST(MouseGeometry, SkinBaseCutsTheNameAtTheFirstHashOrDot)
{
    // Only the last path component is cut, at its first '#' or '.'; a slash or a backslash ends a
    // folder, and dots in folder names stay. A space just before the cut is dropped, but one after
    // the folder is kept.
    const std::pair<const char *, const char *> cases[] = {
        {"/s/panel#1.Part", "/s/panel"},
        {"/s/panel.Skin", "/s/panel"},
        {"/s/panel.old#2.Part", "/s/panel"},
        {"/home/ann.lee/.skins/panel#3.Part", "/home/ann.lee/.skins/panel"},
        {"C:\\My.Skins\\panel#1.Part", "C:\\My.Skins\\panel"},
        {"panel", "panel"},
        {"/s/ panel #1.Part", "/s/ panel"},
        {"/s/.Skin", "/s/"},  // a skin of no name: its parts are /s/#1.Part ...
        {"", ""},
    };
    for (const auto &[path, base] : cases)
        EXPECT_EQ(skinBase(path), base) << path;
    EXPECT_EQ(mainSkinFile("/s/panel"), "/s/panel.Skin");
    EXPECT_EQ(partSkinFile("/s/panel", 3), "/s/panel#3.Part");
    // The part number is taken as a 64-bit value, so 2147483648 prints without wrapping.
    EXPECT_EQ(partSkinFile("/s/panel", 2147483648LL), "/s/panel#2147483648.Part");
}

TEST(MouseGeometry, WheelStepsOneZoomAtATime)
{
    using Z = TZoomMode;
    struct Case
    {
        Z from;
        int delta;
        Z to;
    };
    // A positive delta steps up towards Zoom300, and a negative one steps down towards Fit. Each
    // of the three fit modes steps up to Zoom100, and both ends stay put. None ignores the wheel
    // in both directions, and a zero delta leaves Zoom100 as it is.
    const Case cases[] = {
        {Z::Fit, 120, Z::Zoom100},     {Z::FitWidth, 120, Z::Zoom100}, {Z::FitHeight, 120, Z::Zoom100},
        {Z::Zoom100, 120, Z::Zoom200}, {Z::Zoom200, 120, Z::Zoom300},  {Z::Zoom300, 120, Z::Zoom300},
        {Z::Zoom300, -120, Z::Zoom200}, {Z::Zoom200, -120, Z::Zoom100}, {Z::Zoom100, -120, Z::Fit},
        {Z::Fit, -120, Z::Fit},        {Z::FitWidth, -120, Z::FitWidth}, {Z::FitHeight, -1, Z::FitHeight},
        {Z::Zoom100, 0, Z::Zoom100},   {Z::None, 120, Z::None},         {Z::None, -120, Z::None},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wheelZoom(c.from, c.delta), c.to) << int(c.from) << " " << c.delta;
}

TEST(MouseGeometry, NudgeMovesFreelyAndShrinksToOneBlock)
{
    struct Case
    {
        TNudge nudge;
        TItem before;
        TItem after;
    };
    // A move shifts both edges by one block. A resize moves only the right or bottom edge and puts
    // it one block past the left or top edge when it would end up at or before it, so an empty or
    // reversed rectangle becomes one block wide. Edges already at INT32_MAX stay there, and a move
    // that is clamped on one edge shrinks the rectangle by a block.
    const Case cases[] = {
        {TNudge::MoveLeft, rectItem(0, 0, 2, 2), rectItem(-1, 0, 1, 2)},
        {TNudge::MoveRight, rectItem(0, 0, 2, 2), rectItem(1, 0, 3, 2)},
        {TNudge::MoveUp, rectItem(0, 0, 2, 2), rectItem(0, -1, 2, 1)},
        {TNudge::MoveDown, rectItem(0, 0, 2, 2), rectItem(0, 1, 2, 3)},
        {TNudge::ResizeLeft, rectItem(4, 0, 5, 2), rectItem(4, 0, 5, 2)},
        {TNudge::ResizeLeft, rectItem(4, 0, 4, 2), rectItem(4, 0, 5, 2)},
        {TNudge::ResizeLeft, rectItem(4, 0, 8, 2), rectItem(4, 0, 7, 2)},
        {TNudge::ResizeRight, rectItem(4, 0, 8, 2), rectItem(4, 0, 9, 2)},
        {TNudge::ResizeUp, rectItem(0, 3, 2, 4), rectItem(0, 3, 2, 4)},
        {TNudge::ResizeUp, rectItem(0, 3, 2, 1), rectItem(0, 3, 2, 4)},
        {TNudge::ResizeDown, rectItem(0, 3, 2, 4), rectItem(0, 3, 2, 5)},
        // Edges at the ends of the 32-bit range stay there instead of
        // wrapping round.
        {TNudge::MoveRight, rectItem(5, 0, INT32_MAX, 2), rectItem(6, 0, INT32_MAX, 2)},
        {TNudge::MoveLeft, rectItem(INT32_MIN, 0, 3, 2), rectItem(INT32_MIN, 0, 2, 2)},
        {TNudge::MoveDown, rectItem(0, 5, 2, INT32_MAX), rectItem(0, 6, 2, INT32_MAX)},
        {TNudge::MoveUp, rectItem(0, INT32_MIN, 2, 3), rectItem(0, INT32_MIN, 2, 2)},
        {TNudge::ResizeRight, rectItem(0, 0, INT32_MAX, 2), rectItem(0, 0, INT32_MAX, 2)},
        {TNudge::ResizeDown, rectItem(0, 0, 2, INT32_MAX), rectItem(0, 0, 2, INT32_MAX)},
        {TNudge::ResizeLeft, rectItem(INT32_MAX, 0, INT32_MAX, 2), rectItem(INT32_MAX, 0, INT32_MAX, 2)},
        {TNudge::ResizeLeft, rectItem(0, 0, INT32_MIN, 2), rectItem(0, 0, 1, 2)},
        {TNudge::ResizeUp, rectItem(0, INT32_MAX, 2, 0), rectItem(0, INT32_MAX, 2, INT32_MAX)},
    };
    for (const Case &c : cases) {
        TItem item = c.before;
        nudgeItem(item, c.nudge);
        EXPECT_EQ(item, c.after) << int(c.nudge) << " from " << c.before.X1 << "," << c.before.Y1 << ","
                                 << c.before.X2 << "," << c.before.Y2;
    }
}

TEST(MouseGeometry, KeyStateFollowsTheModifierKeys)
{
    // The state is a bit set: key 16 sets 0x01, 18 sets 0x02, 17 sets 0x04, and either 91 or 92
    // sets 0x80. Both functions return the new state instead of changing their argument.
    uint8_t s = 0;
    s = keyStateDown(s, 16);
    EXPECT_EQ(s, 1);
    s = keyStateDown(s, 17);
    s = keyStateDown(s, 18);
    s = keyStateDown(s, 91);
    EXPECT_EQ(s, 0x87);
    s = keyStateDown(s, 65);  // other keys change nothing
    EXPECT_EQ(s, 0x87);
    s = keyStateUp(s, 92);  // either Command key clears the bit
    EXPECT_EQ(s, 7);
    s = keyStateUp(s, 18);
    s = keyStateUp(s, 16);
    EXPECT_EQ(s, 4);
    s = keyStateUp(s, 17);
    // Releasing a key whose bit is already clear leaves the state unchanged.
    s = keyStateUp(s, 17);
    EXPECT_EQ(s, 0);
}

TEST(MouseGeometry, KeyActionsRunOnlyForExactModifierSets)
{
    using C = TKeyCommand;
    using N = TNudge;
    struct Case
    {
        uint8_t state;
        uint16_t key;
        bool list;
        C command;
        N nudge;
        uint16_t keyAfter;
    };
    // A state of exactly 0x04 or 0x80 makes the arrow keys 37 .. 40 move the item, and exactly
    // 0x05 or 0x81 makes them resize it; 0x06, 0x84, 0 and 1 do nothing. A nudge returns key
    // 0xFFFF outside the item list and 0 inside it. Delete (46), C, X and V act only in the list,
    // and any case that runs no command returns its key unchanged.
    const Case cases[] = {
        {4, 37, false, C::Nudge, N::MoveLeft, 0xFFFF},      {0x80, 38, false, C::Nudge, N::MoveUp, 0xFFFF},
        {4, 39, false, C::Nudge, N::MoveRight, 0xFFFF},     {0x80, 40, false, C::Nudge, N::MoveDown, 0xFFFF},
        // In the item list the key ends: the list would move its current row.
        {4, 39, true, C::Nudge, N::MoveRight, 0},           {0x81, 40, true, C::Nudge, N::ResizeDown, 0},
        {5, 37, false, C::Nudge, N::ResizeLeft, 0xFFFF},    {0x81, 38, false, C::Nudge, N::ResizeUp, 0xFFFF},
        {5, 39, false, C::Nudge, N::ResizeRight, 0xFFFF},   {0x81, 40, false, C::Nudge, N::ResizeDown, 0xFFFF},
        {6, 37, false, C::None, {}, 37},                    {0x84, 37, false, C::None, {}, 37},
        {0, 37, false, C::None, {}, 37},                    {1, 37, false, C::None, {}, 37},
        {4, 36, false, C::None, {}, 36},                    {5, 41, false, C::None, {}, 41},
        {4, 46, true, C::ItemDelete, {}, 0},                {0x80, 'C', true, C::ItemCopy, {}, 0},
        {4, 'V', true, C::ItemPasteAdd, {}, 0},             {0x80, 'X', true, C::ItemCut, {}, 0},
        {4, 'C', false, C::None, {}, 'C'},                  {5, 'C', true, C::None, {}, 'C'},
        {4, 8, true, C::None, {}, 8},                       {4, 'A', true, C::None, {}, 'A'},
    };
    for (const Case &c : cases) {
        const TKeyAction a = keyAction(c.state, c.key, c.list);
        EXPECT_EQ(a.Command, c.command) << int(c.state) << " " << c.key;
        // The nudge is compared only for nudge commands; in the other cases it is left
        // value-initialised.
        if (c.command == C::Nudge) {
            EXPECT_EQ(a.Nudge, c.nudge) << int(c.state) << " " << c.key;
        }
        EXPECT_EQ(a.Key, c.keyAfter) << int(c.state) << " " << c.key;
    }
}

} // namespace
