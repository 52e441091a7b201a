#include "tools/strings.h"

#include "tools/fields.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

std::string foldedIf(std::string_view s, bool caseSensitive)
{
    return caseSensitive ? std::string(s) : toAsciiLower(s);
}

struct Rewritten
{
    std::string text;
    uint64_t replacements = 0;
};

// Replaces the first occurrence of oldText (not empty) by newText again and
// again, each search starting at the start of the text, until none is left.
// The text before an occurrence held none, so the next one can only end
// further on: the text is rebuilt byte by byte, an occurrence found at its
// end is taken off, and newText is fed back in front of the bytes still to
// come. Gives nothing once more than limit replacements would be needed.
std::optional<Rewritten> replaceRepeatedly(std::string_view s, std::string_view oldText, std::string_view newText,
                                           bool caseSensitive, uint64_t limit)
{
    const std::size_t m = oldText.size();
    Rewritten r;
    r.text.reserve(s.size());
    std::string pending(s.rbegin(), s.rend()); // a stack: the next byte at the back
    while (!pending.empty()) {
        r.text.push_back(pending.back());
        pending.pop_back();
        if (r.text.size() < m)
            continue;
        const std::string_view tail = std::string_view(r.text).substr(r.text.size() - m);
        if (caseSensitive ? tail != oldText : !sameTextAscii(tail, oldText))
            continue;
        if (++r.replacements > limit)
            return std::nullopt;
        r.text.resize(r.text.size() - m);
        pending.append(newText.rbegin(), newText.rend());
    }
    return r;
}

// Each occurrence of OldText in S replaced once, from left to right.
std::string replaceOnce(std::string_view s, std::string_view oldText, std::string_view newText, bool caseSensitive)
{
    const std::string folded = foldedIf(s, caseSensitive);
    const std::string key = foldedIf(oldText, caseSensitive);
    std::string r;
    std::size_t pos = 0;
    for (std::size_t p; (p = folded.find(key, pos)) != std::string::npos; pos = p + key.size()) {
        r.append(s.substr(pos, p - pos));
        r.append(newText);
    }
    r.append(s.substr(pos));
    return r;
}

} // namespace

std::mt19937 &SharedRandom()
{
    static std::mt19937 generator;
    return generator;
}

std::string StrRandom(std::string_view Chars, int32_t Len)
{
    if (Len < 1 || Chars.empty())
        return {};
    std::uniform_int_distribution<std::size_t> position(0, Chars.size() - 1);
    std::string r;
    r.reserve(static_cast<std::size_t>(Len));
    for (int32_t i = 0; i < Len; ++i)
        r.push_back(Chars[position(SharedRandom())]);
    return r;
}

std::string StrRandom(const char *Chars, int32_t Len)
{
    return StrRandom(std::string_view(Chars), Len);
}

std::string StrRandom(TCharSet Chars, int32_t Len)
{
    std::string candidates;
    for (int v = 1; v < 256; ++v)
        if (Chars.Contains(v))
            candidates.push_back(static_cast<char>(v));
    return StrRandom(std::string_view(candidates), Len);
}

std::string StrDeleteEx(std::string_view S, int32_t Index, int32_t Count)
{
    const int64_t length = static_cast<int64_t>(S.size());
    const int64_t index = Index == -1 ? length - Count + 1 : Index;
    if (index < 1 || index > length || Count <= 0)
        return std::string(S);
    const auto at = static_cast<std::size_t>(index - 1);
    std::string r(S.substr(0, at));
    r.append(S.substr(std::min<std::size_t>(S.size(), at + static_cast<std::size_t>(Count))));
    return r;
}

std::string StrCopyEx(std::string_view S, int32_t Index, int32_t Count)
{
    const int64_t length = static_cast<int64_t>(S.size());
    const int64_t index = Index == -1 ? length - Count + 1 : Index;
    if (index > length || Count <= 0)
        return {};
    // A start before the text reads from position 1 and keeps the full count.
    const auto at = static_cast<std::size_t>(std::max<int64_t>(index, 1) - 1);
    return std::string(S.substr(at, static_cast<std::size_t>(Count)));
}

std::string StrInsertEx(std::string_view Sub, std::string_view S, int32_t Index)
{
    const int64_t length = static_cast<int64_t>(S.size());
    const int64_t index = Index == -1 ? length + 1 : Index;
    const auto at = static_cast<std::size_t>(std::clamp<int64_t>(index - 1, 0, length));
    std::string r(S);
    r.insert(at, Sub);
    return r;
}

std::string StrCharFull(std::string_view S, char Ch, int32_t Len, bool AtRight)
{
    std::string r(S);
    if (static_cast<int64_t>(S.size()) >= Len)
        return r;
    const std::size_t fill = static_cast<std::size_t>(Len) - S.size();
    if (AtRight)
        r.append(fill, Ch);
    else
        r.insert(0, fill, Ch);
    return r;
}

std::string StrCharSeparate(std::string_view S1, std::string_view S2, char Ch)
{
    std::string r(S1);
    if (S1.empty())
        return std::string(S2);
    if (S1.back() != Ch && (S2.empty() || S2.front() != Ch))
        r.push_back(Ch);
    r.append(S2);
    return r;
}

std::string StrCharOne(std::string_view S, char Ch)
{
    std::string r;
    r.reserve(S.size());
    for (std::size_t i = 0; i < S.size(); ++i)
        if (!(S[i] == Ch && i > 0 && S[i - 1] == Ch))
            r.push_back(S[i]);
    return r;
}

int32_t StrSetCount(std::string_view S, TCharSet Chars)
{
    return static_cast<int32_t>(std::count_if(S.begin(), S.end(), [&](char c) { return Chars.Contains(c); }));
}

bool StrSetExists(std::string_view S, TCharSet Chars)
{
    return std::any_of(S.begin(), S.end(), [&](char c) { return Chars.Contains(c); });
}

std::string StrSetReplace(std::string_view S, TCharSet Chars, std::string_view NewText)
{
    std::string r;
    r.reserve(S.size());
    for (char c : S) {
        if (Chars.Contains(c))
            r.append(NewText);
        else
            r.push_back(c);
    }
    return r;
}

std::string StrSetDelete(std::string_view S, TCharSet Chars)
{
    return StrSetReplace(S, Chars, {});
}

int32_t StrSubCount(std::string_view S, std::string_view Sub, bool CaseSensitive)
{
    if (Sub.empty())
        return 0;
    // Each removal shortens the text, so the search always comes to an end.
    const auto removed = replaceRepeatedly(S, Sub, {}, CaseSensitive, UINT64_MAX);
    return static_cast<int32_t>(removed->replacements);
}

int32_t StrSubListCount(std::string_view S, std::string_view SubList, TCharSet Separators, bool CaseSensitive)
{
    int64_t count = 0;
    const int32_t fields = StrWordCount(SubList, Separators);
    for (int32_t n = 1; n <= fields; ++n)
        count += StrSubCount(S, StrWordExtract(SubList, n, Separators, true), CaseSensitive);
    return static_cast<int32_t>(count); // wraps as 32-bit arithmetic would
}

bool StrSubListExists(std::string_view S, std::string_view SubList, TCharSet Separators, bool CaseSensitive)
{
    const std::string text = CaseSensitive ? std::string(S) : toAsciiUpper(S);
    const std::string list = CaseSensitive ? std::string(SubList) : toAsciiUpper(SubList);
    const int32_t fields = StrWordCount(list, Separators);
    for (int32_t n = 1; n <= fields; ++n) {
        const std::string sub = StrWordExtract(list, n, Separators, true);
        if (!sub.empty() && text.find(sub) != std::string::npos)
            return true;
    }
    return false;
}

std::string StrSubReplace(std::string_view S, std::string_view OldText, std::string_view NewText, bool CaseSensitive)
{
    if (OldText.empty() || OldText == NewText)
        return std::string(S);
    // A replacement that shrinks the text brings the end nearer. Where NewText
    // holds OldText the search never ends, and some growing pairs without
    // that never end either ('ab' by 'bbaa' in 'aab'): for a growing text a
    // bound on the replacements stands in for the end.
    uint64_t limit = UINT64_MAX;
    if (foldedIf(NewText, CaseSensitive).find(foldedIf(OldText, CaseSensitive)) != std::string::npos)
        limit = 0;
    else if (NewText.size() > OldText.size())
        limit = 1000000 + 64 * uint64_t(S.size());
    if (auto rewritten = replaceRepeatedly(S, OldText, NewText, CaseSensitive, limit))
        return std::move(rewritten->text);
    return replaceOnce(S, OldText, NewText, CaseSensitive);
}

std::string StrSubDelete(std::string_view S, std::string_view Sub, bool CaseSensitive)
{
    return StrSubReplace(S, Sub, {}, CaseSensitive);
}

int32_t StrArrayCount(std::string_view S, const std::vector<std::string> &Subs, bool CaseSensitive)
{
    int64_t count = 0;
    for (const std::string &sub : Subs)
        count += StrSubCount(S, sub, CaseSensitive);
    return static_cast<int32_t>(count);
}

std::string StrArrayReplace(std::string_view S, const std::vector<std::string> &OldTexts,
                            const std::vector<std::string> &NewTexts, bool CaseSensitive)
{
    std::string r(S);
    const std::size_t pairs = std::min(OldTexts.size(), NewTexts.size());
    for (std::size_t i = 0; i < pairs; ++i)
        r = StrSubReplace(r, OldTexts[i], NewTexts[i], CaseSensitive);
    return r;
}

std::string StrArrayReplaceOne(std::string_view S, const std::vector<std::string> &OldTexts,
                               std::string_view NewText, bool CaseSensitive)
{
    std::string r(S);
    for (const std::string &old : OldTexts)
        r = StrSubReplace(r, old, NewText, CaseSensitive);
    return r;
}

std::string StrArrayDelete(std::string_view S, const std::vector<std::string> &OldTexts, bool CaseSensitive)
{
    return StrArrayReplaceOne(S, OldTexts, {}, CaseSensitive);
}

std::string StrArrayCharSeparate(const std::vector<std::string> &Pieces, char Ch)
{
    std::string r;
    const std::size_t last = Pieces.empty() ? 0 : Pieces.size() - 1;
    for (std::size_t i = 0; i < Pieces.size(); ++i) {
        std::string_view piece = Pieces[i];
        if (i > 0 && !piece.empty() && piece.front() == Ch)
            piece.remove_prefix(1);
        if (i < last && !piece.empty() && piece.back() == Ch)
            piece.remove_suffix(1);
        if (piece.empty())
            continue;
        r.append(piece);
        if (i < last)
            r.push_back(Ch);
    }
    return r;
}
