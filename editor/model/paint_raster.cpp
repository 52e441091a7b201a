#include "editor/model/paint_raster.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

// Runs are padded to whole groups of this many pixels (PixelRuns::of), as
// many as the widest blend below takes at a time: a run's pixels then cost
// no more blends than the run itself, and clear gaps shorter than that
// join the runs around them.
constexpr int kLanes = 8;

// Premultiplied pixels S over D, as the raster engine blends them: each
// the source plus the destination scaled by what the source leaves
// through. The same sums give the source itself where it is opaque and the
// destination where it is clear. Each channel is blended in a 16-bit lane,
// where the products of two bytes fit, and so do the rounding sums; four
// pixels at a time, or eight.
using Pixels4 = uint32_t __attribute__((vector_size(16)));
using Lanes4 = uint16_t __attribute__((vector_size(16)));
using Pixels8 = uint32_t __attribute__((vector_size(32)));
using Lanes8 = uint16_t __attribute__((vector_size(32)));

// One body for both widths, as a macro: GCC makes no vector type whose size
// depends on a template's parameter.
#define PELLIX_BLEND_OVER(Pixels, Lanes)                                                                    \
    inline __attribute__((always_inline)) void over(const Pixels &s, Pixels &d)                            \
    {                                                                                                      \
        const Pixels a = 255 - (s >> 24);                                                                  \
        const Lanes both = reinterpret_cast<Lanes>(a | (a << 16));                                         \
        Lanes rb = reinterpret_cast<Lanes>(d & 0xff00ff) * both;                                           \
        rb = (rb + (rb >> 8) + 0x80) >> 8;                                                                 \
        Lanes ag = reinterpret_cast<Lanes>((d >> 8) & 0xff00ff) * both;                                    \
        ag = (ag + (ag >> 8) + 0x80) & 0xff00;                                                             \
        d = s + (reinterpret_cast<Pixels>(ag) | reinterpret_cast<Pixels>(rb));                             \
    }
PELLIX_BLEND_OVER(Pixels4, Lanes4)
PELLIX_BLEND_OVER(Pixels8, Lanes8)
#undef PELLIX_BLEND_OVER

// Pixels as kept: whole, or as grays of two bytes (PixelRuns::Grays),
// alpha in the high byte, widened here to whole pixels.
using Grays4 = uint16_t __attribute__((vector_size(8)));
using Grays8 = uint16_t __attribute__((vector_size(16)));

template <typename Pixels>
inline __attribute__((always_inline)) void load(const QRgb *from, Pixels &s, size_t bytes = sizeof(Pixels))
{
    std::memcpy(&s, from, bytes);
}

template <typename Pixels>
inline __attribute__((always_inline)) void load(const uint16_t *from, Pixels &s,
                                                size_t bytes = sizeof(Pixels) / 2)
{
    using Grays = std::conditional_t<sizeof(Pixels) == sizeof(Pixels8), Grays8, Grays4>;
    Grays g{};
    std::memcpy(&g, from, bytes);
    const Pixels wide = __builtin_convertvector(g, Pixels);
    s = (wide >> 8) << 24 | (wide & 0xff) * 0x010101;
}

// The pixels from I on, as many at a time as Pixels holds, while that many
// are left; the first not blended.
template <typename Pixels, typename Source>
inline __attribute__((always_inline)) int blendGroups(QRgb *to, const Source *from, int i, int n)
{
    constexpr int group = sizeof(Pixels) / sizeof(QRgb);
    Pixels s, d;
    for (; i + group <= n; i += group) {
        load(from + i, s);
        std::memcpy(&d, to + i, sizeof d);
        over(s, d);
        std::memcpy(to + i, &d, sizeof d);
    }
    return i;
}

// The last few pixels of a run, fewer than four, among clear ones: only
// where a run is cut short by the clip.
template <typename Source>
inline __attribute__((always_inline)) void blendRest(QRgb *to, const Source *from, int i, int n)
{
    if (i >= n)
        return;
    const size_t rest = static_cast<size_t>(n - i);
    Pixels4 s{}, d{};
    load(from + i, s, sizeof(Source) * rest);
    std::memcpy(&d, to + i, sizeof(QRgb) * rest);
    over(s, d);
    std::memcpy(to + i, &d, sizeof(QRgb) * rest);
}

// The runs from First on that lie in Area (of the image), placed at OnImage,
// blended into View's image, as many pixels at a time as Pixels holds, then
// four; their pixels from Source.
template <typename Pixels, typename Source>
inline __attribute__((always_inline)) void blendRows(const DeviceView &view, const PixelRuns &runs,
                                                     const Source *source,
                                                     std::vector<PixelRuns::Run>::const_iterator run,
                                                     const QRect &area, QPoint onImage)
{
    for (; run != runs.Runs.end() && run->Y + onImage.y() <= area.bottom(); ++run) {
        const int left = std::max(run->First + onImage.x(), area.left());
        const int right = std::min(run->Last + onImage.x(), area.right());
        if (left > right)
            continue;
        QRgb *const to = view.pixels(run->Y + onImage.y(), left, right);
        const Source *const from = source + run->At + (left - onImage.x() - run->First);
        const int n = right - left + 1;
        int i = blendGroups<Pixels>(to, from, 0, n);
        if constexpr (sizeof(Pixels) > sizeof(Pixels4))
            i = blendGroups<Pixels4>(to, from, i, n);
        blendRest(to, from, i, n);
    }
}

template <typename Pixels>
inline __attribute__((always_inline)) void blendRows(const DeviceView &view, const PixelRuns &runs,
                                                     std::vector<PixelRuns::Run>::const_iterator run,
                                                     const QRect &area, QPoint onImage)
{
    if (runs.Grays.empty())
        blendRows<Pixels>(view, runs, runs.Pixels.data(), run, area, onImage);
    else
        blendRows<Pixels>(view, runs, runs.Grays.data(), run, area, onImage);
}

using RunIterator = std::vector<PixelRuns::Run>::const_iterator;

void blendRowsNarrow(const DeviceView &view, const PixelRuns &runs, RunIterator first, const QRect &area,
                     QPoint onImage)
{
    blendRows<Pixels4>(view, runs, first, area, onImage);
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// Eight pixels at a time where the processor has 256-bit integer vectors:
// names are most of the work of a crowded canvas.
__attribute__((target("avx2"))) void blendRowsWide(const DeviceView &view, const PixelRuns &runs,
                                                   RunIterator first, const QRect &area, QPoint onImage)
{
    blendRows<Pixels8>(view, runs, first, area, onImage);
}

bool hasWideBlends()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#else
void blendRowsWide(const DeviceView &view, const PixelRuns &runs, RunIterator first, const QRect &area,
                   QPoint onImage)
{
    blendRowsNarrow(view, runs, first, area, onImage);
}

bool hasWideBlends()
{
    return false;
}
#endif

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
    if (from > to)
        return;
    // The first dash that ends at From or later.
    auto run = std::upper_bound(runs.begin(), runs.end(), from,
                                [](int v, const std::pair<int, int> &r) { return v < r.first + r.second; });
    for (; run != runs.end() && run->first <= to; ++run) {
        const int first = std::max(run->first, from), last = std::min(run->first + run->second - 1, to);
        if (horizontal) {
            QRgb *const line = view.pixels(across, along + first, along + last);
            std::fill(line, line + (last - first + 1), value);
        } else
            for (int i = first; i <= last; ++i)
                view.pixel(across, along + i) = value;
    }
}

void writeHatch(const DeviceView &view, const QRect &area, QPoint origin,
                const std::array<std::vector<int>, kHatchPeriod> &columns, QRgb value)
{
    const QRect onImage = area.translated(view.Shift) & view.ImageClip;
    const QPoint o = origin + view.Shift;
    if (onImage.isEmpty())
        return;
    const int firstPhase = hatchPhase(onImage.left() - o.x());
    const int width = onImage.width();
    for (int y = onImage.top(); y <= onImage.bottom(); ++y) {
        QRgb *const line = view.pixels(y, onImage.left(), onImage.right());
        for (int column : columns[hatchPhase(y - o.y())])
            for (int x = hatchPhase(column - firstPhase); x < width; x += kHatchPeriod)
                line[x] = value;
    }
}

// Runs as long as the pixels blended at a time, and clear pixels within a
// run, cost nothing more to blend: each run goes on over gaps shorter than
// that, and on past its last pixel to a whole number of that many pixels.
namespace {

// The runs of an image of Size whose row y begins at Row(y).
template <typename RowAt>
PixelRuns runsOf(RowAt row, QSize size, QPoint origin)
{
    PixelRuns made{origin, size, {}, {}, {}};
    const int width = size.width();
    for (int y = 0; y < size.height(); ++y) {
        const QRgb *const line = row(y);
        for (int x = 0; x < width;) {
            if (line[x] == 0) {
                ++x;
                continue;
            }
            const int first = x;
            for (int clear = 0; x < width && clear < kLanes; ++x)
                clear = line[x] == 0 ? clear + 1 : 0;
            int end = x;  // past the last pixel that is not clear
            while (line[end - 1] == 0)
                --end;
            const int last = first + (end - first + kLanes - 1) / kLanes * kLanes - 1;
            made.Runs.push_back({y, first, last, made.Pixels.size()});
            made.Pixels.insert(made.Pixels.end(), line + first, line + std::min(last + 1, width));
            made.Pixels.resize(made.Runs.back().At + (last - first + 1), 0);
            made.Size.setWidth(std::max(made.Size.width(), last + 1));
        }
    }
    made.Runs.shrink_to_fit();
    if (std::all_of(made.Pixels.begin(), made.Pixels.end(),
                    [](QRgb p) { return qRed(p) == qGreen(p) && qGreen(p) == qBlue(p); })) {
        made.Grays.reserve(made.Pixels.size());
        for (QRgb p : made.Pixels)
            made.Grays.push_back(static_cast<uint16_t>(qAlpha(p) << 8 | qBlue(p)));
        made.Pixels = {};
    }
    made.Pixels.shrink_to_fit();
    return made;
}

}  // namespace

PixelRuns PixelRuns::of(const QImage &image, QPoint origin)
{
    return runsOf([&](int y) { return reinterpret_cast<const QRgb *>(image.constScanLine(y)); }, image.size(),
                  origin);
}

PixelRuns PixelRuns::of(const std::vector<QRgb> &pixels, QSize size, QPoint origin)
{
    return runsOf([&](int y) { return pixels.data() + static_cast<size_t>(y) * size.width(); }, size, origin);
}

QImage PixelRuns::image() const
{
    QImage image(Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const ImageRows rows(image);
    for (const Run &run : Runs) {
        QRgb *const to = rows.pixels(run.Y, run.First, run.Last);
        for (int i = 0; i <= run.Last - run.First; ++i)
            to[i] = Grays.empty() ? Pixels[run.At + i] : grayPixel(Grays[run.At + i]);
    }
    return image;
}

void blendRuns(const DeviceView &view, QPoint at, const PixelRuns &runs, const QRect &clip, bool wide)
{
    // The runs' box, the clip and the image's clip met, on the image; worked
    // out here, as this runs for every layer of every name.
    const QPoint onImage = at + runs.Origin + view.Shift;
    const QPoint shift = view.Shift;
    const QRect &image = view.ImageClip;
    const int left = std::max({onImage.x(), clip.left() + shift.x(), image.left()});
    const int top = std::max({onImage.y(), clip.top() + shift.y(), image.top()});
    const int right = std::min({onImage.x() + runs.Size.width() - 1, clip.right() + shift.x(), image.right()});
    const int bottom = std::min({onImage.y() + runs.Size.height() - 1, clip.bottom() + shift.y(), image.bottom()});
    if (left > right || top > bottom)
        return;
    const QRect area(QPoint(left, top), QPoint(right, bottom));
    auto first = runs.Runs.begin();
    if (top > onImage.y())
        first = std::lower_bound(first, runs.Runs.end(), top - onImage.y(),
                                 [](const PixelRuns::Run &run, int y) { return run.Y < y; });
    if (wide && hasWideBlends())
        blendRowsWide(view, runs, first, area, onImage);
    else
        blendRowsNarrow(view, runs, first, area, onImage);
}
