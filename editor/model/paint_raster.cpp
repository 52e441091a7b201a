#include "editor/model/paint_raster.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Pixels blended at a time.
constexpr int kLanes = 4;

// Pixels as they are blended: four at a time, each channel a 16-bit lane,
// where the products of two bytes fit, and so do the rounding sums.
using Pixels = uint32_t __attribute__((vector_size(4 * kLanes)));
using Lanes = uint16_t __attribute__((vector_size(4 * kLanes)));

// Premultiplied pixels S over D, as the raster engine blends them: each
// the source plus the destination scaled by what the source leaves
// through. The same sums give the source itself where it is opaque and the
// destination where it is clear.
inline void blendOver(const Pixels &s, Pixels &d)
{
    const Pixels a = 255 - (s >> 24);
    const Lanes both = reinterpret_cast<Lanes>(a | (a << 16));
    Lanes rb = reinterpret_cast<Lanes>(d & 0xff00ff) * both;
    rb = (rb + (rb >> 8) + 0x80) >> 8;
    Lanes ag = reinterpret_cast<Lanes>((d >> 8) & 0xff00ff) * both;
    ag = (ag + (ag >> 8) + 0x80) & 0xff00;
    d = s + (reinterpret_cast<Pixels>(ag) | reinterpret_cast<Pixels>(rb));
}

// N pixels From over To; the last few, fewer than are blended at a time,
// among clear ones.
void sourceOver(QRgb *to, const QRgb *from, int n)
{
    Pixels s, d;
    int i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        std::memcpy(&s, from + i, sizeof s);
        std::memcpy(&d, to + i, sizeof d);
        blendOver(s, d);
        std::memcpy(to + i, &d, sizeof d);
    }
    if (i < n) {
        const size_t rest = sizeof(QRgb) * static_cast<size_t>(n - i);
        s = Pixels{};
        d = Pixels{};
        std::memcpy(&s, from + i, rest);
        std::memcpy(&d, to + i, rest);
        blendOver(s, d);
        std::memcpy(to + i, &d, rest);
    }
}

}  // namespace

void writeDashRuns(const DeviceView &view, QPoint at, int n, bool horizontal,
                   const std::vector<std::pair<int, int>> &runs, QRgb value)
{
    const QPoint start = at + view.Shift;
    const QRect &clip = view.ImageClip;
    const int across = horizontal ? start.y() : start.x();
    if (across < (horizontal ? clip.top() : clip.left()) || across > (horizontal ? clip.bottom() : clip.right()))
        return;
    // The pixels along the line that lie in the clip, from its start.
    const int along = horizontal ? start.x() : start.y();
    const int from = std::max(0, (horizontal ? clip.left() : clip.top()) - along);
    const int to = std::min(n - 1, (horizontal ? clip.right() : clip.bottom()) - along);
    // The first dash that ends at From or later.
    auto run = std::upper_bound(runs.begin(), runs.end(), from,
                                [](int v, const std::pair<int, int> &r) { return v < r.first + r.second; });
    for (; run != runs.end() && run->first <= to; ++run) {
        const int first = std::max(run->first, from), last = std::min(run->first + run->second - 1, to);
        if (horizontal) {
            QRgb *const line = view.row(across) + along;
            std::fill(line + first, line + last + 1, value);
        } else
            for (int i = first; i <= last; ++i)
                view.row(along + i)[across] = value;
    }
}

void writeHatch(const DeviceView &view, const QRect &area, QPoint origin,
                const std::array<std::vector<int>, kHatchPeriod> &columns, QRgb value)
{
    const QRect onImage = area.translated(view.Shift) & view.ImageClip;
    const QPoint o = origin + view.Shift;
    const int firstPhase = hatchPhase(onImage.left() - o.x());
    for (int y = onImage.top(); y <= onImage.bottom(); ++y) {
        QRgb *const line = view.row(y);
        for (int column : columns[hatchPhase(y - o.y())])
            for (int x = onImage.left() + hatchPhase(column - firstPhase); x <= onImage.right(); x += kHatchPeriod)
                line[x] = value;
    }
}

// Runs as long as the pixels blended at a time, and clear pixels within a
// run, cost nothing more to blend: each run goes on over gaps shorter than
// that, and on past its last pixel to a whole number of that many pixels.
PixelRuns PixelRuns::of(const QImage &image, QPoint origin)
{
    PixelRuns made{origin, image.size(), {}, {}};
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            if (line[x] == 0) {
                ++x;
                continue;
            }
            const int first = x;
            for (int clear = 0; x < image.width() && clear < kLanes; ++x)
                clear = line[x] == 0 ? clear + 1 : 0;
            int end = x;  // past the last pixel that is not clear
            while (line[end - 1] == 0)
                --end;
            const int last = first + (end - first + kLanes - 1) / kLanes * kLanes - 1;
            made.Runs.push_back({y, first, last, made.Pixels.size()});
            made.Pixels.insert(made.Pixels.end(), line + first, line + std::min(last + 1, image.width()));
            made.Pixels.resize(made.Runs.back().At + (last - first + 1), 0);
            made.Size.setWidth(std::max(made.Size.width(), last + 1));
        }
    }
    return made;
}

QImage PixelRuns::image() const
{
    QImage image(Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (const Run &run : Runs)
        std::copy_n(Pixels.data() + run.At, run.Last - run.First + 1,
                    reinterpret_cast<QRgb *>(image.scanLine(run.Y)) + run.First);
    return image;
}

void blendRuns(const DeviceView &view, QPoint at, const PixelRuns &runs, const QRect &clip)
{
    const QPoint origin = at + runs.Origin;
    const QRect area = QRect(origin, runs.Size).intersected(clip).translated(view.Shift) & view.ImageClip;
    if (area.isEmpty())
        return;
    const QPoint onImage = origin + view.Shift;
    const auto first = std::lower_bound(runs.Runs.begin(), runs.Runs.end(), area.top() - onImage.y(),
                                        [](const PixelRuns::Run &run, int y) { return run.Y < y; });
    for (auto run = first; run != runs.Runs.end() && run->Y + onImage.y() <= area.bottom(); ++run) {
        const int left = std::max(run->First + onImage.x(), area.left());
        const int right = std::min(run->Last + onImage.x(), area.right());
        if (left <= right)
            sourceOver(view.row(run->Y + onImage.y()) + left,
                       runs.Pixels.data() + run->At + (left - onImage.x() - run->First), right - left + 1);
    }
}
