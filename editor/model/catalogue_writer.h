#pragma once

#include <cstdint>
#include <vector>

#include "editor/model/item.h"
#include "tools/strings_list.h"

// The lines of tarvik.lst2: three header comment lines, then one line per
// catalogue entry in catalogue order: "-" for a separator, otherwise a
// fixed-width data line of code, name, Max, W, H and default rectangle.
// Each line's values come from the first document item of the entry's code
// (in list order, checked or not), else from the catalogue entry itself,
// whose rectangle is never written: the catalogue's Active flags count as
// cleared (see ClearCatalogueActive). LEDs are not written.
TStringList CatalogueFileLines(const TCatalogue &catalogue, const std::vector<const TItem *> &documentItems);

// Clears the Active flag of every catalogue item, as writing tarvik.lst2
// does before anything else, so later copies from the catalogue start unplaced.
void ClearCatalogueActive(TCatalogue &catalogue);
