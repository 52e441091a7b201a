#include "editor/model/item.h"
#include "editor/model/paint.h"
#include "editor/model/paint_canvas.h"
#include "editor/model/paint_cells.h"
#include "editor/model/paint_colors.h"
#include "editor/model/paint_items.h"
#include "editor/model/paint_names.h"
#include "editor/model/paint_settled.h"
#include "editor/model/paint_stores.h"

#include "tests/editor_model/paint_test_items.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QRegion>

#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// A crowded skin: COUNT items of random rectangles on a 30 x 14 grid, all
// overlapping, of 1 to 4 cells each way, with LEDs, every third with an
// LED rectangle of its own (at LED), selected or not at random, named from
// a few names; none left of column LEFT.
void crowd(std::deque<TItem> &items, TPaintInput &input, int count, TLedRect led, unsigned seed, int left = 0)
{
    std::mt19937 random(seed);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char *const names[] = {"Volume Buttons", "Keys", "Tempo", "Pad (A-B)", "WAW"};
    for (int i = 0; i < count; ++i) {
        const int x = left + below(30 - left), y = below(14);
        TItem &item = items.emplace_back(
            paintTestItem(x, y, x + 1 + below(30 - x), y + 1 + below(14 - y), 1 + below(4), 1 + below(4)));
        item.Name = names[i % 5];
        item.LEDs = below(20);
        if (i % 3 == 0) {
            item.ItemLED = 1;
            item.LedX = led.X;
            item.LedY = led.Y;
            item.LedW = led.W;
            item.LedH = led.H;
        }
        input.Rows.push_back({&item, true, below(2) == 0});
    }
}

// A canvas of SIZE over a 30 x 14 grid with no tab rows and no dots, the
// preview off and names on.
TPaintInput gridInput(QSize size)
{
    TPaintInput input;
    input.Picture = input.Canvas = size;
    input.Grid.ScreenW = 30;
    input.Grid.ScreenH = 14;
    input.TabOn = false;
    input.Dot = 0;
    input.Preview = false;
    input.PreviewText = true;
    return input;
}

// The rows of a band that later rows cover are left out, or drawn only
// where they still show, on an image the canvas writes into directly;
// neither changes a pixel. Against the very same skins drawn wholly by the
// painter (a clip of two rectangles leaves every pixel to it): crowded
// items with and without names, LEDs that reach out of their items or
// just to their edges, a
// current item among them, the overlap warnings, and copies stacked in a
// few places, where looking soon stops; on one thread and in bands.
TEST(CanvasRows, RowsLeftOutOrDrawnInPartChangeNoPixel)
{
    struct Scene
    {
        const char *Name;
        std::function<void(std::deque<TItem> &, TPaintInput &)> Make;
    };
    const Scene scenes[] = {
        {"crowded", [](auto &items, auto &input) { crowd(items, input, 400, {50, 20, 30, 12}, 3); }},
        {"crowded, names off",
         [](auto &items, auto &input) {
             crowd(items, input, 400, {50, 20, 30, 12}, 4);
             input.PreviewText = false;
         }},
        {"crowded, LEDs out of their items",
         [](auto &items, auto &input) { crowd(items, input, 400, {150, -40, 60, 30}, 5); }},
        {"crowded, LEDs on the edges of their items",
         [](auto &items, auto &input) { crowd(items, input, 400, {5, 95, 20, 14}, 8); }},
        {"LEDs just out of an item that later ones cover",
         [](auto &items, auto &input) {
             TItem &first = items.emplace_back(paintTestItem(10, 3, 14, 9, 4, 3));
             first.LEDs = 12;
             first.ItemLED = 1;
             first.LedX = -12;
             first.LedY = 50;
             first.LedW = 10;
             first.LedH = 20;
             input.Rows.push_back({&first, true, true});
             crowd(items, input, 400, {50, 20, 30, 12}, 9, 10);
         }},
        {"crowded, the current item among them",
         [](auto &items, auto &input) {
             crowd(items, input, 400, {50, 20, 30, 12}, 6);
             input.ItemIndex = 250;
         }},
        {"crowded, preview",
         [](auto &items, auto &input) {
             crowd(items, input, 150, {50, 20, 30, 12}, 7);
             input.Preview = true;
         }},
        {"stacked",
         [](auto &items, auto &input) {
             for (int i = 0; i < 600; ++i) {
                 const int x = (i % 12) * 2, y = (i % 5) * 2;
                 TItem &item = items.emplace_back(paintTestItem(x, y, x + 5, y + 3, 2, 1));
                 item.Name = i % 2 ? "Keys" : "Tempo";
                 item.LEDs = i % 3;
                 input.Rows.push_back({&item, true, i % 4 == 0});
             }
         }},
    };
    for (const Scene &scene : scenes)
        for (const int threads : {1, 4}) {
            SCOPED_TRACE(std::string(scene.Name) + ", threads " + std::to_string(threads));
            std::deque<TItem> items;
            TPaintInput input = gridInput(QSize(720, 480));
            scene.Make(items, input);
            for (TPaintRow &row : input.Rows)
                row.Selected = row.Selected || !input.Preview;  // shown
            const QRect clip(0, 0, 720, 480);
            auto paint = [&](const QRegion &region) {
                QImage canvas(input.Canvas, QImage::Format_RGB32);
                canvas.fill(QColor(40, 90, 140));
                QPainter painter(&canvas);
                painter.setClipRegion(region);
                paintCanvas(painter, input, threads);
                return canvas;
            };
            const QImage direct = paint(clip);
            QImage painted = paint(QRegion(clip) - QRegion(0, 0, 1, 1));
            painted.setPixel(0, 0, direct.pixel(0, 0));
            EXPECT_EQ(direct, painted);
        }
}

// A name that later rows cover wholly, of a row that still shows around
// it, is neither drawn nor are its masks made: only names that may change
// a pixel cost their memory. Covered by the solid LED of a later item (of
// one cell that its LED fills, copied many times over, its own name
// empty), and, for the control, with that item elsewhere.
TEST(CanvasRows, ANameCoveredWhollyMakesNoMasks)
{
    for (const bool covered : {true, false}) {
        SCOPED_TRACE(covered ? "covered" : "not covered");
        paintStores().clear();
        std::deque<TItem> items;
        TPaintInput input = gridInput(QSize(720, 336));
        TItem &under = items.emplace_back(paintTestItem(6, 4, 24, 10));
        under.Name = "Hidden";
        input.Rows.push_back({&under, true, true});
        const QRect over = covered ? QRect(QPoint(9 * 24, 5 * 24), QPoint(21 * 24 - 1, 9 * 24 - 1))
                                   : QRect(QPoint(0, 11 * 24), QPoint(4 * 24 - 1, 14 * 24 - 1));
        for (int i = 0; i < 70; ++i) {
            TItem &led = items.emplace_back(paintTestItem(over.left() / 24, over.top() / 24, (over.right() + 1) / 24,
                                                          (over.bottom() + 1) / 24));
            led.Name = "";
            led.LEDs = 1;
            led.ItemLED = 1;
            led.LedX = led.LedY = 50;
            led.LedW = led.LedH = 100;
            input.Rows.push_back({&led, true, true});
        }
        QImage image(input.Canvas, QImage::Format_RGB32);
        image.fill(QColor(40, 90, 140));
        {
            // The scene is as meant: the name lies well inside the LED.
            QPainter painter(&image);
            Canvas canvas(painter);
            NameCache names(QFont(), &image, image.size(), true, true, true);
            const PlacedName name = locateName(canvas, names, under, itemPixelRect(under, 24, 24));
            ASSERT_TRUE(name.Name);
            EXPECT_EQ(over.adjusted(3, 3, -3, -3).contains(name.Clip), covered);
        }
        QPainter painter(&image);
        paintCanvas(painter, input, 1);
        EXPECT_EQ(paintStores().Masks.size(), covered ? 0u : 1u);
    }
}

// A placed name's clip, narrowed to where its passes reach, cuts none of
// its pixels: with the clip of its whole item, a name gives the same
// pixels, blended from its masks, drawn by the painter, or filled as
// outlines.
TEST(CanvasRows, ANamesClipHoldsEveryPixelItDraws)
{
    TItem item = paintTestItem(2, 1, 12, 7);
    item.Name = "Volume Buttons";
    TItem large = paintTestItem(0, 0, 30, 14);  // its name filled as outlines
    large.Name = "Keys";
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888})
        for (const TItem *it : {&item, &large}) {
            SCOPED_TRACE(it->Name + ", format " + std::to_string(format));
            const TEdges r = itemPixelRect(*it, 24, 24);
            auto draw = [&](bool wholeItem) {
                QImage image(720, 336, format);
                image.fill(QColor(40, 90, 140));
                QPainter painter(&image);
                Canvas canvas(painter);
                NameCache names(QFont(), &image, image.size(), true, canvas.view().Image != nullptr, true);
                PlacedName name = placeName(canvas, names, *it, r);
                EXPECT_TRUE(name.Name);
                const QRect item = QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)) & image.rect();
                EXPECT_TRUE(item.contains(name.Clip) && item != name.Clip);
                if (wholeItem)
                    name.Clip = item;
                drawName(canvas, name);
                canvas.flush();
                painter.end();
                return image;
            };
            QImage plain(720, 336, format);
            plain.fill(QColor(40, 90, 140));
            const QImage drawn = draw(false);
            EXPECT_NE(drawn, plain);
            EXPECT_EQ(drawn, draw(true));
        }
}

// The settled pixels against a plain grid of them, under random spans
// (of every pixel or of dashes), columns and rectangles (of every pixel or
// of the hatch's), reaching over the area's edges and over the edges of
// its 64-pixel words and of its tiles of 8 rows, which fill up as the
// steps go on.
TEST(CanvasRows, SettledPixelsAreThePixelsSettled)
{
    // Three words a row, the last partly; three rows of tiles, the last
    // partly.
    const QRect area(-5, 3, 150, 21);
    Hatch hatch;
    for (int y = 0; y < kHatchPeriod; ++y)
        hatch.Columns[y] = {y, (kHatchPeriod - y) % kHatchPeriod};
    const QPoint origin(2, 1);
    auto onHatch = [&](int x, int y) {
        const auto &columns = hatch.Columns[hatchPhase(y - origin.y())];
        return std::find(columns.begin(), columns.end(), hatchPhase(x - origin.x())) != columns.end();
    };
    // Dashes of 3 pixels 2 apart, by the area's words.
    auto onDash = [&](int x) { return (x - area.left()) % 5 < 3; };
    auto dashes = [&](int k) {
        uint64_t word = 0;
        for (int j = 0; j < 64; ++j)
            if (onDash(area.left() + 64 * k + j))
                word |= uint64_t(1) << j;
        return word;
    };
    std::mt19937 random(2);
    auto between = [&](int low, int high) { return low + static_cast<int>(random() % unsigned(high - low + 1)); };
    for (int round = 0; round < 40; ++round) {
        Settled settled(area, origin, hatch);
        std::vector<char> model(static_cast<size_t>(area.width() * area.height()), 0);
        auto at = [&](int x, int y) -> char & {
            return model[static_cast<size_t>((y - area.top()) * area.width() + x - area.left())];
        };
        auto modelSet = [&](const QRect &r, bool hatchOnly) {
            const QRect in = r & area;
            for (int y = in.top(); y <= in.bottom(); ++y)
                for (int x = in.left(); x <= in.right(); ++x)
                    if (!hatchOnly || onHatch(x, y))
                        at(x, y) = 1;
        };
        auto modelOpen = [&](const QRect &r, bool hatchOnly) {
            QRect open;
            const QRect in = r & area;
            for (int y = in.top(); y <= in.bottom(); ++y)
                for (int x = in.left(); x <= in.right(); ++x)
                    if ((!hatchOnly || onHatch(x, y)) && !at(x, y))
                        open |= QRect(x, y, 1, 1);
            return open;
        };
        auto randomRect = [&] {
            const int x = between(area.left() - 10, area.right() + 5), y = between(area.top() - 3, area.bottom() + 2);
            return QRect(x, y, between(1, 80), between(1, 12));
        };
        for (int step = 0; step < 30; ++step) {
            const QRect r = randomRect();
            switch (between(0, 4)) {
            case 0:
                settled.set(r);
                modelSet(r, false);
                break;
            case 1:
                settled.set(r, [&](int y) { return settled.hatchWord(y); });
                modelSet(r, true);
                break;
            case 2:
                settled.setSpan(r.top(), r.left(), r.right());
                modelSet(QRect(r.left(), r.top(), r.width(), 1), false);
                break;
            case 3:
                settled.setSpan(r.top(), r.left(), r.right(), [&](int k) { return dashes(k); });
                for (int x = r.left(); x <= r.right(); ++x)
                    if (onDash(x))
                        modelSet(QRect(x, r.top(), 1, 1), false);
                break;
            default:
                settled.setColumn(r.left(), r.top(), r.bottom());
                modelSet(QRect(r.left(), r.top(), 1, r.height()), false);
            }
            const QRect q = randomRect();
            const QRect span(q.left(), q.top(), q.width(), 1), column(q.left(), q.top(), 1, q.height());
            SCOPED_TRACE("round " + std::to_string(round) + ", step " + std::to_string(step));
            EXPECT_EQ(settled.unsettled(q), modelOpen(q, false));
            EXPECT_EQ(settled.unsettled(q, [&](int y) { return settled.hatchWord(y); }), modelOpen(q, true));
            EXPECT_EQ(settled.all(q), modelOpen(q, false).isNull());
            EXPECT_EQ(settled.allOfRows(q, [&](int y) { return settled.hatchWord(y); }), modelOpen(q, true).isNull());
            EXPECT_EQ(settled.allSpan(q.top(), q.left(), q.right()), modelOpen(span, false).isNull());
            EXPECT_EQ(settled.unsettledColumn(q.left(), q.top(), q.bottom()), modelOpen(column, false));
            QRect dashed;
            for (int x = q.left(); x <= q.right(); ++x)
                if (onDash(x))
                    dashed |= modelOpen(QRect(x, q.top(), 1, 1), false);
            EXPECT_EQ(settled.unsettledSpan(q.top(), q.left(), q.right(), [&](int k) { return dashes(k); }), dashed);
        }
    }
}

// The settled pixels' own intersection of rectangles gives what QRect's
// gives, for rectangles null, empty, reversed and apart.
TEST(CanvasRows, SettledMeetIsQRectsIntersection)
{
    std::mt19937 random(3);
    auto between = [&](int low, int high) { return low + static_cast<int>(random() % unsigned(high - low + 1)); };
    auto randomRect = [&] { return QRect(between(-6, 6), between(-6, 6), between(-3, 8), between(-3, 8)); };
    for (int round = 0; round < 4000; ++round) {
        const QRect a = round % 50 == 0 ? QRect() : randomRect(), b = randomRect();
        SCOPED_TRACE(std::to_string(round));
        EXPECT_EQ(Settled::meet(a, b), a & b);
    }
}

// A canvas narrowed to a box draws, inside it, the very pixels it draws
// whole, and nothing outside it: an item's hatch, outline, grid lines and
// LEDs written into the image, its name blended from its masks, a name
// the painter draws, and fills queued for the painter.
TEST(CanvasRows, ANarrowedCanvasDrawsWithinItsBoxThePixelsItDrawsWhole)
{
    TItem item = paintTestItem(2, 1, 12, 7, 4, 3);
    item.Name = "Volume Buttons";
    item.LEDs = 12;
    TItem large = paintTestItem(0, 0, 30, 14);  // its name filled as outlines, drawn by the painter
    large.Name = "Keys";
    TPaintResult f;
    f.Grid = TSkinGrid{30, 14, 2, 1, 50, 50, 30, 20};
    f.ScaleX = f.ScaleY = 24;
    const QColor background(40, 90, 140);
    auto draw = [&](QImage &image, const QRect *box) {
        QPainter painter(&image);
        Canvas canvas(painter);
        NameCache names(QFont(), &image, image.size(), true, true, true);
        for (const TItem *it : {&large, &item}) {
            const TEdges r = itemPixelRect(*it, f.ScaleX, f.ScaleY);
            if (box)
                canvas.narrow(*box);
            drawOtherItem(canvas, *it, r, it == &item, f);
            drawName(canvas, placeName(canvas, names, *it, r));
            canvas.setBrush(Qt::SolidPattern, QColor(255, 255, 255, 128));
            canvas.setPen(QColor(0, 0, 0, 100), 2, false);
            canvas.rectangle(r.Left + 10, r.Top + 10, r.Left + 60, r.Top + 40);
            canvas.widen();
        }
        canvas.flush();
    };
    // Written straight into an image of 32-bit pixels, or all by the
    // painter.
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888}) {
        QImage whole(720, 336, format);
        whole.fill(background);
        draw(whole, nullptr);
        for (const QRect &box : {QRect(70, 30, 150, 90), QRect(0, 0, 720, 12), QRect(250, 100, 1, 200)}) {
            QImage narrowed(whole.size(), format);
            narrowed.fill(background);
            draw(narrowed, &box);
            for (int y = 0; y < whole.height(); ++y)
                for (int x = 0; x < whole.width(); ++x)
                    ASSERT_EQ(narrowed.pixel(x, y), box.contains(x, y) ? whole.pixel(x, y) : background.rgb())
                        << "format " << format << ", box " << box.x() << ", " << box.y() << ": pixel " << x << ", "
                        << y;
        }
    }
}

}  // namespace
