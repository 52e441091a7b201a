#include "editor/model/paint_raster.h"

#include <algorithm>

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
