#pragma once

// What one paint of the canvas reads and what it hands back: the module's
// input and result, below everything that works with them.

#include "editor/model/skin_globals.h"

#include <cstdint>
#include <vector>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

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
