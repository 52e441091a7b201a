#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TStrings;

// One item of the catalogue or of a skin. Coordinates are in blocks, LED
// values in percent of one sub-item cell. Copying copies every field, the
// name included, so a copy never shares anything with its source.
struct TItem
{
    bool Active = false;   // the item has a placed rectangle
    int32_t Code = 0;      // item type: ties the item to its catalogue entry
    std::string Name;
    int32_t Max = 0;       // sub-items the type has
    int32_t W = 0;         // sub-item columns
    int32_t H = 0;         // sub-item rows
    int32_t Count = 0;     // sub-items shown, cells 0 .. Count - 1 row by row
    int32_t DefW = 0;      // the catalogue's W
    int32_t DefH = 0;      // the catalogue's H
    int32_t X1 = 0;
    int32_t Y1 = 0;
    int32_t X2 = 0;
    int32_t Y2 = 0;
    int32_t Sub = 0;       // number of the first sub-item shown, from 1
    bool ItemLED = false;  // LedX .. LedH replace the skin's global LED rectangle
    int32_t LedX = 0;
    int32_t LedY = 0;
    int32_t LedW = 0;
    int32_t LedH = 0;
    int32_t LEDs = 0;      // sub-items 1 .. LEDs carry an LED; 0 = none

    bool operator==(const TItem &) const = default;
};

// min(Max, W x H) with the product taken in 64 bits: the number of cells an
// item of that shape shows by default.
int32_t DefaultCount(int32_t max, int32_t w, int32_t h);

// Reads a decimal integer with an optional sign ("+7", "-12", "007") that
// fits in 32 bits. Anything else, the empty text included, gives Default.
// This is the number rule of every text the editor reads items from.
int32_t ReadInt32(std::string_view text, int32_t Default);

// One entry of the item catalogue: a separator (no item) or an item type.
// Text is what the catalogue combo shows for the entry.
struct TCatalogueEntry
{
    std::string Text;
    std::unique_ptr<TItem> Item;  // null for a separator entry

    bool IsSeparator() const { return !Item; }
};

// The item catalogue in file order. Records live as long as the catalogue;
// the addresses of entries' items are stable once reading is done, so a
// combo box may carry them as its entries' objects.
struct TCatalogue
{
    std::vector<TCatalogueEntry> Entries;

    // The first entry's item with this code, in catalogue order; null if none.
    const TItem *Find(int32_t code) const;
    // Every entry's item in catalogue order, separators left out.
    std::vector<const TItem *> Items() const;
};

// The most sub-items an item type may have. A catalogue or pasted Max above
// it is read as this, so that nothing (the sub-item combos above all) grows
// with an untrusted number.
inline constexpr int32_t kMaxSubItems = 4096;

// Something worth telling about one line of a catalogue file (numbered from 1).
struct TCatalogueProblem
{
    int64_t Line = 0;
    std::string Text;
    bool Duplicate = false;  // Text is the duplicate-code warning "<Name> is duplicated!"

    bool operator==(const TCatalogueProblem &) const = default;
};

// What reading tarvik.lst gives: the catalogue; the warnings (duplicate
// codes, one for every earlier entry of the code, and Max values above
// kMaxSubItems) in the order they arose; the lines with a problem, each
// once with its first problem; and counts of lines. Only the first
// kKeptProblems warnings and problem lines are kept; the counts count
// every line, each in one of the three kinds at most, so none exceeds Lines.
struct TCatalogueRead
{
    static constexpr std::size_t kKeptProblems = 16;

    TCatalogue Catalogue;
    std::vector<TCatalogueProblem> Warnings;
    std::vector<TCatalogueProblem> Problems;
    int64_t Lines = 0;           // lines of the file, blank and comment lines included
    int64_t ItemLines = 0;       // lines that made an entry with a record
    int64_t UnreadableLines = 0; // item lines whose first field is no number
    int64_t RepeatedLines = 0;   // other item lines whose code an earlier entry has
    int64_t OversizedLines = 0;  // other item lines whose Max is above kMaxSubItems
};

// Reads the lines of a catalogue file. Blank lines and lines starting with
// ";" (after blanks) are skipped; a line starting with "-" is a separator
// entry; every other line is an item type "Code: Name: Max, W, H, X1, Y1, X2,
// Y2, LEDs", fields split at "," and ":", missing or malformed numbers taking
// their defaults and Max above kMaxSubItems read as kMaxSubItems. No line is
// refused, and nothing is thrown. Time and memory grow with the lines only.
TCatalogueRead ReadCatalogue(const TStrings &lines);

// True for a file that is not a catalogue at all: most of its item lines
// have no number as code, more than a handful of its lines have a problem
// (no code, a repeated code, too many sub-items), or its warnings would
// take more than a handful of messages (a code given four times gives six).
bool IsNotACatalogue(const TCatalogueRead &read);

// The warning messages to show after reading the catalogue file at PATH, in
// order: each warning on its own (the duplicate warning in its own words,
// others naming the file and line), or, for a file that is not a catalogue,
// one message that says so, counts its lines and those of each problem, and
// lists the first few problem lines with their numbers.
std::vector<std::string> CatalogueMessages(const TCatalogueRead &read, const std::string &path);

// The first filling of a skin's item list from the catalogue: a copy of
// every item type in catalogue order (duplicates included). The row of each
// copy shows its Name and is checked when the copy is Active.
std::vector<TItem> CopyCatalogueItems(const TCatalogue &catalogue);
