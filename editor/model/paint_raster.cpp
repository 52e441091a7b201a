#include "editor/model/paint_raster.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The rows of a view's image, found once per call: bits() counts a detach
// each time it is called.
struct Rows
{
    uchar *const Bits;
    const qsizetype Stride;

    explicit Rows(const DeviceView &view) : Bits(view.Image->bits()), Stride(view.Image->bytesPerLine()) {}
    QRgb *operator[](int y) const { return reinterpret_cast<QRgb *>(Bits + y * Stride); }
};

}  // namespace

void writeFills(const DeviceView &view, const std::vector<QRect> &areas, QRgb value)
{
    const QRect &clip = view.ImageClip;
    const QPoint shift = view.Shift;
    const Rows row(view);
    for (const QRect &r : areas) {
        const int left = std::max(r.left() + shift.x(), clip.left());
        const int right = std::min(r.right() + shift.x(), clip.right());
        const int bottom = std::min(r.bottom() + shift.y(), clip.bottom());
        if (left <= right)
            for (int y = std::max(r.top() + shift.y(), clip.top()); y <= bottom; ++y)
                std::fill_n(row[y] + left, right - left + 1, value);
    }
}

void writeHatch(const DeviceView &view, const QRect &area, QPoint origin,
                const std::array<std::vector<int>, kHatchPeriod> &columns, QRgb value)
{
    const QRect onImage = area.translated(view.Shift) & view.ImageClip;
    const QPoint o = origin + view.Shift;
    const int firstPhase = hatchPhase(onImage.left() - o.x());
    const Rows row(view);
    for (int y = onImage.top(); y <= onImage.bottom(); ++y) {
        QRgb *const line = row[y];
        for (int column : columns[hatchPhase(y - o.y())])
            for (int x = onImage.left() + hatchPhase(column - firstPhase); x <= onImage.right(); x += kHatchPeriod)
                line[x] = value;
    }
}

void blendRuns(const DeviceView &view, QPoint at, const QImage &source, const std::vector<PixelRun> &runs,
               const QRect &clip)
{
    const QRect area = QRect(at, source.size()).intersected(clip).translated(view.Shift) & view.ImageClip;
    if (area.isEmpty())
        return;
    const QPoint origin = at + view.Shift;  // of Source on the image
    const Rows row(view);
    const auto first = std::lower_bound(runs.begin(), runs.end(), area.top() - origin.y(),
                                        [](const PixelRun &run, int y) { return run.Y < y; });
    for (auto run = first; run != runs.end() && run->Y + origin.y() <= area.bottom(); ++run) {
        const int left = std::max(run->First + origin.x(), area.left());
        const int right = std::min(run->Last + origin.x(), area.right());
        if (left <= right)
            sourceOver(row[run->Y + origin.y()] + left,
                       reinterpret_cast<const QRgb *>(source.constScanLine(run->Y)) + (left - origin.x()),
                       right - left + 1);
    }
}

void sourceOver(QRgb *to, const QRgb *from, int n)
{
    // Eight pixels at a time, each channel a 16-bit lane: the products
    // of two bytes fit one, and so do the rounding sums.
    using Pixels = uint32_t __attribute__((vector_size(32)));
    using Lanes = uint16_t __attribute__((vector_size(32)));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        Pixels s, d;
        std::memcpy(&s, from + i, sizeof s);
        std::memcpy(&d, to + i, sizeof d);
        const Pixels a = 255 - (s >> 24);
        const Lanes both = reinterpret_cast<Lanes>(a | (a << 16));
        Lanes rb = reinterpret_cast<Lanes>(d & 0xff00ff) * both;
        rb = (rb + (rb >> 8) + 0x80) >> 8;
        Lanes ag = reinterpret_cast<Lanes>((d >> 8) & 0xff00ff) * both;
        ag = (ag + (ag >> 8) + 0x80) & 0xff00;
        const Pixels out = s + (reinterpret_cast<Pixels>(ag) | reinterpret_cast<Pixels>(rb));
        std::memcpy(to + i, &out, sizeof out);
    }
    for (; i < n; ++i) {
        const uint32_t s = from[i], d = to[i], a = 255 - (s >> 24);
        uint32_t rb = (d & 0xff00ff) * a;
        rb = ((rb + ((rb >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
        uint32_t ag = ((d >> 8) & 0xff00ff) * a;
        ag = (ag + ((ag >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
        to[i] = s + (ag | rb);
    }
}
