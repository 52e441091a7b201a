#pragma once

#include "editor/model/item.h"

// A placed item of W x H cells, all shown, from sub-item 1, without LEDs.
inline TItem paintTestItem(int x1, int y1, int x2, int y2, int w = 1, int h = 1)
{
    TItem item;
    item.Name = "Item";
    item.Max = w * h;
    item.W = w;
    item.H = h;
    item.Count = w * h;
    item.Sub = 1;
    item.X1 = x1;
    item.Y1 = y1;
    item.X2 = x2;
    item.Y2 = y2;
    return item;
}
