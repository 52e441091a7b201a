#include "editor/model/item.h"
#include "editor/model/paint.h"
#include "editor/model/paint_geometry.h"
#include "editor/model/paint_name_fit.h"
#include "editor/model/paint_stores.h"
#include "tests/editor_model/paint_test_items.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <atomic>
#include <chrono>
#include <deque>
#include <future>
#include <string>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Beyond its budget a store lets the least recently used values go, never
// the newest, whether the budget counts values or what each costs.
TEST(PaintStores, KeepTheMostRecentlyUsedWithinTheirBudget)
{
    KeptStore<int> counted(3);
    for (int i = 0; i < 3; ++i)
        counted.get(std::to_string(i), [i] { return i; });
    ASSERT_TRUE(counted.find("0"));  // now used last
    counted.get("3", [] { return 3; });
    EXPECT_EQ(counted.size(), 3u);
    EXPECT_FALSE(counted.find("1"));
    for (const char *kept : {"0", "2", "3"})
        EXPECT_TRUE(counted.find(kept)) << kept;

    KeptStore<std::string> sized(100, [](const std::string &s) { return s.size(); });
    sized.get("a", [] { return std::string(60, 'a'); });
    sized.get("b", [] { return std::string(30, 'b'); });
    EXPECT_EQ(sized.cost(), 90u);
    sized.get("c", [] { return std::string(20, 'c'); });
    EXPECT_FALSE(sized.find("a"));
    EXPECT_EQ(sized.cost(), 50u);
    sized.get("d", [] { return std::string(500, 'd'); });  // over the budget alone
    EXPECT_EQ(sized.size(), 1u);
    EXPECT_TRUE(sized.find("d"));

    sized.clear();
    EXPECT_EQ(sized.size(), 0u);
    EXPECT_EQ(sized.cost(), 0u);
}

// A value is made outside the store's lock: a band making one holds up no
// other band but one that wants the same value, which waits for it rather
// than make it again, and makes it itself only when its maker failed.
TEST(PaintStores, AMakerHoldsUpNoOtherBand)
{
    KeptStore<int> store(8);
    std::promise<void> making, otherDone;
    std::future<void> other = otherDone.get_future();
    bool otherWasDone = false;
    std::thread slow([&] {
        store.get("slow", [&] {
            making.set_value();
            otherWasDone = other.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
            return 1;
        });
    });
    making.get_future().wait();
    EXPECT_EQ(*store.get("quick", [] { return 2; }), 2);
    otherDone.set_value();
    slow.join();
    EXPECT_TRUE(otherWasDone);

    std::atomic<int> made = 0;
    std::promise<void> firstMaking, release;
    std::shared_future<void> released = release.get_future().share();
    std::shared_ptr<const int> first, second;
    std::atomic<bool> secondDone = false;
    std::thread firstMaker([&] {
        first = store.get("same", [&] {
            firstMaking.set_value();
            released.wait();
            return ++made;
        });
    });
    firstMaking.get_future().wait();
    std::thread secondMaker([&] {
        second = store.get("same", [&] { return ++made; });
        secondDone = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(secondDone);  // waiting, not making its own
    release.set_value();
    firstMaker.join();
    secondMaker.join();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(first, second);
    EXPECT_EQ(store.find("same"), first);

    std::promise<void> failing, fail;
    std::shared_future<void> failed = fail.get_future().share();
    std::thread failingMaker([&] {
        EXPECT_THROW(store.get("failed", [&]() -> int {
            failing.set_value();
            failed.wait();
            throw std::runtime_error("no memory");
        }),
                     std::runtime_error);
    });
    failing.get_future().wait();
    std::shared_ptr<const int> again;
    std::thread retry([&] { again = store.get("failed", [] { return 7; }); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    fail.set_value();
    failingMaker.join();
    retry.join();
    EXPECT_EQ(*again, 7);
}

// What the stores keep changes no pixel: a paint from empty stores, on one
// thread and on several making the same values at once, gives the pixels
// of a paint that finds everything kept.
TEST(PaintStores, APaintFromEmptyStoresGivesThePixelsOfAWarmOne)
{
    std::deque<TItem> items;
    TPaintInput input;
    input.Picture = input.Canvas = QSize(1200, 900);
    input.Grid.ScreenW = 40;
    input.Grid.ScreenH = 28;
    input.Grid.TabH = 1;
    input.Grid.TabCount = 2;
    input.Preview = true;
    input.PreviewText = true;
    input.Dot = static_cast<int32_t>(TDotStyle::BlackBig);
    const char *const names[] = {"Volume Buttons", "Tempo", "Style Selection Buttons"};
    for (int i = 0; i < 30; ++i) {  // hatches, dashed grid lines, LEDs, small names
        TItem &item = items.emplace_back(paintTestItem(i % 10 * 4, i / 10 * 4, i % 10 * 4 + 5, i / 10 * 4 + 4, 4, 3));
        item.Name = names[i % 3];
        item.LEDs = 10;
        input.Rows.push_back({&item, true, i % 4 == 0});
    }
    TItem &large = items.emplace_back(paintTestItem(0, 12, 40, 30));  // a name drawn from masks
    large.Name = "Volume Buttons";
    input.Rows.push_back({&large, true, false});
    input.ItemIndex = 3;
    for (int threads : {1, 8}) {
        auto paint = [&] {
            QImage image(input.Canvas, QImage::Format_RGB32);
            image.fill(QColor(40, 70, 100));
            QPainter painter(&image);
            paintCanvas(painter, input, threads);
            return image;
        };
        paint();
        const QImage warm = paint();
        paintStores().clear();
        for (size_t kept : {paintStores().Fits.size(), paintStores().Masks.size(), paintStores().Hatches.size(),
                            paintStores().DashStrips.size(), paintStores().DotStrips.size()})
            EXPECT_EQ(kept, 0u);
        ASSERT_TRUE(paint() == warm) << threads << " threads";
        for (size_t kept : {paintStores().Fits.size(), paintStores().Masks.size(), paintStores().Hatches.size(),
                            paintStores().DashStrips.size(), paintStores().DotStrips.size()})
            EXPECT_GT(kept, 0u);
    }
}

// A name that fits whole is kept once for every width it fits, so that
// items of many widths share one fit; one cut short is kept for its own
// width, and a width too narrow for the whole name never gets it.
TEST(PaintStores, ANameFittedWholeIsKeptOnceForEveryWidth)
{
    paintStores().clear();
    const QSize size(800, 600);
    QImage device(size, QImage::Format_RGB32);
    NameCache names(QFont(), &device, size, true, false, true);
    const FittedName &whole = names.get("Volume", 1, 14, 700);
    ASSERT_GT(whole.Width, 0);
    for (int32_t available : {whole.Width + 6, 400, 650})
        EXPECT_EQ(names.get("Volume", 1, 14, available).Width, whole.Width) << available;
    EXPECT_EQ(paintStores().Fits.size(), 1u);
    for (int32_t available : {whole.Width + 5, whole.Width / 2}) {
        const FittedName &cut = names.get("Volume", 1, 14, available);
        EXPECT_GT(cut.Width, 0) << available;
        EXPECT_LE(cut.Width + 6, available);
    }
    EXPECT_EQ(paintStores().Fits.size(), 3u);
}

}  // namespace
