#include "editor/model/item.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <unordered_map>

#include "tools/fields.h"
#include "tools/file_names.h"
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
    // Nine digits cannot overflow: the common case, read without checks.
    if (text.size() - i <= 9) {
        int32_t value = 0;
        for (; i < text.size(); ++i) {
            const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned('0');
            if (digit > 9)
                return Default;
            value = value * 10 + static_cast<int32_t>(digit);
        }
        return negative ? -value : value;
    }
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

// A number that ReadInt32 reads; no default could tell this alone.
bool isInt32(std::string_view text) { return ReadInt32(text, 0) != 0 || ReadInt32(text, 1) != 1; }

std::unique_ptr<TItem> catalogueItem(const std::array<std::string_view, 10> &field)
{
    auto item = std::make_unique<TItem>();
    item->Code = ReadInt32(field[0], 0);
    item->Name = std::string(field[1]);
    item->Max = std::min(ReadInt32(field[2], 1), kMaxSubItems);
    item->W = ReadInt32(field[3], 1);
    item->H = ReadInt32(field[4], 1);
    item->X1 = ReadInt32(field[5], 0);
    item->Y1 = ReadInt32(field[6], 0);
    item->X2 = ReadInt32(field[7], 0);
    item->Y2 = ReadInt32(field[8], 0);
    item->LEDs = ReadInt32(field[9], 0);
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
    auto keep = [](std::vector<TCatalogueProblem> &list, int64_t line, std::string text, bool duplicate) {
        if (list.size() < TCatalogueRead::kKeptProblems)
            list.push_back({line, std::move(text), duplicate});
    };
    std::unordered_map<int32_t, int64_t> codeCount;
    for (int i = 0; i < lines.Count(); ++i) {
        const int64_t lineNo = int64_t(i) + 1;
        const std::string line = lines.Get(i);
        const std::string_view t = trimBlanks(line);
        if (t.empty() || t.front() == ';')
            continue;
        std::array<std::string_view, 10> fields;
        StrWordSplit(line, kCatalogueSeparators, true, fields);
        TCatalogueEntry entry;
        // The text is taken from the line as read, so "-5: Test" shows "Test".
        entry.Text = std::string(fields[1]);
        if (t.front() != '-')
            entry.Item = catalogueItem(fields);
        entries.push_back(std::move(entry));
        const TItem *added = entries.back().Item.get();
        if (!added)
            continue;
        ++result.ItemLines;
        if (!isInt32(fields[0])) {
            ++result.UnreadableCount;
            keep(result.Unreadable, lineNo, "the line does not begin with an item code", false);
        }
        if (ReadInt32(fields[2], 1) > kMaxSubItems) {
            ++result.WarningCount;
            keep(result.Warnings, lineNo,
                 added->Name + " has " + std::string(fields[2]) + " sub-items, more than the "
                     + std::to_string(kMaxSubItems) + " an item may have: " + std::to_string(kMaxSubItems)
                     + " are used",
                 false);
        }
        // One warning for every earlier entry of the same code.
        const int64_t earlier = codeCount[added->Code]++;
        result.WarningCount += earlier;
        for (int64_t k = 0; k < earlier && result.Warnings.size() < TCatalogueRead::kKeptProblems; ++k)
            keep(result.Warnings, lineNo, added->Name + " is duplicated!", true);
    }
    return result;
}

bool IsNotACatalogue(const TCatalogueRead &read)
{
    constexpr int64_t kHandful = 5;
    return read.UnreadableCount * 2 > read.ItemLines || read.WarningCount > kHandful;
}

std::vector<std::string> CatalogueMessages(const TCatalogueRead &read, const std::string &path)
{
    const std::string name = ExtractFileName(path);
    auto located = [&name](const TCatalogueProblem &p) {
        return name + ", line " + std::to_string(p.Line) + ": " + p.Text + ".";
    };
    std::vector<std::string> messages;
    if (!IsNotACatalogue(read)) {
        for (const TCatalogueProblem &p : read.Warnings)
            messages.push_back(p.Duplicate ? p.Text : located(p));
        return messages;
    }
    std::string reasons;
    if (read.UnreadableCount > 0)
        reasons = std::to_string(read.UnreadableCount) + " of its " + std::to_string(read.ItemLines)
                + " item lines do not begin with an item code";
    if (read.WarningCount > 0)
        reasons += (reasons.empty() ? "" : ", and ") + std::string("reading it gave ")
                 + std::to_string(read.WarningCount) + " warnings";
    std::vector<TCatalogueProblem> first;
    std::merge(read.Unreadable.begin(), read.Unreadable.end(), read.Warnings.begin(), read.Warnings.end(),
               std::back_inserter(first), [](const auto &a, const auto &b) { return a.Line < b.Line; });
    constexpr std::size_t kListed = 5;
    std::string text = name + " is not an item catalogue: " + reasons + ". The first problems:";
    for (std::size_t i = 0; i < first.size() && i < kListed; ++i)
        text += "\nline " + std::to_string(first[i].Line) + ": " + first[i].Text;
    messages.push_back(text);
    return messages;
}

std::vector<TItem> CopyCatalogueItems(const TCatalogue &catalogue)
{
    std::vector<TItem> copies;
    for (const TItem *item : catalogue.Items())
        copies.push_back(*item);
    return copies;
}
