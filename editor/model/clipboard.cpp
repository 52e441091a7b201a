/*
 * Writes copied items as clipboard text and reads pasted text back into entries. forEachValue
 * walks one TItem's nineteen values in a fixed order through member pointers. Both ClipboardEntry
 * (writing) and TClipboardEntry::ApplyTo (reading) go through it, so both directions use the same
 * order. ReadClipboardText only cuts the text into names and raw value strings; Value, Code, Mark
 * and ApplyTo parse those strings later, with ReadBoolean for the flags.
 */
#include "editor/model/clipboard.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "tools/fields.h"

namespace {

const TCharSet kColon(":");
const TCharSet kComma(",");
const TCharSet kParentheses("()");
const TCharSet kBlank(" ");

// The fields of a record in the order of the clipboard's values.
constexpr int32_t TItem::*kFieldsBeforeItemLED[] = {&TItem::Code, &TItem::Max, &TItem::W, &TItem::H, &TItem::Count,
                                                    &TItem::DefW, &TItem::DefH, &TItem::X1, &TItem::Y1, &TItem::X2,
                                                    &TItem::Y2, &TItem::Sub};
constexpr int32_t TItem::*kFieldsAfterItemLED[] = {&TItem::LedX, &TItem::LedY, &TItem::LedW, &TItem::LedH,
                                                   &TItem::LEDs};

// Visits the nineteen values of ITEM (const or not) in clipboard order.
template <typename Item, typename Visit>
void forEachValue(Item &item, Visit visit)
{
    visit(item.Active);
    for (auto field : kFieldsBeforeItemLED)
        visit(item.*field);
    visit(item.ItemLED);
    for (auto field : kFieldsAfterItemLED)
        visit(item.*field);
}

// remove_cvref lets the same test match const bool& while writing and bool& while reading. That
// chooses -1/0 or ReadBoolean over plain integers.
template <typename T>
constexpr bool isFlag = std::is_same_v<std::remove_cvref_t<T>, bool>;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string ClipboardEntry(const TItem &item)
{
    std::string values;
    forEachValue(item, [&values](const auto &field) {
        if (!values.empty())
            values += ' ';
        if constexpr (isFlag<decltype(field)>)
            values += field ? "-1" : "0";
        else
            values += std::to_string(field);
    });
    return item.Name + " (" + values + ")";
}

std::string ClipboardText(const std::vector<const TItem *> &items)
{
    std::string text = std::string(kClipboardMarker) + ": ";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += " ,";
        text += ClipboardEntry(*items[i]);
    }
    return text;
}

std::string TClipboardEntry::Value(int32_t n) const { return StrWordExtract(Values, n, kBlank, true); }

bool TClipboardEntry::Mark() const { return ReadBoolean(Value(1), true); }

int32_t TClipboardEntry::Code() const { return ReadInt32(Value(2), 0); }

void TClipboardEntry::ApplyTo(TItem &item) const
{
    item.Name = Name;
    std::array<std::string_view, 19> values;
    StrWordSplit(Values, kBlank, true, values);
    std::size_t n = 0;
    // Slots beyond the values present stay empty views, which leave the field at its current
    // value. For example, "-1 7" sets only Active to true and Code to 7.
    forEachValue(item, [&](auto &field) {
        const std::string_view value = values[n++];
        if constexpr (isFlag<decltype(field)>)
            field = ReadBoolean(value, field);
        else
            field = ReadInt32(value, field);
    });
    item.Max = std::min(item.Max, kMaxSubItems);
}

std::string ClipboardWarning(const std::vector<TClipboardEntry> &entries)
{
    constexpr int kListed = 5;
    std::string listed;
    int count = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TClipboardEntry &e = entries[i];
        // Entries whose code is not positive are skipped because they are not pasted. count keeps
        // rising past five so that the total stays exact: seven such entries list the first five
        // and end with "and 2 more".
        if (e.Code() <= 0 || ReadInt32(e.Value(3), 0) <= kMaxSubItems)
            continue;
        if (++count <= kListed)
            listed += "\nentry " + std::to_string(i + 1) + ", " + e.Name + ": " + e.Value(3) + " sub-items";
    }
    if (count == 0)
        return {};
    if (count > kListed)
        listed += "\nand " + std::to_string(count - kListed) + " more";
    return "The pasted text gives " + std::to_string(count) + (count == 1 ? " item" : " items")
         + " more than the " + std::to_string(kMaxSubItems) + " sub-items an item may have; "
         + (count == 1 ? "it gets " : "each gets ") + std::to_string(kMaxSubItems) + " sub-items:" + listed;
}

std::optional<std::vector<TClipboardEntry>> ReadClipboardText(std::string_view text)
{
    if (StrWordExtract(text, 1, kColon, true) != kClipboardMarker)
        return std::nullopt;
    const std::string body = StrWordExtract(text, 2, kColon, true);
    std::vector<TClipboardEntry> entries;
    // Split once: taking field i from the start each time would make a long
    // text cost the square of its length.
    std::vector<std::string_view> fields(static_cast<std::size_t>(StrWordCount(body, kComma)));
    StrWordSplit(body, kComma, true, fields);
    entries.reserve(fields.size());
    for (const std::string_view entry : fields) {
        std::array<std::string_view, 2> parts;
        // Both parentheses act as separators: part 0 is the name before "(" and part 1 is the
        // values up to ")".
        StrWordSplit(entry, kParentheses, true, parts);
        entries.push_back({std::string(parts[0]), std::string(parts[1])});
    }
    return entries;
}

bool ReadBoolean(std::string_view text, bool Default)
{
    if (sameTextAscii(text, "true"))
        return true;
    if (sameTextAscii(text, "false"))
        return false;
    // A decimal number: [sign] digits [. digits] [e [sign] digits], with at
    // least one digit before the exponent. It is 0 exactly when every digit
    // before the exponent is 0, whatever the exponent says.
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // point allows a single '.', so "1.2.3" stops at the second dot and then fails the end check
    // below.
    bool digits = false, nonZero = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            digits = true;
            nonZero = nonZero || c != '0';
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return Default;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        if (i == start)
            return Default;
    }
    if (i != text.size())
        return Default;
    // "-0.00e9" has only zero digits and gives false; "0.5" gives true; "1e" and "." give Default.
    return nonZero;
}
