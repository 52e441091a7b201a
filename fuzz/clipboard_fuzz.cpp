// Feeds arbitrary text to the clipboard reader as pasting does, applying
// every entry to a fresh record and to a filled one, then writes the records
// of all entries as clipboard text and reads that back: every record must
// come back field for field.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/model/clipboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const auto entries = ReadClipboardText(text);
    if (!entries)
        return 0;
    std::vector<TItem> items;
    for (const TClipboardEntry &entry : *entries) {
        entry.Mark();
        entry.Code();
        TItem filled;
        filled.Active = true;
        filled.Code = filled.Max = filled.W = filled.H = filled.Sub = -7;
        entry.ApplyTo(filled);
        items.emplace_back();
        entry.ApplyTo(items.back());
        if (filled.Max > kMaxSubItems || items.back().Max > kMaxSubItems)
            __builtin_trap();
    }
    ClipboardWarning(*entries);
    std::vector<const TItem *> written;
    for (const TItem &item : items)
        written.push_back(&item);
    const auto back = ReadClipboardText(ClipboardText(written));
    if (!back || back->size() != items.size())
        __builtin_trap();
    for (std::size_t i = 0; i < items.size(); ++i) {
        TItem again;
        (*back)[i].ApplyTo(again);
        if (!(again == items[i]))
            __builtin_trap();
    }
    return 0;
}
