#pragma once

#include <QColor>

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
