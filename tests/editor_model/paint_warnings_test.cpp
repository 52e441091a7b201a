#include "editor/model/paint_canvas.h"
#include "editor/model/paint_colors.h"
#include "editor/model/paint_geometry.h"
#include "editor/model/paint_warnings.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Items' rectangles in blocks and in pixels, in paint order.
struct Items
{
    std::vector<TEdges> Blocks, Pixels;
};

Items itemsOf(const std::vector<TEdges> &blocks, double scale)
{
    Items items{blocks, {}};
    for (const TEdges &b : blocks)
        items.Pixels.push_back({blockToPixel(b.Left, scale), blockToPixel(b.Top, scale),
                                blockToPixel(b.Right, scale), blockToPixel(b.Bottom, scale)});
    return items;
}

// Every warning, as the canvas draws them: for each item every other in
// order, their overlap hatched and framed, the mark over its middle.
void drawEveryWarning(Canvas &canvas, const Items &items)
{
    canvas.setBrush(Qt::DiagCrossPattern, CanvasColor::Purple);
    canvas.setPen(CanvasColor::Fuchsia, 5, false);
    for (size_t a = 0; a < items.Blocks.size(); ++a)
        for (size_t b = 0; b < items.Blocks.size(); ++b) {
            const TEdges &p = items.Blocks[a], &q = items.Blocks[b];
            if (a == b || !(p.Left < p.Right && p.Top < p.Bottom) || !(q.Left < q.Right && q.Top < q.Bottom) ||
                !overlapStrictly(p, q))
                continue;
            const TEdges overlap = intersection(items.Pixels[a], items.Pixels[b]);
            canvas.rectangle(overlap);
            const TEdges mark = warningSquare(overlap);
            if (mark.width() > 0)
                canvas.warning(QRect(mark.Left, mark.Top, mark.width(), mark.height()));
        }
    canvas.flush();
}

// The warnings that are left out, because later ones cover them wherever
// they are drawn, change no pixel: crowded items whose warnings lie many
// deep, where most are left out, items apart, items beyond the canvas and
// items of a pixel or two a block, whose marks are small or none; on
// images of both depths, through a painter moved, clipped and with its
// brush's origin moved, and through one that scales, which leaves none out.
TEST(CanvasWarnings, WarningsLeftOutChangeNoPixel)
{
    std::mt19937 random(5);
    auto below = [&](int n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
    auto crowded = [&](int count, int w, int h) {
        std::vector<TEdges> blocks;
        for (int i = 0; i < count; ++i) {
            const int32_t x = below(w), y = below(h);
            blocks.push_back({x, y, x + 1 + below(w - x), y + 1 + below(h - y)});
        }
        return blocks;
    };
    std::vector<TEdges> apart;
    for (int i = 0; i < 60; ++i)
        apart.push_back({(i % 10) * 3, (i / 10) * 2, (i % 10) * 3 + 3 + (i % 7 == 0), (i / 10) * 2 + 2});
    std::vector<TEdges> beyond = crowded(80, 30, 14);
    for (TEdges &b : beyond) {
        b.Left -= 8;
        b.Right += 4;
        b.Bottom += 6;
    }
    beyond.push_back({0, 0, 0, 5});  // no area: in no pair
    struct Scene
    {
        const char *Name;
        std::vector<TEdges> Blocks;
        double Scale;
    };
    const Scene scenes[] = {
        {"crowded", crowded(150, 30, 14), 20},
        {"crowded, small blocks", crowded(150, 30, 14), 2.5},
        {"apart", apart, 20},
        {"beyond the canvas", beyond, 17.5},
    };
    struct View
    {
        const char *Name;
        std::function<void(QPainter &)> Set;
    };
    const View views[] = {
        {"plain", [](QPainter &) {}},
        {"moved and clipped",
         [](QPainter &p) {
             p.translate(-37, -11);
             p.setClipRect(QRect(50, 20, 300, 130));
             p.setBrushOrigin(3, 5);
         }},
        {"scaled", [](QPainter &p) { p.scale(1.5, 1.5); }},
    };
    for (const Scene &scene : scenes)
        for (const View &view : views)
            for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
                SCOPED_TRACE(std::string(scene.Name) + ", " + view.Name + ", format " + std::to_string(format));
                const Items items = itemsOf(scene.Blocks, scene.Scale);
                QImage every(610, 290, format), left(610, 290, format);
                every.fill(QColor(40, 90, 140));
                left.fill(QColor(40, 90, 140));
                {
                    QPainter p(&every);
                    view.Set(p);
                    Canvas canvas(p);
                    drawEveryWarning(canvas, items);
                }
                {
                    QPainter p(&left);
                    view.Set(p);
                    Canvas canvas(p);
                    drawWarnings(canvas, items.Blocks, items.Pixels);
                    canvas.flush();
                }
                EXPECT_TRUE(every == left);
            }
}

}  // namespace
