#include "editor/model/item.h"
#include "editor/model/paint.h"

#include "tests/editor_model/paint_test_items.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <deque>
#include <vector>

namespace {

// Items stacked on one another, as pasting or duplicating in place leaves
// them, must give the pixels they give when no two of them are alike: each
// item here then shows more sub-items than it has cells, a different number
// each, which changes nothing drawn. Copies in the same place with other
// names, items overlapping them in between, copies that differ in one value
// (selection, LEDs, sub-item, LED rectangle), the current row the last of
// its look, with and without preview, on one thread and in bands.
TEST(CanvasOverlay, ItemsDrawnAgainInTheSamePlaceGiveThePixelsOfItemsAllUnalike)
{
    for (const bool preview : {false, true}) {
        std::deque<TItem> items;
        TPaintInput input;
        input.Picture = QSize(1280, 720);
        input.Canvas = QSize(1280, 720);
        input.Grid.ScreenW = 40;
        input.Grid.ScreenH = 24;
        input.Preview = preview;
        input.PreviewText = true;
        const char *const names[] = {"Volume Buttons", "Keys", "Tempo", "Pad (A-B)"};
        auto add = [&](int x, int y, bool selected, auto change) {
            TItem &item = items.emplace_back(paintTestItem(x, y, x + 6, y + 4, 3, 2));
            item.Name = names[items.size() % 4];
            item.LEDs = 6;
            change(item);
            input.Rows.push_back({&item, true, selected});
        };
        const auto same = [](TItem &) {};
        for (int round = 0; round < 3; ++round)
            for (int y : {2, 3, 12})
                for (int x : {1, 2, 4, 20}) {
                    add(x, y, true, same);
                    add(x, y, round != 1, same);
                    add(x + 1, y, true, same);
                    add(x, y, true, [](TItem &item) { item.Sub = 2; });
                    add(x, y, true, [&](TItem &item) { item.LEDs = round + 1; });
                    add(x, y, true, [](TItem &item) {
                        item.ItemLED = true;
                        item.LedX = item.LedY = 50;
                        item.LedW = item.LedH = 30;
                    });
                }
        // The last of its look, in the last round, at the right: the
        // copies before it are drawn as other items, it is not.
        input.ItemIndex = 2 * 72 + 18 + 1;

        std::deque<TItem> unalike = items;
        TPaintInput unalikeInput = input;
        for (size_t i = 0; i < unalike.size(); ++i) {
            unalike[i].Count = 6 + static_cast<int32_t>(i);
            unalikeInput.Rows[i].Item = &unalike[i];
        }
        auto paint = [](const TPaintInput &in, int threads) {
            QImage image(in.Canvas, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(40, 70, 100));
            QPainter painter(&image);
            paintCanvas(painter, in, threads);
            return image;
        };
        const QImage expected = paint(unalikeInput, 1);
        for (int threads : {1, 8})
            EXPECT_TRUE(paint(input, threads) == expected) << threads << " threads, preview " << preview;
    }
}

}  // namespace
