// Feeds arbitrary text to the catalogue reader, then writes the catalogue
// file from what was read and reads that back: every entry must come back
// in place with the code, name and shape of its source record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/model/catalogue_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TStringList lines;
    lines.SetText(std::string(reinterpret_cast<const char *>(data), size));
    const TCatalogueRead read = ReadCatalogue(lines);
    const TCatalogue &catalogue = read.Catalogue;
    // Sub-item counts stay bounded, and so do the messages, however many
    // problems the text holds; every line counts once at most.
    for (const TItem *item : catalogue.Items())
        if (item->Max > kMaxSubItems)
            __builtin_trap();
    if (read.Warnings.size() > TCatalogueRead::kKeptProblems || read.Problems.size() > TCatalogueRead::kKeptProblems
        || CatalogueMessages(read, "tarvik.lst").size() > 5)
        __builtin_trap();
    if (read.UnreadableLines + read.RepeatedLines + read.OversizedLines > read.ItemLines || read.ItemLines > read.Lines)
        __builtin_trap();

    std::vector<const TItem *> document;
    for (const TItem *item : catalogue.Items())
        if (item->Code % 2 == 0)
            document.push_back(item);
    const TCatalogueRead back = ReadCatalogue(CatalogueFileLines(catalogue, document));
    if (back.Catalogue.Entries.size() != catalogue.Entries.size())
        __builtin_trap();
    for (std::size_t i = 0; i < catalogue.Entries.size(); ++i) {
        const TCatalogueEntry &was = catalogue.Entries[i], &now = back.Catalogue.Entries[i];
        if (was.IsSeparator() != now.IsSeparator())
            __builtin_trap();
        if (was.IsSeparator())
            continue;
        // A negative code is written either zero-padded in front of its sign
        // ("0-5") or as a line starting with "-", a separator when read: the
        // file format has no room for it.
        if (was.Item->Code < 0)
            continue;
        // The line's values come from the first document item of the code.
        const TItem *source = was.Item.get();
        for (const TItem *item : document)
            if (item->Code == source->Code) {
                source = item;
                break;
            }
        const TItem &a = *source, &b = *now.Item;
        if (a.Code != b.Code || a.Name != b.Name || a.Max != b.Max || a.W != b.W || a.H != b.H || b.LEDs != 0)
            __builtin_trap();
    }
    return 0;
}
