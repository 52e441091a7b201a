#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/model/item.h"

// The clipboard text of copied items, one line:
//   Quandrel Tarvik: Name (v1 .. v19) ,Name (v1 .. v19)
// The nineteen values are Active, Code, Max, W, H, Count, DefW, DefH, X1, Y1,
// X2, Y2, Sub, ItemLED, LedX, LedY, LedW, LedH and LEDs, in decimal, the two
// flags as -1 (true) and 0 (false).

// The words before the first colon of the clipboard text.
inline constexpr std::string_view kClipboardMarker = "Quandrel Tarvik";

// One item as the clipboard writes it: "Name (v1 v2 .. v19)".
std::string ClipboardEntry(const TItem &item);

// The whole clipboard text for ITEMS in their order: the marker, ": " and the
// entries separated by " ,". For no items it is the marker and ": " alone.
std::string ClipboardText(const std::vector<const TItem *> &items);

// One entry of pasted clipboard text, not yet checked: its name and the text
// between its first two parentheses.
struct TClipboardEntry
{
    std::string Name;
    std::string Values;

    // Value N (from 1) of the blank-separated values, trimmed; two blanks in
    // a row make an empty value. Empty beyond the last value.
    std::string Value(int32_t n) const;
    // Value 1 as a flag, true when malformed: the check mark of the row.
    bool Mark() const;
    // Value 2 as an integer, 0 when malformed. Entries whose code is not
    // positive are not pasted.
    int32_t Code() const;
    // Sets ITEM's Name and its nineteen fields from the values; a missing or
    // malformed value leaves the field as it was, and a Max above
    // kMaxSubItems is read as kMaxSubItems.
    void ApplyTo(TItem &item) const;
};

// Splits clipboard text into its entries, in text order. Returns nothing when
// the text before the first colon (trimmed) is not the marker, letter case
// included. Only the text between the first and the second colon is read;
// an empty body gives no entries. Never throws.
std::optional<std::vector<TClipboardEntry>> ReadClipboardText(std::string_view text);

// The one warning to show when pasting ENTRIES: the entries that are pasted
// (code above 0) with a Max above kMaxSubItems, by number and name, and
// what they get instead. Empty when there is none.
std::string ClipboardWarning(const std::vector<TClipboardEntry> &entries);

// A flag as pasted values write it: a number (fractions allowed) is true
// unless it is 0; the words True and False count in any letter case;
// anything else gives Default.
bool ReadBoolean(std::string_view text, bool Default);
