/*
 * Reads the item catalogue file into entries and item records and judges whether it is a catalogue
 * at all. ReadCatalogue walks the lines and builds each item through catalogueItem, using
 * ReadInt32 as its number rule. Into one TCatalogueRead it tallies at most one problem per line
 * and any number of warnings. IsNotACatalogue weighs those counts, and CatalogueMessages turns the
 * same record into either one message per kept warning or a single summary. The catalogue owns the
 * records through its entries; Find, Items and CopyCatalogueItems only read them.
 */
#include "editor/model/item.h"

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_map>

#include "tools/fields.h"
#include "tools/file_names.h"
#include "tools/strings_list.h"

// Example: Max 8 with a 3 x 2 shape gives 6; Max 4 with 100000 x 100000 gives 4, the product of
// 10^10 being taken in 64 bits before the minimum so it cannot wrap.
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
    // A lone sign has no digits, so like the empty text it gives Default.
    if (i == text.size())
        return Default;
    // Nine digits cannot overflow: the common case, read without checks.
    if (text.size() - i <= 9) {
        int32_t value = 0;
        for (; i < text.size(); ++i) {
            // A character below '0' wraps round in the unsigned subtraction to a large value, so
            // the one comparison with 9 rejects both sides of the digit range.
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
        // Example: "-2147483648" reaches -2147483648 and passes; "2147483648" reaches the same
        // value, is negated below to 2147483648, lies above the maximum and gives Default.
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

// A linear scan, so with a repeated code the earliest entry wins; the null test skips separator
// entries.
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

// Builds one record from the split fields of an item line. Count is derived from the clamped Max
// and the shape as read, and DefW and DefH keep that shape. Sub and the item's own LED rectangle
// start at their defaults: the first sub-item, and 10 x 10 at the origin, not in use.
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
    // Appends only while the list holds fewer than kKeptProblems entries; the counters go on
    // counting past that.
    auto keep = [](std::vector<TCatalogueProblem> &list, int64_t line, std::string text, bool duplicate) {
        if (list.size() < TCatalogueRead::kKeptProblems)
            list.push_back({line, std::move(text), duplicate});
    };
    // Per code: the entries so far and the line of the first.
    struct TCodeSeen
    {
        int64_t Entries = 0;
        int64_t FirstLine = 0;
    };
    std::unordered_map<int32_t, TCodeSeen> seen;
    result.Lines = lines.Count();
    for (int i = 0; i < lines.Count(); ++i) {
        const int64_t lineNo = int64_t(i) + 1;
        const std::string line = lines.Get(i);
        // The trimmed text only decides blank, comment and separator lines; the fields are split
        // from the untrimmed line.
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
        // Null for a separator entry, which stays in the catalogue but enters no tally.
        const TItem *added = entries.back().Item.get();
        if (!added)
            continue;
        ++result.ItemLines;
        // A code that cannot be read is taken as 0, so such lines share the tally of code 0 and
        // can also draw duplicate warnings.
        TCodeSeen &code = seen[added->Code];
        // Entries before this one with the same code: the third line with code 7 sees 2 and adds
        // two warnings below.
        const int64_t earlier = code.Entries++;
        if (earlier == 0)
            code.FirstLine = lineNo;
        std::string oversized;
        // Reads the raw field again because the record's Max is already clamped to kMaxSubItems.
        if (ReadInt32(fields[2], 1) > kMaxSubItems)
            oversized = added->Name + " has " + std::string(fields[2]) + " sub-items, more than the "
                      + std::to_string(kMaxSubItems) + " an item may have: " + std::to_string(kMaxSubItems) + " are used";
        // Each line is counted once, under the first of its problems.
        if (!isInt32(fields[0])) {
            ++result.UnreadableLines;
            keep(result.Problems, lineNo, "the line does not begin with an item code", false);
        } else if (earlier > 0) {
            ++result.RepeatedLines;
            keep(result.Problems, lineNo,
                 "the code " + std::to_string(added->Code) + " is already given on line "
                     + std::to_string(code.FirstLine),
                 false);
        } else if (!oversized.empty()) {
            ++result.OversizedLines;
            keep(result.Problems, lineNo, oversized, false);
        }
        if (!oversized.empty())
            keep(result.Warnings, lineNo, oversized, false);
        // One warning for every earlier entry of the same code; the loop
        // ends once the list is full.
        for (int64_t k = 0; k < earlier && result.Warnings.size() < TCatalogueRead::kKeptProblems; ++k)
            keep(result.Warnings, lineNo, added->Name + " is duplicated!", true);
    }
    return result;
}

bool IsNotACatalogue(const TCatalogueRead &read)
{
    // A catalogue someone keeps has a slip or two; past a handful of lines
    // or of boxes to click away, one summary tells more.
    constexpr int64_t kHandful = 5;
    // Example: 10 item lines with 6 unreadable gives 12 > 10; 3 unreadable, 2 repeated and 1
    // oversized lines give 6 > 5. Either makes the file no catalogue.
    return read.UnreadableLines * 2 > read.ItemLines
        || read.UnreadableLines + read.RepeatedLines + read.OversizedLines > kHandful
        || int64_t(read.Warnings.size()) > kHandful;
}

std::vector<std::string> CatalogueMessages(const TCatalogueRead &read, const std::string &path)
{
    const std::string name = ExtractFileName(path);
    std::vector<std::string> messages;
    // Duplicate warnings are shown as written; the others are prefixed with the file name and
    // line.
    if (!IsNotACatalogue(read)) {
        for (const TCatalogueProblem &p : read.Warnings)
            messages.push_back(p.Duplicate ? p.Text : name + ", line " + std::to_string(p.Line) + ": " + p.Text + ".");
        return messages;
    }
    struct TKind
    {
        int64_t Lines;
        std::string One, More;  // what one such line does, and what several do
    };
    const std::string oversized = " more than the " + std::to_string(kMaxSubItems) + " sub-items an item may have";
    const TKind kinds[] = {
        {read.UnreadableLines, "is not an item (it does not begin with an item code)",
         "are not items (they do not begin with an item code)"},
        {read.RepeatedLines, "repeats the code of an earlier line", "repeat the code of an earlier line"},
        {read.OversizedLines, "has" + oversized, "have" + oversized},
    };
    // "A of its N lines are ..., B repeat ... and C have ...".
    std::vector<std::string> parts;
    // Kinds with no lines are left out. Only the first kind named carries the file's line count,
    // as in "3 of its 40 lines are not items (...) and 2 repeat the code of an earlier line".
    for (const TKind &kind : kinds) {
        if (kind.Lines == 0)
            continue;
        std::string part = std::to_string(kind.Lines);
        if (parts.empty())
            part += " of its " + std::to_string(read.Lines) + (read.Lines == 1 ? " line" : " lines");
        parts.push_back(part + " " + (kind.Lines == 1 ? kind.One : kind.More));
    }
    std::string text = name + " is not an item catalogue: ";
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    text += ". The first problems:";
    constexpr std::size_t kListed = 5;
    // Problems holds at most kKeptProblems lines; only the first five are listed.
    for (std::size_t i = 0; i < read.Problems.size() && i < kListed; ++i)
        text += "\nline " + std::to_string(read.Problems[i].Line) + ": " + read.Problems[i].Text;
    messages.push_back(text);
    return messages;
}

// Copies the records by value, so later edits of the skin's list leave the catalogue's records
// untouched.
std::vector<TItem> CopyCatalogueItems(const TCatalogue &catalogue)
{
    std::vector<TItem> copies;
    for (const TItem *item : catalogue.Items())
        copies.push_back(*item);
    return copies;
}
