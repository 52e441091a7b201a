#pragma once

#include <QImage>

// The two 16 x 16 check images of the item list, made pixel by pixel:
// image 0 an empty box (gray border, white inside, a transparent outer
// ring), image 1 the same box with a blue tick smoothed by light gray
// pixels along its right flank. Any index but 1 gives image 0.
QImage checkImage(int index);
