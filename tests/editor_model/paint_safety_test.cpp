// The canvas writes straight into the pixels of the image it paints on; these
// tests paint where the image's clip cuts lines, fills and items anywhere,
// in the test build where a write outside the clip stops the program.

#include "editor/model/item.h"
#include "editor/model/layout.h"
#include "editor/model/paint.h"
#include "tests/editor_model/paint_test_items.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <deque>

namespace {

const QColor kBackground(30, 60, 90);

// A crowded skin as users make them: Count items on a grid of 100 x 50
// blocks over a picture of 1500 x 700 pixels, of many shapes and cell
// counts, every seventh stacked exactly on the one before, every eleventh
// on the rectangle of the one before with other cells, a quarter with an
// LED position of their own; all selected.
struct CrowdedSkin
{
    std::deque<TItem> items;
    TPaintInput input;

    explicit CrowdedSkin(int count)
    {
        input.Picture = QSize(1500, 700);
        input.ScreenWidth = 100;
        input.ScreenHeight = 50;
        input.TabOn = true;
        input.TabHeight = 2;
        input.TabCount = 2;
        input.Dot = 2;
        input.PreviewText = true;
        uint32_t seed = 12345;
        auto next = [&](uint32_t n) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 8) % n);
        };
        const char *const names[] = {"Volume Buttons", "Pad (A-B)", "Keys", "Tempo", "Joy", "LED"};
        for (int i = 0; i < count; ++i) {
            TItem item;
            if (i % 7 == 6)
                item = items.back();
            else {
                const TItem *before = items.empty() ? nullptr : &items.back();
                const int w = 1 + next(16), h = 1 + next(8);
                const int x = next(100), y = next(50);
                item = paintTestItem(x, y, std::min(100, x + 1 + next(20)), std::min(50, y + 1 + next(10)), w, h);
                if (before && i % 11 == 10) {
                    item.X1 = before->X1, item.Y1 = before->Y1, item.X2 = before->X2, item.Y2 = before->Y2;
                }
                item.Name = names[i % 6];
                item.Count = std::max(1, w * h - next(3));
                item.LEDs = next(3) == 0 ? 0 : w * h;
                item.Sub = 1 + next(2);
                if (i % 4 == 0) {
                    item.ItemLED = true;
                    item.LedX = next(100), item.LedY = next(100), item.LedW = 5 + next(40), item.LedH = 5 + next(40);
                }
            }
            input.Rows.push_back({&items.emplace_back(item), true, true});
        }
        input.ItemIndex = count / 3;
    }
};

// A widget's paint as the window's scroll area gives it: the backing store
// is larger than the canvas, the canvas lies at an offset in it, moved by
// the scroll bars, and only the view shows. The pixels outside the view
// must stay as they were.
void paintInView(const TPaintInput &input, TZoomMode mode, QSize view)
{
    const std::optional<TLayoutPass> pass = layoutPass(mode, view, input.Picture);
    ASSERT_TRUE(pass);
    TPaintInput in = input;
    in.Canvas = pass->Bounds.size();
    // The view's place in the window, right of the item list.
    const QPoint viewAt(260, 41);
    QImage window(view + QSize(300, 90), QImage::Format_ARGB32_Premultiplied);
    window.fill(kBackground);
    const QImage before = window.copy();
    const QRect shown(viewAt, view);
    {
        QPainter painter(&window);
        painter.translate(viewAt + pass->Bounds.topLeft() -
                          QPoint(pass->Horizontal.Position, pass->Vertical.Position));
        painter.setClipRect(painter.transform().inverted().mapRect(shown));
        paintCanvas(painter, in);
    }
    for (int y = 0; y < window.height(); ++y)
        for (int x = 0; x < window.width(); ++x)
            if (!shown.contains(x, y))
                ASSERT_EQ(window.pixel(x, y), before.pixel(x, y)) << x << ", " << y;
}

// Items painted in a view at each fit zoom in turn: the grid lines of items
// that lie just left of the view, inside the window's image but outside its
// clip, once wrote a dash backwards from its end. One selected item of 8 x 4
// cells at blocks 9, 36 to 11, 38 is the least scene that did, at Fit to
// Height; and a crowded skin of a thousand items, all selected, with and
// without Preview.
TEST(CanvasSafety, ItemsAtEachFitZoomWriteOnlyInTheView)
{
    const TZoomMode modes[] = {TZoomMode::Fit, TZoomMode::FitWidth, TZoomMode::FitHeight};
    CrowdedSkin one(0);
    TItem &item = one.items.emplace_back(paintTestItem(9, 36, 11, 38, 8, 4));
    item.Count = 31;
    one.input.Rows.push_back({&item, true, true});
    one.input.ItemIndex = -1;
    for (TZoomMode mode : modes)
        paintInView(one.input, mode, QSize(1000, 600));

    for (bool preview : {false, true}) {
        CrowdedSkin skin(1000);
        skin.input.Preview = preview;
        for (TZoomMode mode : modes)
            paintInView(skin.input, mode, QSize(1000, 600));
    }
}

}  // namespace
