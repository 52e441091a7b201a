/*
 * Places a picture in a scrolling view for a zoom mode and derives the block panel's screen size.
 * displayedSize scales the picture, layoutPass centres it or scrolls to its middle, and runLayout
 * runs that pass twice against a freshly read client size. Sums and products are worked in 64
 * bits, then clamped back by toInt to the 32-bit range or by toEditor to 1 .. 999.
 */
#include "editor/model/layout.h"

#include <algorithm>
#include <limits>

namespace {

int32_t toInt(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int32_t toEditor(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, 1, 999));
}

}  // namespace

std::optional<QSize> displayedSize(TZoomMode mode, QSize client, QSize picture)
{
    const int64_t pw = picture.width(), ph = picture.height();
    const int64_t cw = client.width(), ch = client.height();
    if (pw <= 0 || ph <= 0)
        return std::nullopt;
    int64_t w = 0, h = 0;
    switch (mode) {
    case TZoomMode::Fit:
        // Example: client 800 x 600 with picture 400 x 100. Fitting the height gives 2400 wide,
        // more than 800, so the width is fitted instead: 800 x 200.
        w = ch * pw / ph;
        h = ch;
        if (cw < w) {
            w = cw;
            h = cw * ph / pw;
        }
        break;
    case TZoomMode::FitWidth:
        w = cw;
        h = cw * ph / pw;
        break;
    case TZoomMode::FitHeight:
        w = ch * pw / ph;
        h = ch;
        break;
    case TZoomMode::Zoom100:
        w = pw;
        h = ph;
        break;
    case TZoomMode::Zoom200:
        w = 2 * pw;
        h = 2 * ph;
        break;
    case TZoomMode::Zoom300:
        w = 3 * pw;
        h = 3 * ph;
        break;
    case TZoomMode::None:
        return std::nullopt;
    }
    return QSize(toInt(w), toInt(h));
}

std::optional<TLayoutPass> layoutPass(TZoomMode mode, QSize client, QSize picture)
{
    const std::optional<QSize> size = displayedSize(mode, client, picture);
    if (!size)
        return std::nullopt;
    const int32_t w = size->width(), h = size->height();
    // Negative when the picture is wider than the view. For client 800 and shown width 1000 this
    // gives -100, so the scroll position is 100 and the bounds start at 0.
    const int32_t x = (client.width() - w) / 2;
    const int32_t y = (client.height() - h) / 2;
    TLayoutPass pass;
    pass.Horizontal = {w, std::max(0, -x), client.width()};
    pass.Vertical = {h, std::max(0, -y), client.height()};
    pass.Bounds = QRect(std::max(0, x), std::max(0, y), w, h);
    return pass;
}

void runLayout(TZoomMode mode, QSize picture, const std::function<QSize()> &client,
               const std::function<void(const TLayoutPass &)> &apply)
{
    for (int pass = 0; pass < 2; ++pass) {
        const std::optional<TLayoutPass> result = layoutPass(mode, client(), picture);
        if (!result)
            return;
        apply(*result);
    }
}

QSize blockPanelScreen(QSize picture, int32_t blockWidth, int32_t blockHeight, bool tabOn,
                       int32_t tabHeight, int32_t tabCountIndex)
{
    const int32_t width = toEditor(static_cast<int64_t>(picture.width()) / blockWidth);
    int32_t height = toEditor(static_cast<int64_t>(picture.height()) / blockHeight);
    if (tabOn)
        height = toEditor(height - static_cast<int64_t>(tabHeight) * (tabCountIndex + 1));
    return QSize(width, height);
}
