/*
 * Implements the field routines on three shared walks. fieldCount counts separators plus one,
 * forEachField hands each field to a visitor in order, and fieldRange turns a field number from
 * either end into byte offsets. Extraction, replacement and deletion locate one field with
 * fieldRange. The word searches fold the whole text before walking it, while the list routines
 * walk the raw list and fold each trimmed field as they compare it. Counts are kept in 64 bits
 * internally and cut to 32 bits on return.
 */
#include "tools/fields.h"

#include <optional>
#include <utility>

namespace {

// The unsigned cast keeps bytes 127..255 from counting as blank.
bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}


// The field count, wide enough for any text.
int64_t fieldCount(std::string_view s, const TCharSet &separators)
{
    if (s.empty())
        return 0;
    // Every separator opens one more field: "a,,b" has 2 separators and 3 fields, and "a," has 2
    // fields.
    int64_t count = 1;
    for (char c : s)
        if (separators.Contains(c))
            ++count;
    return count;
}

// Calls visit(n, field) for the fields of S in order, n counting from 1,
// until visit returns false.
template<class Visit>
void forEachField(std::string_view s, const TCharSet &separators, Visit &&visit)
{
    if (s.empty())
        return;
    int64_t n = 1;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (separators.Contains(s[i])) {
            if (!visit(n, s.substr(start, i - start)))
                return;
            ++n;
            start = i + 1;
        }
    }
    // The last field is visited even when empty, so "a," yields "a" then "", matching fieldCount.
    visit(n, s.substr(start));
}

// The byte range [begin, end) of field N, counted from either end; every
// field is found, the empty end fields included. Nothing for a number that
// names no field.
std::optional<std::pair<std::size_t, std::size_t>> fieldRange(std::string_view s, int32_t n,
                                                              const TCharSet &separators)
{
    const int64_t count = fieldCount(s, separators);
    // A negative number counts back: with 3 fields, -1 gives 3 and -3 gives 1, while -4 and 4 are
    // rejected.
    const int64_t wanted = n >= 0 ? int64_t(n) : count + n + 1;
    if (wanted < 1 || wanted > count)
        return std::nullopt;
    std::optional<std::pair<std::size_t, std::size_t>> range;
    forEachField(s, separators, [&](int64_t k, std::string_view field) {
        if (k < wanted)
            return true;
        // Views from forEachField point into s, so the pointer difference is the byte offset;
        // wanted was checked against the count, so the visitor always reaches it.
        const std::size_t begin = static_cast<std::size_t>(field.data() - s.data());
        range.emplace(begin, begin + field.size());
        return false;
    });
    return range;
}

// Calls visit(n) for each field n of S that, trimmed, equals Word. Without
// CaseSensitive the text is folded before it is split, so the separator set
// meets the folded bytes.
template<class Visit>
void forEachEqualWord(std::string_view s, std::string_view word, const TCharSet &separators,
                      bool caseSensitive, Visit &&visit)
{
    // Owned folded copies keep the views handed to visit valid for the whole walk.
    const std::string text = caseSensitive ? std::string(s) : toAsciiLower(s);
    const std::string key = caseSensitive ? std::string(word) : toAsciiLower(word);
    forEachField(text, separators, [&](int64_t n, std::string_view field) {
        return trimBlanks(field) == key ? visit(n) : true;
    });
}

// Calls visit(n, trimmedField) for each field of List and tells it whether
// the field equals Item; the list is split as it is and folded afterwards.
template<class Visit>
void forEachListField(std::string_view item, std::string_view list, const TCharSet &separators,
                      bool caseSensitive, Visit &&visit)
{
    forEachField(list, separators, [&](int64_t n, std::string_view field) {
        const std::string_view trimmed = trimBlanks(field);
        // Folding happens per field here, after splitting, unlike forEachEqualWord.
        const bool equal = caseSensitive ? trimmed == item : sameTextAscii(trimmed, item);
        return visit(n, trimmed, equal);
    });
}

std::string trimmedIf(std::string_view s, bool trim)
{
    return std::string(trim ? trimBlanks(s) : s);
}

} // namespace

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string toAsciiLower(std::string_view s)
{
    std::string r(s);
    for (char &c : r)
        c = lowerAscii(c);
    return r;
}

std::string toAsciiUpper(std::string_view s)
{
    std::string r(s);
    for (char &c : r)
        c = upperAscii(c);
    return r;
}

void Switch(int32_t &A, int32_t &B)
{
    std::swap(A, B);
}

int32_t StrWordCount(std::string_view S, TCharSet Separators)
{
    // Beyond 32 bits the count wraps, as 32-bit arithmetic would.
    return static_cast<int32_t>(fieldCount(S, Separators));
}

bool StrWordPos(std::string_view S, int32_t N, int32_t &First, int32_t &Last, TCharSet Separators)
{
    const int64_t length = static_cast<int64_t>(S.size());
    const int64_t count = fieldCount(S, Separators);
    // Negating in 64 bits keeps N = INT32_MIN from overflowing; for N < 0 this is the field's
    // number counted from the end.
    const int64_t wanted = N >= 0 ? int64_t(N) : -int64_t(N);
    // The scan stops at closing bytes only, so the empty field beyond a
    // separator at the far end of the scan is never reached.
    const bool farEndEmpty =
        !S.empty() && Separators.Contains(N >= 0 ? S.back() : S.front());
    // For "ab," with N = 2 the count is 2, but the second field follows the trailing separator, so
    // it is not found and First becomes 4.
    const bool found = N != 0 && wanted <= count && !(wanted == count && farEndEmpty);
    if (!found) {
        if (N < 0) {
            // Last is read before it is cleared: with Length 5 and Last 2, First becomes 4.
            First = static_cast<int32_t>(length + 1 - Last);
            Last = 0;
        } else {
            First = static_cast<int32_t>(length + 1);
        }
        return false;
    }
    const auto range = fieldRange(S, N, Separators);
    // Offsets are 0-based and half-open, so begin + 1 and end give 1-based inclusive positions:
    // field 2 of "ab,c" gives First 4 and Last 4, and returns false because it is one byte long.
    First = static_cast<int32_t>(range->first + 1);
    Last = static_cast<int32_t>(range->second);
    return First < Last;
}

std::string StrWordExtract(std::string_view S, int32_t N, TCharSet Separators, bool TrimResult)
{
    const auto range = fieldRange(S, N, Separators);
    if (!range)
        return {};
    return trimmedIf(S.substr(range->first, range->second - range->first), TrimResult);
}

void StrWordSplit(std::string_view S, TCharSet Separators, bool TrimResult, std::span<std::string_view> Fields)
{
    // One plain pass: readers call this for every line of a file.
    const std::size_t wanted = Fields.size();
    std::size_t filled = 0;
    auto put = [&](std::string_view field) {
        // trimBlanks is called only when an end byte is blank, so most fields are stored without
        // calling it.
        const bool blankEnd = !field.empty() && (isBlank(field.front()) || isBlank(field.back()));
        Fields[filled++] = TrimResult && blankEnd ? trimBlanks(field) : field;
    };
    if (!S.empty() && wanted > 0) {
        std::size_t start = 0;
        // The scan stops once every slot is filled, so the tail of a long line is never read:
        // "a,b,c" into two slots gives "a" and "b".
        for (std::size_t i = 0; i < S.size() && filled < wanted; ++i)
            if (Separators.Contains(S[i])) {
                put(S.substr(start, i - start));
                start = i + 1;
            }
        // The text after the last separator is the final field; slots beyond the count are emptied
        // below, so "a,b" into three slots gives "a", "b" and "".
        if (filled < wanted)
            put(S.substr(start));
    }
    for (; filled < wanted; ++filled)
        Fields[filled] = {};
}

std::string StrWordExtractPrime(std::string_view S, int32_t N, TCharSet Separators, bool TrimResult)
{
    // The guard only affects positive N: with 2 fields, N = 5 gives field 1, while N = -5 passes
    // through and gives an empty result.
    return StrWordExtract(S, StrWordCount(S, Separators) < N ? 1 : N, Separators, TrimResult);
}

std::string StrWordExtractToEnd(std::string_view S, int32_t N, TCharSet Separators, bool TrimResult)
{
    if (N == 0)
        return {};
    const auto range = fieldRange(S, N, Separators);
    if (!range)
        return {};
    // From the field's start to the end of S, or from the start of S to the field's end: for
    // "a,b,c", N = 2 gives "b,c" and N = -2 gives "a,b".
    return trimmedIf(N > 0 ? S.substr(range->first) : S.substr(0, range->second), TrimResult);
}

std::string StrWordReplace(std::string_view S, int32_t N, std::string_view NewText, TCharSet Separators)
{
    // Checked before fieldRange, which finds no field in an empty text, so any N gives NewText
    // here.
    if (S.empty())
        return std::string(NewText);
    const auto range = fieldRange(S, N, Separators);
    if (!range)
        return std::string(S);
    std::string r;
    r.reserve(S.size() + NewText.size());
    // For "a,b,c" with N = 2 and "X": "a," + "X" + ",c" gives "a,X,c".
    r.append(S.substr(0, range->first));
    r.append(NewText);
    r.append(S.substr(range->second));
    return r;
}

std::string StrWordDelete(std::string_view S, int32_t N, TCharSet Separators)
{
    return StrWordReplace(S, N, {}, Separators);
}

std::string StrWordDeleteWord(std::string_view S, std::string_view Word, TCharSet Separators, bool CaseSensitive)
{
    // n is found in the folded text but applied to S, so the result keeps the letter case of S.
    const int32_t n = StrWordNum(S, Word, Separators, CaseSensitive);
    if (n == 0)
        return std::string(S);
    return StrWordDelete(S, n, Separators);
}

int32_t StrWordRepeatCount(std::string_view S, std::string_view Word, TCharSet Separators, bool CaseSensitive)
{
    int64_t count = 0;
    forEachEqualWord(S, Word, Separators, CaseSensitive, [&](int64_t) {
        ++count;
        return true;
    });
    return static_cast<int32_t>(count);
}

bool StrWordExists(std::string_view S, std::string_view Word, TCharSet Separators, bool CaseSensitive)
{
    return StrWordNum(S, Word, Separators, CaseSensitive) != 0;
}

int32_t StrWordNum(std::string_view S, std::string_view Word, TCharSet Separators, bool CaseSensitive)
{
    int64_t first = 0;
    // Returning false ends the walk at the first match, so first is its number or stays 0.
    forEachEqualWord(S, Word, Separators, CaseSensitive, [&](int64_t n) {
        first = n;
        return false;
    });
    return static_cast<int32_t>(first);
}

int32_t StrListCount(std::string_view Item, std::string_view List, TCharSet Separators, bool CaseSensitive)
{
    int64_t count = 0;
    forEachListField(Item, List, Separators, CaseSensitive, [&](int64_t, std::string_view, bool equal) {
        count += equal ? 1 : 0;
        return true;
    });
    return static_cast<int32_t>(count);
}

int32_t StrListIndex(std::string_view Item, std::string_view List, TCharSet Separators, bool CaseSensitive)
{
    int64_t index = 0;
    forEachListField(Item, List, Separators, CaseSensitive, [&](int64_t n, std::string_view, bool equal) {
        if (equal)
            index = n;
        // Stops at the first equal field, keeping its number.
        return !equal;
    });
    return static_cast<int32_t>(index);
}

std::string StrListDelete(std::string_view Item, std::string_view List, TCharSet Separators, bool CaseSensitive)
{
    char join = ' ';
    // v starts at 1, so a NUL separator is never the join byte; with no separator in 1..255 the
    // blank stays.
    for (int v = 1; v < 256; ++v) {
        if (Separators.Contains(v)) {
            join = static_cast<char>(v);
            break;
        }
    }
    std::string r;
    // Item "b" with List "a, b ,c" and "," keeps "a" and "c".
    forEachListField(Item, List, Separators, CaseSensitive, [&](int64_t, std::string_view field, bool equal) {
        if (!equal) {
            r.append(field);
            r.push_back(join);
        }
        return true;
    });
    // Drops the join after the last kept field, giving "a,c"; when every field was removed r is
    // already empty.
    if (!r.empty())
        r.pop_back();
    return r;
}

std::string StrListChange(std::string_view Item, std::string_view FromList, std::string_view ToList,
                          TCharSet Separators, bool TrimResult, bool CaseSensitive)
{
    // The place of Item in FromList picks the field of ToList: Item "b" with "a,b,c" and "x,y"
    // gives "y", and with ToList "x" the result is empty.
    const int32_t k = StrListIndex(Item, FromList, Separators, CaseSensitive);
    if (k == 0)
        return std::string(Item);
    return StrWordExtract(ToList, k, Separators, TrimResult);
}

bool sameTextAscii(std::string_view a, std::string_view b)
{
    // Folding keeps lengths, so texts of different sizes can never match.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i]))
            return false;
    return true;
}
