#pragma once

#include <QImage>

// The overlap warning mark: a yellow triangle with a black exclamation
// mark, 48 x 48 pixels with transparency, made once.
const QImage &warningMark();
