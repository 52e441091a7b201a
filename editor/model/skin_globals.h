#pragma once

#include <cstdint>

// The grid and the global LED rectangle of a skin: the one set of these
// values that the skin file, the main window and the canvas share, so that
// a new one is added here and nowhere else. The screen is ScreenW by
// ScreenH blocks, with TabCount tab rows of TabH blocks below it (TabH 0:
// no tab rows); the LED rectangle is in percent of a cell (centre X, Y and
// size W, H), used by every item without one of its own.
struct TSkinGrid
{
    int32_t ScreenW = 0;
    int32_t ScreenH = 0;
    int32_t TabH = 0;      // height of one tab row in blocks; 0 = no tab rows
    int32_t TabCount = 0;  // number of tab rows, 1 to 4 when written by the editor
    int32_t GlobalLedX = 0;
    int32_t GlobalLedY = 0;
    int32_t GlobalLedW = 0;
    int32_t GlobalLedH = 0;

    bool operator==(const TSkinGrid &) const = default;
};

// The ten values of a skin file's second line: the grid and the two LED
// colours, which the file keeps as $00BBGGRR values (the window keeps them
// in its colour panels, the canvas gets them as colours of its own).
struct TSkinGlobals : TSkinGrid
{
    int32_t Color1 = 255;       // red
    int32_t Color2 = 16776960;  // aqua

    bool operator==(const TSkinGlobals &) const = default;
};
