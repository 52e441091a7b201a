#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QRect>
#include <QSize>

// The arithmetic of the picture area: where the picture goes and how large
// it is shown for a zoom mode, and the grid size the block panel derives
// from a block size. Pure functions; the window applies the results.

// The zoom mode, as the checked zoom command says. None: no command of the
// six is checked, and the layout does nothing.
enum class TZoomMode
{
    None,
    Fit,
    FitWidth,
    FitHeight,
    Zoom100,
    Zoom200,
    Zoom300,
};

// The size the picture is shown at in a view of Client size, products in 64
// bits and divisions truncating; nothing for an empty picture or no mode.
// Fit to All fits the height unless the picture would then be too wide.
std::optional<QSize> displayedSize(TZoomMode mode, QSize client, QSize picture);

// One pass of the layout. A scroll bar is set page 1, then Range, then
// Position, then Page, in that order; then the picture and the canvas both
// get Bounds. A picture smaller than the view is centred in it; a larger
// one lies at the origin with the view scrolled to its middle.
struct TScrollSetting
{
    int32_t Range = 0;     // the displayed extent
    int32_t Position = 0;
    int32_t Page = 0;      // the client extent
    bool operator==(const TScrollSetting &) const = default;
};

struct TLayoutPass
{
    TScrollSetting Horizontal;
    TScrollSetting Vertical;
    QRect Bounds;
    bool operator==(const TLayoutPass &) const = default;
};

std::optional<TLayoutPass> layoutPass(TZoomMode mode, QSize client, QSize picture);

// The whole layout: two passes, each reading the client size afresh through
// Client (after the first pass the scroll bars may have changed it) and
// handing its result to Apply. Nothing happens for an empty picture or with
// no mode.
void runLayout(TZoomMode mode, QSize picture, const std::function<QSize()> &client,
               const std::function<void(const TLayoutPass &)> &apply);

// The screen size in blocks that the block panel sets for a picture and a
// block size in pixels: the picture's width and height in blocks, less the
// tab rows when they are on (TabCountIndex is the tab-row combo's index,
// 0 for one row). Each result is held within the editors' range 1 .. 999,
// the height before and after the tab rows are taken off.
QSize blockPanelScreen(QSize picture, int32_t blockWidth, int32_t blockHeight, bool tabOn,
                       int32_t tabHeight, int32_t tabCountIndex);
