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

// N premultiplied pixels From over To, as the raster engine blends them:
// each the source plus the destination scaled by what the source leaves
// through. The same sums give the source itself where it is opaque and the
// destination where it is clear.
void sourceOver(QRgb *to, const QRgb *from, int n)
{
    // Eight pixels at a time, each channel a 16-bit lane: the products of
    // two bytes fit one, and so do the rounding sums.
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
    for (; i < n; ++i)
        to[i] = from[i] + scaledPixel(to[i], 255 - qAlpha(from[i]));
}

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
            while (x < image.width() && line[x] != 0)
                ++x;
            made.Runs.push_back({y, first, x - 1, made.Pixels.size()});
            made.Pixels.insert(made.Pixels.end(), line + first, line + x);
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
    const Rows row(view);
    const auto first = std::lower_bound(runs.Runs.begin(), runs.Runs.end(), area.top() - onImage.y(),
                                        [](const PixelRuns::Run &run, int y) { return run.Y < y; });
    for (auto run = first; run != runs.Runs.end() && run->Y + onImage.y() <= area.bottom(); ++run) {
        const int left = std::max(run->First + onImage.x(), area.left());
        const int right = std::min(run->Last + onImage.x(), area.right());
        if (left <= right)
            sourceOver(row[run->Y + onImage.y()] + left,
                       runs.Pixels.data() + run->At + (left - onImage.x() - run->First), right - left + 1);
    }
}
