/*
 * Formats the catalogue file's lines and resets the catalogue's Active flags. CatalogueFileLines
 * walks the entries once and, for each entry that is not a separator, picks one TItem and an
 * active flag. dataLine then joins the item's fields with ": " and ", " separators.
 */
#include "editor/model/catalogue_writer.h"

#include <string>

#include "tools/strings.h"

namespace {

std::string zeroPadded(int32_t value, int32_t width)
{
    return StrCharFull(std::to_string(value), '0', width, false);
}

std::string dataLine(const TItem &s, bool active)
{
    std::string line = " " + zeroPadded(s.Code, 3) + ": " + StrCharFull(s.Name, ' ', 31, false) + ": "
                     + zeroPadded(s.Max, 2) + ", " + zeroPadded(s.W, 2) + ", " + zeroPadded(s.H, 2) + ", ";
    // An inactive line writes four zero fields in place of X1 to Y2, so every line keeps the same
    // column layout.
    if (active)
        line += zeroPadded(s.X1, 2) + ", " + zeroPadded(s.Y1, 2) + ", " + zeroPadded(s.X2, 2) + ", "
              + zeroPadded(s.Y2, 2);
    else
        line += "00, 00, 00, 00";
    return line;
}

} // namespace

TStringList CatalogueFileLines(const TCatalogue &catalogue, const std::vector<const TItem *> &documentItems)
{
    TStringList lines;
    lines.Add("; ATTENTION: Don't change this file");
    lines.Add(";" + std::string(42, ' ') + "_______Default________");
    lines.Add(";Code Name" + std::string(28, ' ') + "Max  W   H   X1  Y1  X2  Y2");
    for (const TCatalogueEntry &entry : catalogue.Entries) {
        if (entry.IsSeparator()) {
            lines.Add("-");
            continue;
        }
        // The search is linear for each entry; the break keeps the first item with that code when
        // several items share it.
        const TItem *source = nullptr;
        for (const TItem *item : documentItems)
            if (item->Code == entry.Item->Code) {
                source = item;
                break;
            }
        lines.Add(source ? dataLine(*source, source->Active) : dataLine(*entry.Item, false));
    }
    return lines;
}

void ClearCatalogueActive(TCatalogue &catalogue)
{
    // Entries without an item are skipped.
    for (TCatalogueEntry &entry : catalogue.Entries)
        if (entry.Item)
            entry.Item->Active = false;
}
