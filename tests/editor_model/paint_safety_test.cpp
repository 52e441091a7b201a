// The canvas writes straight into the pixels of the image it paints on; these
// tests paint where the image's clip cuts lines, fills and items anywhere,
// in the test build where a write outside the clip stops the program.

#include "editor/model/item.h"
#include "editor/model/layout.h"
#include "editor/model/paint.h"
#include "editor/model/paint_colors.h"
#include "editor/model/paint_canvas.h"
#include "tests/editor_model/paint_test_items.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <deque>
#include <functional>
#include <vector>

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
        input.Grid.ScreenW = 100;
        input.Grid.ScreenH = 50;
        input.TabOn = true;
        input.Grid.TabH = 2;
        input.Grid.TabCount = 2;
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
            if (!shown.contains(x, y)) {
                ASSERT_EQ(window.pixel(x, y), before.pixel(x, y)) << x << ", " << y;
            }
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

// Dashed lines, solid fills, frames and hatches wholly outside the clip,
// partly outside it, and starting or ending one pixel before, on or after
// each of its edges, drawn one by one with a painter moved by a shift: on
// an image of 32-bit pixels, written straight into it, they change no pixel
// outside the clip and give inside it the very pixels the painter gives on
// an image it draws alone.
TEST(CanvasSafety, LinesAndFillsAtTheClipsEdgesWriteThePaintersPixels)
{
    const QSize size(80, 60);
    const QRect clip(20, 15, 40, 30);
    const QPoint shift(3, -2);
    // Edges along each axis around the clip's, in the painter's coordinates.
    auto around = [](int low, int high, int shiftBy) {
        std::vector<int> at;
        for (int edge : {low, high + 1})
            for (int d : {-6, -1, 0, 1})
                at.push_back(edge + d - shiftBy);
        at.push_back(-1000);
        at.push_back(1000);
        return at;
    };
    const std::vector<int> xs = around(clip.left(), clip.right(), shift.x());
    const std::vector<int> ys = around(clip.top(), clip.bottom(), shift.y());
    using Draw = std::function<void(Canvas &)>;
    std::vector<std::pair<std::string, Draw>> cases;
    for (int across : {clip.top() - 1, clip.top(), clip.top() + 7, clip.bottom(), clip.bottom() + 1})
        for (int a : xs)
            for (int b : xs)
                if (a <= b) {
                    const int y = across - shift.y();
                    cases.emplace_back("horizontal " + std::to_string(a) + ".." + std::to_string(b) + " at " +
                                           std::to_string(y),
                                       [=](Canvas &c) { c.thinDashedLine(a, y, b - a, true); });
                    const int x = across + clip.left() - clip.top() - shift.x();
                    const int top = a + clip.top() - clip.left() + shift.x() - shift.y();
                    const int bottom = b + clip.top() - clip.left() + shift.x() - shift.y();
                    cases.emplace_back("vertical " + std::to_string(top) + ".." + std::to_string(bottom) + " at " +
                                           std::to_string(x),
                                       [=](Canvas &c) { c.thinDashedLine(x, top, bottom - top, false); });
                }
    for (int l : xs)
        for (int r : xs)
            for (int t : {ys[0], ys[2], ys[5], ys[7]})
                for (int b : {ys[1], ys[3], ys[6], ys[9]})
                    if (l < r && t < b)
                        for (Qt::BrushStyle brush : {Qt::SolidPattern, Qt::DiagCrossPattern})
                            cases.emplace_back(
                                std::string(brush == Qt::SolidPattern ? "fill " : "hatch ") + std::to_string(l) +
                                    "," + std::to_string(t) + " to " + std::to_string(r) + "," + std::to_string(b),
                                [=](Canvas &c) {
                                    c.setBrush(brush, QColor(200, 40, 10));
                                    c.rectangle(l, t, r, b);
                                });
    for (const auto &[what, draw] : cases) {
        auto paint = [&, &draw = draw](QImage::Format format) {
            QImage image(size, format);
            image.fill(kBackground);
            QPainter painter(&image);
            painter.setClipRect(clip);
            painter.translate(shift);
            Canvas canvas(painter);
            canvas.setPen(QColor(250, 250, 0), 3, false);
            canvas.setPenDashed(true);
            canvas.setPenWidth(1);
            draw(canvas);
            canvas.flush();
            painter.end();
            return image.convertToFormat(QImage::Format_RGB32);
        };
        const QImage direct = paint(QImage::Format_RGB32);
        ASSERT_EQ(direct, paint(QImage::Format_RGB888)) << what;
        QImage outside = direct;
        {
            QPainter p(&outside);
            p.fillRect(clip, kBackground);
        }
        QImage background(size, QImage::Format_RGB32);
        background.fill(kBackground);
        ASSERT_EQ(outside, background) << what;
    }
}

// A grid of a billion blocks each way over a few hundred pixels, with tab
// rows as many, paints in work bounded by its pixels: single-pixel dots at
// every block corner cover every pixel.
TEST(CanvasSafety, AGridOfMoreBlocksThanPixelsPaintsEachPixelOnce)
{
    CrowdedSkin skin(50);
    skin.input.Grid.ScreenW = 1'000'000'000;
    skin.input.Grid.ScreenH = 1'000'000'000;
    skin.input.Grid.TabH = 100'000'000;
    skin.input.Grid.TabCount = 4;
    skin.input.Dot = static_cast<int>(TDotStyle::WhiteSmall);
    skin.input.Preview = true;
    for (const QSize canvas : {QSize(300, 200), QSize(1500, 700)}) {
        skin.input.Canvas = canvas;
        QImage image(canvas, QImage::Format_RGB32);
        image.fill(kBackground);
        QPainter painter(&image);
        paintCanvas(painter, skin.input);
        painter.end();
        QImage dotted(canvas, QImage::Format_RGB32);
        dotted.fill(CanvasColor::White);
        EXPECT_TRUE(image == dotted) << canvas.width();
    }
}

}  // namespace
