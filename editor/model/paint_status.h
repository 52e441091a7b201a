#pragma once

#include <cstdint>

#include <QSize>
#include <QString>

// The status line a paint writes under the picture: the picture's size, the
// grid of ScreenW by GridHeight blocks and the block size in whole pixels,
// for a picture of the given size.
QString statusText(QSize picture, int32_t screenW, int64_t gridHeight);
