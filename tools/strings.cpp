#include "tools/strings.h"

#include "tools/fields.h"

#include <algorithm>

namespace {

std::string foldedIf(std::string_view s, bool caseSensitive)
{
    return caseSensitive ? std::string(s) : toAsciiLower(s);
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
    std::string work = foldedIf(S, CaseSensitive);
    const std::string key = foldedIf(Sub, CaseSensitive);
    const std::size_t m = key.size();
    int32_t count = 0;
    std::size_t from = 0;
    for (std::size_t p; (p = work.find(key, from)) != std::string::npos;) {
        work.erase(p, m);
        ++count;
        // The text before p is unchanged and held no occurrence, so a new
        // one can only start where it reaches over the removal point.
        from = p + 1 >= m ? p + 1 - m : 0;
    }
    return count;
}

int32_t StrSubListCount(std::string_view S, std::string_view SubList, TCharSet Separators, bool CaseSensitive)
{
    int32_t count = 0;
    const int32_t fields = StrWordCount(SubList, Separators);
    for (int32_t n = 1; n <= fields; ++n)
        count += StrSubCount(S, StrWordExtract(SubList, n, Separators, true), CaseSensitive);
    return count;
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
    const std::string key = foldedIf(OldText, CaseSensitive);
    const std::string keyNew = foldedIf(NewText, CaseSensitive);
    const std::size_t m = key.size();
    std::string work(S);
    // The search runs on a folded copy kept in step with the work text;
    // folding keeps every byte in place.
    std::string folded = foldedIf(S, CaseSensitive);

    if (keyNew.find(key) != std::string::npos) {
        // Searching again would find OldText inside every NewText without
        // end, so each occurrence of the original text is replaced once.
        std::string r;
        std::size_t pos = 0;
        for (std::size_t p; (p = folded.find(key, pos)) != std::string::npos; pos = p + m) {
            r.append(work, pos, p - pos);
            r.append(NewText);
        }
        r.append(work, pos);
        return r;
    }

    std::size_t from = 0;
    for (std::size_t p; (p = folded.find(key, from)) != std::string::npos;) {
        work.replace(p, m, NewText);
        folded.replace(p, m, keyNew);
        // As in StrSubCount: no occurrence can start further left.
        from = p + 1 >= m ? p + 1 - m : 0;
    }
    return work;
}

std::string StrSubDelete(std::string_view S, std::string_view Sub, bool CaseSensitive)
{
    return StrSubReplace(S, Sub, {}, CaseSensitive);
}

int32_t StrArrayCount(std::string_view S, const std::vector<std::string> &Subs, bool CaseSensitive)
{
    int32_t count = 0;
    for (const std::string &sub : Subs)
        count += StrSubCount(S, sub, CaseSensitive);
    return count;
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
