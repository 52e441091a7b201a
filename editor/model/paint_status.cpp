/*
 * Formats the status line for a picture and its grid of blocks.
 */
#include "editor/model/paint_status.h"

QString statusText(QSize picture, int32_t screenW, int64_t gridHeight)
{
    // Block sizes are whole pixels, rounded down: 805 pixels wide over 10 blocks gives 80.
    const int64_t pw = picture.width(), ph = picture.height();
    return QStringLiteral(" Image: %1 x%2 pixels,  Screen: %3 x%4 blocks,  Block: %5 x%6 pixels")
        .arg(pw)
        .arg(ph)
        .arg(screenW)
        .arg(gridHeight)
        .arg(pw / screenW)
        .arg(ph / gridHeight);
}
