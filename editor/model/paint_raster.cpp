#include "editor/model/paint_raster.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Runs are padded to whole groups of this many pixels (CoverageRuns::of),
// as many as the widest blend below takes at a time: a run's pixels then
// cost no more blends than the run itself, and zero gaps shorter than that
// join the runs around them.
constexpr int kLanes = 8;

// A coverage A in an opaque colour C over a premultiplied pixel D, as the
// raster engine blends it: the source S, C scaled by A, plus D scaled by
// what S leaves through, 255 - A (S's alpha is A, as C is opaque). The
// same sums give C itself where A is 255 and D where it is 0. Each channel
// is scaled in a 16-bit lane, where the products of two bytes fit, and so
// do the rounding sums; four pixels at a time, or eight, their coverages
// read as as many bytes.
using Pixels4 = uint32_t __attribute__((vector_size(16)));
using Lanes4 = uint16_t __attribute__((vector_size(16)));
using Bytes4 = uint8_t __attribute__((vector_size(4)));
using Pixels8 = uint32_t __attribute__((vector_size(32)));
using Lanes8 = uint16_t __attribute__((vector_size(32)));
using Bytes8 = uint8_t __attribute__((vector_size(8)));

// One body for both widths, as a macro: GCC makes no vector type whose size
// depends on a template's parameter.
#define PELLIX_BLEND_OVER(Pixels, Lanes, Bytes)                                                             \
    inline __attribute__((always_inline)) void scale(Pixels &p, const Pixels &a)                           \
    {                                                                                                      \
        const Lanes both = reinterpret_cast<Lanes>(a | (a << 16));                                         \
        Lanes rb = reinterpret_cast<Lanes>(p & 0xff00ff) * both;                                           \
        rb = (rb + (rb >> 8) + 0x80) >> 8;                                                                 \
        Lanes ag = reinterpret_cast<Lanes>((p >> 8) & 0xff00ff) * both;                                    \
        ag = (ag + (ag >> 8) + 0x80) & 0xff00;                                                             \
        p = reinterpret_cast<Pixels>(ag) | reinterpret_cast<Pixels>(rb);                                   \
    }                                                                                                      \
    inline __attribute__((always_inline)) void over(const Bytes &coverage, const Pixels &color, Pixels &d) \
    {                                                                                                      \
        const Pixels a = __builtin_convertvector(coverage, Pixels);                                        \
        Pixels s = color;                                                                                  \
        scale(s, a);                                                                                       \
        scale(d, 255 - a);                                                                                 \
        d += s;                                                                                            \
    }
PELLIX_BLEND_OVER(Pixels4, Lanes4, Bytes4)
PELLIX_BLEND_OVER(Pixels8, Lanes8, Bytes8)
#undef PELLIX_BLEND_OVER

// The pixels from I on, as many at a time as Pixels holds, while that many
// are left; the first not blended.
template <typename Pixels, typename Bytes>
inline __attribute__((always_inline)) int blendGroups(QRgb *to, const uint8_t *from, int i, int n, QRgb color)
{
    constexpr int group = sizeof(Pixels) / sizeof(QRgb);
    const Pixels c = Pixels{} + color;
    Bytes s;
    Pixels d;
    for (; i + group <= n; i += group) {
        std::memcpy(&s, from + i, sizeof s);
        std::memcpy(&d, to + i, sizeof d);
        over(s, c, d);
        std::memcpy(to + i, &d, sizeof d);
    }
    return i;
}

// The last few pixels of a run, fewer than four, among zero ones: only
// where a run is cut short by the clip.
inline __attribute__((always_inline)) void blendRest(QRgb *to, const uint8_t *from, int i, int n, QRgb color)
{
    if (i >= n)
        return;
    const size_t rest = static_cast<size_t>(n - i);
    Bytes4 s{};
    Pixels4 d{};
    std::memcpy(&s, from + i, rest);
    std::memcpy(&d, to + i, rest * sizeof(QRgb));
    over(s, Pixels4{} + color, d);
    std::memcpy(to + i, &d, rest * sizeof(QRgb));
}

using RunIterator = std::vector<CoverageRuns::Run>::const_iterator;

// The runs from First on that lie in Area (of the image), placed at OnImage,
// blended into View's image in Color, as many pixels at a time as Pixels
// holds, then four.
template <typename Pixels, typename Bytes>
inline __attribute__((always_inline)) void blendRows(const DeviceView &view, const CoverageRuns &coverage,
                                                     RunIterator run, const QRect &area, QPoint onImage, QRgb color)
{
    for (; run != coverage.Runs.end() && run->Y + onImage.y() <= area.bottom(); ++run) {
        const int left = std::max(run->First + onImage.x(), area.left());
        const int right = std::min(run->Last + onImage.x(), area.right());
        if (left > right)
            continue;
        QRgb *const to = view.pixels(run->Y + onImage.y(), left, right);
        const uint8_t *const from = coverage.Values.data() + run->At + (left - onImage.x() - run->First);
        const int n = right - left + 1;
        int i = blendGroups<Pixels, Bytes>(to, from, 0, n, color);
        if constexpr (sizeof(Pixels) > sizeof(Pixels4))
            i = blendGroups<Pixels4, Bytes4>(to, from, i, n, color);
        blendRest(to, from, i, n, color);
    }
}

void blendRowsNarrow(const DeviceView &view, const CoverageRuns &coverage, RunIterator first, const QRect &area,
                     QPoint onImage, QRgb color)
{
    blendRows<Pixels4, Bytes4>(view, coverage, first, area, onImage, color);
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// Eight pixels at a time where the processor has 256-bit integer vectors:
// names are most of the work of a crowded canvas.
__attribute__((target("avx2"))) void blendRowsWide(const DeviceView &view, const CoverageRuns &coverage,
                                                   RunIterator first, const QRect &area, QPoint onImage, QRgb color)
{
    blendRows<Pixels8, Bytes8>(view, coverage, first, area, onImage, color);
}

bool hasWideBlends()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#else
void blendRowsWide(const DeviceView &view, const CoverageRuns &coverage, RunIterator first, const QRect &area,
                   QPoint onImage, QRgb color)
{
    blendRowsNarrow(view, coverage, first, area, onImage, color);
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

// Runs as long as the pixels blended at a time, and zero values within a
// run, cost nothing more to blend: each run goes on over gaps shorter than
// that, and on past its last pixel to a whole number of that many pixels.
CoverageRuns CoverageRuns::of(const std::vector<uint8_t> &values, QSize size, QPoint origin)
{
    CoverageRuns made{origin, size, {}, {}};
    const int width = size.width();
    for (int y = 0; y < size.height(); ++y) {
        const uint8_t *const line = values.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width;) {
            if (line[x] == 0) {
                ++x;
                continue;
            }
            const int first = x;
            for (int zero = 0; x < width && zero < kLanes; ++x)
                zero = line[x] == 0 ? zero + 1 : 0;
            int end = x;  // past the last pixel that is not zero
            while (line[end - 1] == 0)
                --end;
            const int last = first + (end - first + kLanes - 1) / kLanes * kLanes - 1;
            made.Runs.push_back({y, first, last, made.Values.size()});
            made.Values.insert(made.Values.end(), line + first, line + end);
            made.Values.resize(made.Runs.back().At + (last - first + 1), 0);
            made.Size.setWidth(std::max(made.Size.width(), last + 1));
        }
    }
    made.Runs.shrink_to_fit();
    made.Values.shrink_to_fit();
    return made;
}

CoverageRuns CoverageRuns::of(const QImage &image, QPoint origin)
{
    std::vector<uint8_t> values;
    values.reserve(static_cast<size_t>(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            values.push_back(static_cast<uint8_t>(qAlpha(line[x])));
    }
    return of(values, image.size(), origin);
}

QImage CoverageRuns::image(QRgb color) const
{
    QImage image(Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (const Run &run : Runs) {
        auto *const line = reinterpret_cast<QRgb *>(image.scanLine(run.Y));
        for (int x = run.First; x <= run.Last; ++x)
            line[x] = scaledPixel(color, Values[run.At + static_cast<size_t>(x - run.First)]);
    }
    return image;
}

void blendCoverage(const DeviceView &view, QPoint at, const CoverageRuns &coverage, QRgb color, const QRect &clip,
                   bool wide)
{
    // The runs' box, the clip and the image's clip met, on the image; worked
    // out here, as this runs for every pass of every name.
    const QPoint onImage = at + coverage.Origin + view.Shift;
    const QPoint shift = view.Shift;
    const QRect &image = view.ImageClip;
    const int left = std::max({onImage.x(), clip.left() + shift.x(), image.left()});
    const int top = std::max({onImage.y(), clip.top() + shift.y(), image.top()});
    const int right = std::min({onImage.x() + coverage.Size.width() - 1, clip.right() + shift.x(), image.right()});
    const int bottom = std::min({onImage.y() + coverage.Size.height() - 1, clip.bottom() + shift.y(), image.bottom()});
    if (left > right || top > bottom)
        return;
    const QRect area(QPoint(left, top), QPoint(right, bottom));
    auto first = coverage.Runs.begin();
    if (top > onImage.y())
        first = std::lower_bound(first, coverage.Runs.end(), top - onImage.y(),
                                 [](const CoverageRuns::Run &run, int y) { return run.Y < y; });
    if (wide && hasWideBlends())
        blendRowsWide(view, coverage, first, area, onImage, color);
    else
        blendRowsNarrow(view, coverage, first, area, onImage, color);
}
