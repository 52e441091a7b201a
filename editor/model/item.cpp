#include "editor/model/item.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "tools/fields.h"
#include "tools/strings_list.h"

int32_t DefaultCount(int32_t max, int32_t w, int32_t h)
{
    const int64_t cells = static_cast<int64_t>(w) * static_cast<int64_t>(h);
    return static_cast<int32_t>(std::min<int64_t>(max, cells));
}

int32_t ReadInt32(std::string_view text, int32_t Default)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return Default;
    // Accumulated as a negative number so that the lowest value fits.
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return Default;
        value = value * 10 - (c - '0');
        if (value < std::numeric_limits<int32_t>::min())
            return Default;
    }
    if (!negative) {
        value = -value;
        if (value > std::numeric_limits<int32_t>::max())
            return Default;
    }
    return static_cast<int32_t>(value);
}

const TItem *TCatalogue::Find(int32_t code) const
{
    for (const auto &e : Entries)
        if (e.Item && e.Item->Code == code)
            return e.Item.get();
    return nullptr;
}

std::vector<const TItem *> TCatalogue::Items() const
{
    std::vector<const TItem *> items;
    for (const auto &e : Entries)
        if (e.Item)
            items.push_back(e.Item.get());
    return items;
}

namespace {

const TCharSet kCatalogueSeparators(",:");

std::unique_ptr<TItem> catalogueItem(const std::string &line)
{
    auto field = [&line](int n) { return StrWordExtract(line, n, kCatalogueSeparators, true); };
    auto item = std::make_unique<TItem>();
    item->Code = ReadInt32(field(1), 0);
    item->Name = field(2);
    item->Max = ReadInt32(field(3), 1);
    item->W = ReadInt32(field(4), 1);
    item->H = ReadInt32(field(5), 1);
    item->X1 = ReadInt32(field(6), 0);
    item->Y1 = ReadInt32(field(7), 0);
    item->X2 = ReadInt32(field(8), 0);
    item->Y2 = ReadInt32(field(9), 0);
    item->LEDs = ReadInt32(field(10), 0);
    item->Count = DefaultCount(item->Max, item->W, item->H);
    item->DefW = item->W;
    item->DefH = item->H;
    item->Sub = 1;
    item->ItemLED = false;
    item->LedX = 0;
    item->LedY = 0;
    item->LedW = 10;
    item->LedH = 10;
    // A default rectangle counts in either orientation.
    item->Active = item->X1 != item->X2 && item->Y1 != item->Y2;
    return item;
}

} // namespace

TCatalogueRead ReadCatalogue(const TStrings &lines)
{
    TCatalogueRead result;
    auto &entries = result.Catalogue.Entries;
    std::unordered_map<int32_t, int> codeCount;
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string line = lines.Get(i);
        const std::string_view t = trimBlanks(line);
        if (t.empty() || t.front() == ';')
            continue;
        TCatalogueEntry entry;
        // The text is taken from the line as read, so "-5: Test" shows "Test".
        entry.Text = StrWordExtract(line, 2, kCatalogueSeparators, true);
        if (t.front() != '-')
            entry.Item = catalogueItem(line);
        entries.push_back(std::move(entry));
        const TItem *added = entries.back().Item.get();
        if (!added)
            continue;
        // One warning for every earlier entry of the same code.
        const int earlier = codeCount[added->Code]++;
        for (int k = 0; k < earlier; ++k)
            result.Warnings.push_back(added->Name + " is duplicated!");
    }
    return result;
}

std::vector<std::unique_ptr<TItem>> CopyCatalogueItems(const TCatalogue &catalogue)
{
    std::vector<std::unique_ptr<TItem>> copies;
    for (const TItem *item : catalogue.Items())
        copies.push_back(std::make_unique<TItem>(*item));
    return copies;
}
