#include "editor/model/paint_bands.h"

#include "editor/model/paint_device.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include <QPainter>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

namespace {

// Below this many pixels in sight a paint is too short to gain from
// threads.
constexpr int64_t kLeastBandedArea = 640 * 480;
// A band is never lower than this: a dot or a frame spans a few bands at
// most, and each band repeats the fixed work of a paint.
constexpr int kLeastBandHeight = 32;
// The work of the bands is estimated from at most about this many rows.
constexpr size_t kRowsEstimated = 8192;

// An image of the given resolution in dots per inch reports it back: the
// names then get the fonts they get on the painter's own device.
bool setResolution(QImage &image, int dpiX, int dpiY)
{
    image.setDotsPerMeterX(qRound(dpiX / 0.0254));
    image.setDotsPerMeterY(qRound(dpiY / 0.0254));
    return image.logicalDpiX() == dpiX && image.logicalDpiY() == dpiY;
}

// Where to cut Clip, an area of the image the overlay is drawn into, into
// at most Bands horizontal bands of about equal work: the rows of the image
// from the first band's top to the last band's bottom, in order. A band is
// never lower than kLeastBandHeight. The work of a row is estimated from
// what crosses it: a fixed part for every pixel (grid dots, lines), the
// pixels of the items over it (their hatches) and a share of each item's
// fixed cost, spread over the item's rows.
std::vector<int> bandCuts(const PaintPlan &plan, const QRect &clip, QPoint shift, int bands)
{
    constexpr double kPerPixel = 0.5, kPerItem = 1000;
    const int height = clip.height();
    std::vector<double> change(static_cast<size_t>(height) + 1, 0.0);
    // Of many rows every n-th stands for the n: the estimate only shares
    // the work out, before the plan's rows are worked out.
    const TPaintInput &in = plan.In;
    const size_t rowCount = plan.parts() == 0 ? 0 : in.Rows.size();
    const size_t step = std::max<size_t>(1, rowCount / kRowsEstimated);
    for (size_t i = 0; i < rowCount; i += step) {
        if (!isShownRow(in, static_cast<int32_t>(i)))
            continue;
        const TEdges r = itemPixelRect(*in.Rows[i].Item, plan.F.ScaleX, plan.F.ScaleY);
        const int64_t top = std::max<int64_t>(int64_t(r.Top) + shift.y(), clip.top());
        const int64_t bottom = std::min<int64_t>(int64_t(r.Bottom) + shift.y(), int64_t(clip.bottom()) + 1);
        const int64_t left = std::max<int64_t>(int64_t(r.Left) + shift.x(), clip.left());
        const int64_t right = std::min<int64_t>(int64_t(r.Right) + shift.x(), int64_t(clip.right()) + 1);
        if (top >= bottom)
            continue;
        const double perRow = static_cast<double>(step) * (kPerItem / static_cast<double>(bottom - top) +
                                                           static_cast<double>(std::max<int64_t>(0, right - left)));
        change[top - clip.top()] += perRow;
        change[bottom - clip.top()] -= perRow;
    }
    // The work done up to the end of each row.
    std::vector<double> done(static_cast<size_t>(height));
    double row = 0, total = 0;
    for (int y = 0; y < height; ++y) {
        row += change[y];
        total += kPerPixel * clip.width() + std::max(0.0, row);
        done[y] = total;
    }
    std::vector<int> cuts{clip.top()};
    for (int i = 1; i < bands; ++i) {
        const auto at = std::lower_bound(done.begin(), done.end(), total * i / bands) - done.begin();
        const int cut = std::max(static_cast<int>(at) + 1, cuts.back() - clip.top() + kLeastBandHeight);
        if (cut > height - kLeastBandHeight)
            break;
        cuts.push_back(clip.top() + cut);
    }
    cuts.push_back(clip.top() + height);
    return cuts;
}

}  // namespace

int canvasThreads()
{
    return std::clamp(QThread::idealThreadCount(), 1, 8);
}

bool paintInBands(QPainter &painter, PaintPlan &plan, int threads)
{
    if (threads <= 0)
        threads = canvasThreads();
    if (threads <= 1)
        return false;
    const DeviceView view(painter);
    if (!view.Image || painter.testRenderHint(QPainter::Antialiasing) ||
        static_cast<int64_t>(view.ImageClip.width()) * view.ImageClip.height() < kLeastBandedArea)
        return false;
    // One band per thread: more bands, for threads done early to take on
    // others' work, cost more in work repeated per band than they gain on
    // this kind of machine. Bands are cut where they get alike shares of
    // the estimated work, not alike heights: items crowd into part of the
    // target as often as not.
    const std::vector<int> cuts = bandCuts(plan, view.ImageClip, view.Shift, threads);
    if (cuts.size() <= 2)
        return false;
    QImage &image = *view.Image;
    const int dpiX = painter.device()->logicalDpiX(), dpiY = painter.device()->logicalDpiY();
    {
        QImage probe(1, 1, image.format());
        if (!setResolution(probe, dpiX, dpiY))
            return false;
    }
    const QSize canvasSize(painter.device()->width(), painter.device()->height());
    const QPoint shift = view.Shift;
    const QPointF brushOrigin = painter.brushOrigin();
    const QPainter::RenderHints hints = painter.renderHints();
    const ImageRows imageRows(image);
    const QRect &clip = view.ImageClip;
    std::vector<QRect> rows;  // in the image's coordinates
    for (size_t i = 0; i + 1 < cuts.size(); ++i)
        rows.emplace_back(clip.left(), cuts[i], clip.width(), cuts[i + 1] - cuts[i]);
    const QRect full = view.Device;
    // The plan's parts are worked out first, by the bands' threads: each
    // takes the next part until none is left, then waits for those that
    // others took. A thread that starts late finds them done. The rows
    // drawn again alike follow, in as many shares as there are bands.
    std::atomic<size_t> nextPart{0}, partsDone{0}, nextShare{0}, sharesDone{0};
    const size_t parts = plan.parts(), shares = rows.size();
    shareAgain(plan, shares);
    // The painter's other state is its caller's business; the overlay sets
    // what it draws with.
    QtConcurrent::blockingMap(rows, [&](const QRect &band) {
        for (size_t k; (k = nextPart.fetch_add(1, std::memory_order_relaxed)) < parts;) {
            planPart(plan, k);
            partsDone.fetch_add(1, std::memory_order_release);
        }
        while (partsDone.load(std::memory_order_acquire) < parts)
            std::this_thread::yield();
        for (size_t k; (k = nextShare.fetch_add(1, std::memory_order_relaxed)) < shares;) {
            planAgain(plan, k);
            sharesDone.fetch_add(1, std::memory_order_release);
        }
        QImage rowsOfImage(imageRows.rows(band.top(), band.bottom()), image.width(), band.height(),
                           imageRows.Stride, image.format());
        setResolution(rowsOfImage, dpiX, dpiY);
        QPainter bandPainter(&rowsOfImage);
        bandPainter.setRenderHints(hints);
        bandPainter.translate(shift.x(), shift.y() - band.top());
        const QRect bandClip = band.translated(-shift);
        bandPainter.setClipRect(bandClip);
        bandPainter.setBrushOrigin(brushOrigin);
        // The rows that can draw in the band, in paint order: each band
        // picks its own, side by side with the others.
        std::vector<int32_t> bandRows;
        plan.forEachShown([&](int32_t i, const PaintPlan::ShownRow &shown) {
            if (!(shown.Last < bandClip.top() || shown.First > bandClip.bottom()))
                bandRows.push_back(i);
        });
        drawBackdrop(bandPainter, plan.In);
        // Only the overlay needs the shares that others took.
        while (sharesDone.load(std::memory_order_acquire) < shares)
            std::this_thread::yield();
        drawOverlay(bandPainter, plan, {&full, &rowsOfImage, canvasSize, &bandRows});
    });
    return true;
}
