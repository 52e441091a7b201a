/*
 * Draws the item list's check images into a new transparent ARGB image. It first draws a white box
 * with a gray edge on pixels 1 to 14, then, for index 1 only, adds the tick rows from kTick, each
 * with at most one smoothing pixel.
 */
#include "editor/model/check_images.h"

namespace {

// The tick, row by row: the runs of tick pixels (first .. last) and the
// smoothing pixel beside them (-1 for none).
struct TickRow
{
    int y;
    int runs[2][2];
    int smooth;
};

// A second run of {-1, -1} means the row has a single run; the loop in checkImage tests run[0] to
// skip it.
constexpr TickRow kTick[] = {
    {3, {{11, 12}, {-1, -1}}, -1},
    {4, {{10, 12}, {-1, -1}}, -1},
    {5, {{9, 11}, {-1, -1}}, 12},
    {6, {{8, 10}, {-1, -1}}, 11},
    {7, {{3, 4}, {7, 9}}, 10},
    {8, {{3, 4}, {6, 8}}, 9},
    {9, {{3, 7}, {-1, -1}}, 8},
    {10, {{3, 6}, {-1, -1}}, 7},
    {11, {{3, 5}, {-1, -1}}, 6},
    {12, {{3, 4}, {-1, -1}}, 5},
};

}  // namespace

QImage checkImage(int index)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QRgb border = qRgb(129, 129, 129);
    for (int y = 1; y <= 14; ++y)
        for (int x = 1; x <= 14; ++x) {
            const bool edge = x == 1 || x == 14 || y == 1 || y == 14;
            image.setPixel(x, y, edge ? border : qRgb(255, 255, 255));
        }
    if (index != 1)
        return image;
    const QRgb tick = qRgb(0, 154, 189);
    for (const TickRow &row : kTick) {
        for (const auto &run : row.runs)
            for (int x = run[0]; run[0] >= 0 && x <= run[1]; ++x)
                image.setPixel(x, row.y, tick);
        if (row.smooth >= 0)
            image.setPixel(row.smooth, row.y, qRgb(236, 236, 236));
    }
    return image;
}
