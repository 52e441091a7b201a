#pragma once

#include "editor/model/paint_geometry.h"
#include "editor/model/skin_globals.h"

#include <cstdint>
#include <vector>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

class QPainter;
struct TItem;

// One row of the item list as the canvas sees it.
struct TPaintRow
{
    const TItem *Item = nullptr;  // never null
    bool Checked = false;
    bool Selected = false;
};

// Everything one paint of the canvas reads: the editors' values, the item
// list, the view toggles, the LED colours and the mouse's drag state.
struct TPaintInput
{
    QSize Picture;   // the skin picture's own size in pixels
    QSize Canvas;    // the canvas, i.e. the picture as displayed

    // The grid and global LED editors, as they show: speWidth, speHeight,
    // speTABHeight (its value even while the tab rows are off), the number
    // cmbTABCount shows, speLEDX .. speLEDHeight; and chbTAB.
    TSkinGrid Grid{15, 6, 2, 1, 80, 76, 10, 10};
    bool TabOn = true;

    std::vector<TPaintRow> Rows;
    int32_t ItemIndex = -1;     // the current row; none when negative

    bool Preview = false;       // actPreview
    bool PreviewText = true;    // actPreviewText (Show Name)
    QColor LedColor1{255, 0, 0};
    QColor LedColor2{0, 255, 0};
    int32_t Dot = 1;            // cmbDot's index, a TDotStyle

    bool Drawing = false;
    QPoint DragStart;           // blocks
    QPoint DragEnd;             // blocks

    QFont Font;                 // the canvas's font; names use its face

    // The picture itself, drawn smoothly stretched over the canvas under
    // the overlay; none when the picture is already there.
    const QImage *Backdrop = nullptr;
};

// What a paint hands back to the window: the grid it painted (the
// editors' values, with TabH 0 while the tab rows are off) and the scales
// (for saving and for the mouse), the status line, and whether the canvas
// asks to be painted again soon (during a drag).
struct TPaintResult
{
    bool Painted = false;   // false for an empty picture: nothing else is set
    TSkinGrid Grid;
    double ScaleX = 0;
    double ScaleY = 0;
    bool HasStatus = false; // the status line is to become Status
    QString Status;
    bool RefreshRequested = false;
};

// The overlay of the canvas: overlap warnings, the current item with its
// cells and LEDs, the other items with their grids, LEDs and names, the tab
// row lines, the grid dots and the rectangle being drawn, painted in this
// order with Painter over the picture: the input's Backdrop, or what is
// already there. Nothing is kept between paints (but caches of what
// depends on nothing else, such as fitted names and glyph masks). With an
// empty picture nothing is painted. Throws
// std::runtime_error, having drawn only the backdrop, for a screen narrower
// or lower than one block, which the editors' ranges never give.
// On an image of 32-bit pixels the backdrop and the overlay are drawn in
// bands on up to Threads threads (as many as canvasThreads() when 0), each
// band's backdrop just before its overlay, with the same pixels.
TPaintResult paintCanvas(QPainter &painter, const TPaintInput &input, int threads = 0);

// How many threads a paint uses at most on this machine.
int canvasThreads();

// The overlap warning mark: a yellow triangle with a black exclamation
// mark, 48 x 48 pixels with transparency, made once.
const QImage &warningMark();

// The canvas colours, $BBGGRR values of the drawing routine given as QColor.
namespace CanvasColor {
inline const QColor Purple{128, 0, 128};
inline const QColor Fuchsia{255, 0, 255};
inline const QColor Red{255, 0, 0};
inline const QColor Yellow{255, 255, 0};
inline const QColor Silver{192, 192, 192};
inline const QColor Gray{128, 128, 128};
inline const QColor Black{0, 0, 0};
inline const QColor White{255, 255, 255};
inline const QColor Lime{0, 255, 0};
inline const QColor Maroon{128, 0, 0};
}  // namespace CanvasColor
