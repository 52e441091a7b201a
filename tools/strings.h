#pragma once

#include "tools/charset.h"

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// Character, substring and string-array routines over byte strings.
// Positions count from 1; every routine returns a new text. Substring search
// finds the first occurrence of a non-empty text (an empty one is never
// found); without CaseSensitive it compares ASCII-folded copies while the
// result is built from the unfolded text.

// The pseudo-random generator (MT19937) that the whole program shares. The
// library never seeds it.
std::mt19937 &SharedRandom();

// A text of Len bytes, each drawn uniformly from the positions of Chars (a
// byte present twice is drawn twice as often). Empty when Len < 1 or when
// there is nothing to draw from.
std::string StrRandom(std::string_view Chars, int32_t Len);
std::string StrRandom(const char *Chars, int32_t Len);
// As above with the members 1..255 of the set as candidates; byte 0 is
// never drawn.
std::string StrRandom(TCharSet Chars, int32_t Len);

// S without Count bytes from Index; Index -1 stands for the last Count
// bytes. Unchanged when the range starts outside S or Count <= 0.
std::string StrDeleteEx(std::string_view S, int32_t Index, int32_t Count);
// Count bytes of S from Index (from position 1 when Index < 1, without
// shortening Count); Index -1 stands for the last Count bytes.
std::string StrCopyEx(std::string_view S, int32_t Index, int32_t Count);
// S with Sub inserted before position Index: at the front when Index < 1
// (but -1, which appends), at the end when Index > Length(S).
std::string StrInsertEx(std::string_view Sub, std::string_view S, int32_t Index);

// S filled with Ch at its end (AtRight) or front to Len bytes; a longer S
// is never shortened.
std::string StrCharFull(std::string_view S, char Ch, int32_t Len, bool AtRight);
// S1 and S2 joined with one Ch, unless S1 already ends or S2 already begins
// with Ch (then both stay); S2 alone when S1 is empty.
std::string StrCharSeparate(std::string_view S1, std::string_view S2, char Ch);
// S with each run of Ch reduced to one Ch.
std::string StrCharOne(std::string_view S, char Ch);

// The number of bytes of S in Chars, and whether there is one.
int32_t StrSetCount(std::string_view S, TCharSet Chars);
bool StrSetExists(std::string_view S, TCharSet Chars);
// S with each byte in Chars replaced by the whole NewText (in one pass).
std::string StrSetReplace(std::string_view S, TCharSet Chars, std::string_view NewText);
std::string StrSetDelete(std::string_view S, TCharSet Chars);

// The occurrences of Sub, removing each one found and searching again from
// the start, so an occurrence that a removal brings together counts too
// ('aabb' holds 'ab' twice).
int32_t StrSubCount(std::string_view S, std::string_view Sub, bool CaseSensitive);
// The sum of StrSubCount over the trimmed fields of SubList.
int32_t StrSubListCount(std::string_view S, std::string_view SubList, TCharSet Separators, bool CaseSensitive);
// Whether some trimmed, non-empty field of SubList occurs in S. Without
// CaseSensitive, S and SubList are folded before SubList is split.
bool StrSubListExists(std::string_view S, std::string_view SubList, TCharSet Separators, bool CaseSensitive);
// S with OldText replaced by NewText until no occurrence is left, each
// search starting again at the start, so an occurrence formed by a
// replacement is replaced too. Where that would not end (NewText holds
// OldText), or a growing text needs more than 1,000,000 + 64 * Length(S)
// replacements, each occurrence of the original text is replaced once
// instead. Unchanged when NewText equals OldText or OldText is empty.
std::string StrSubReplace(std::string_view S, std::string_view OldText, std::string_view NewText, bool CaseSensitive);
// S without any occurrence of Sub, including one a removal brings together.
std::string StrSubDelete(std::string_view S, std::string_view Sub, bool CaseSensitive);

// The sum of StrSubCount over Subs.
int32_t StrArrayCount(std::string_view S, const std::vector<std::string> &Subs, bool CaseSensitive);
// StrSubReplace with each pair (OldTexts[i], NewTexts[i]) in turn, each on
// the result of the pairs before it. Only whole pairs are used: elements
// without a partner in the other array are ignored.
std::string StrArrayReplace(std::string_view S, const std::vector<std::string> &OldTexts,
                            const std::vector<std::string> &NewTexts, bool CaseSensitive);
// StrSubReplace with NewText for each element of OldTexts in turn.
std::string StrArrayReplaceOne(std::string_view S, const std::vector<std::string> &OldTexts,
                               std::string_view NewText, bool CaseSensitive);
std::string StrArrayDelete(std::string_view S, const std::vector<std::string> &OldTexts, bool CaseSensitive);
// The non-empty pieces joined with one Ch. One Ch is first removed from the
// front of each piece but the first and from the end of each piece but the
// last; an empty last piece leaves a final Ch. One piece gives that piece,
// none the empty text.
std::string StrArrayCharSeparate(const std::vector<std::string> &Pieces, char Ch);
