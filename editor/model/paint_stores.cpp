/*
 * Empties each kept store and gives the one set of stores shared by every paint.
 */
#include "editor/model/paint_stores.h"

void PaintStores::clear()
{
    Fits.clear();
    Masks.clear();
    Hatches.clear();
    DashStrips.clear();
    DotStrips.clear();
}

PaintStores &paintStores()
{
    static PaintStores stores;
    return stores;
}
