#pragma once

#include "tools/charset.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Field splitting over separator sets.
//
// A text is a row of fields divided by separator bytes (any member of the
// set). A non-empty text has 1 + (number of separator bytes) fields, an empty
// text none; separators are never collapsed, so two adjacent separators
// enclose an empty field. Field numbers count from 1 at the start, or from -1
// at the end; 0 and numbers beyond the count name no field. Positions count
// from 1. Trimming removes the bytes 0..32 at both ends. Case-insensitive
// comparison folds the ASCII letters only.

// Helpers shared by the text routines of the library.
// S without its leading and trailing bytes 0..32 (bytes 127..255 stay).
std::string_view trimBlanks(std::string_view s);
// S with the ASCII letters A..Z (resp. a..z) folded; other bytes as they are.
std::string toAsciiLower(std::string_view s);
std::string toAsciiUpper(std::string_view s);
// True when A and B are equal with the ASCII letters folded.
bool sameTextAscii(std::string_view a, std::string_view b);

// Exchanges the values of A and B.
void Switch(int32_t &A, int32_t &B);

// The number of fields of S: 0 for an empty S.
int32_t StrWordCount(std::string_view S, TCharSet Separators);

// Sets First and Last to the positions of the first and last byte of field N
// (an empty field at position p gives First = p, Last = p - 1). The empty
// field after a trailing separator (for N > 0), and the one before a leading
// separator (for N < 0), are not found. When no field is found, First is
// Length(S) + 1 and Last is left as it was for N >= 0; for N < 0, Last is 0
// and First is Length(S) + 1 minus the value Last had. Returns True only for
// a found field of two bytes or more.
bool StrWordPos(std::string_view S, int32_t N, int32_t &First, int32_t &Last, TCharSet Separators);

// The text of field N; empty when N names no field.
std::string StrWordExtract(std::string_view S, int32_t N, TCharSet Separators, bool TrimResult);

// Splits S once for a reader that takes many fields of one line: Fields[n - 1]
// becomes field n as StrWordExtract would give it (a view into S), for n up
// to the size of Fields; fields past the last one are empty. Reads S only as
// far as the last field it fills.
void StrWordSplit(std::string_view S, TCharSet Separators, bool TrimResult, std::span<std::string_view> Fields);

// As StrWordExtract, but field 1 when N exceeds the field count.
std::string StrWordExtractPrime(std::string_view S, int32_t N, TCharSet Separators, bool TrimResult);

// For N >= 1, S from the start of field N to its end; for N <= 0, S from its
// start to the end of field N (counted from the end). Later (or earlier)
// fields come with their separators. Empty when N names no field.
std::string StrWordExtractToEnd(std::string_view S, int32_t N, TCharSet Separators, bool TrimResult);

// S with the bytes of field N replaced by NewText; the separators around it
// stay. An empty S gives NewText; a non-empty S in which N names no field is
// returned unchanged.
std::string StrWordReplace(std::string_view S, int32_t N, std::string_view NewText, TCharSet Separators);

// S with field N emptied (its separators stay, so the count is unchanged).
std::string StrWordDelete(std::string_view S, int32_t N, TCharSet Separators);

// S with the first field equal to Word (see StrWordNum) emptied, in the
// letter case of S; unchanged when no field is equal.
std::string StrWordDeleteWord(std::string_view S, std::string_view Word, TCharSet Separators, bool CaseSensitive);

// The word search routines compare each trimmed field of S with Word (which
// is not trimmed). Without CaseSensitive, S and Word are folded to lower case
// before S is split, so the separators act on the folded text.

// The number of fields equal to Word.
int32_t StrWordRepeatCount(std::string_view S, std::string_view Word, TCharSet Separators, bool CaseSensitive);
// Whether some field equals Word.
bool StrWordExists(std::string_view S, std::string_view Word, TCharSet Separators, bool CaseSensitive);
// The number of the first field equal to Word; 0 if none.
int32_t StrWordNum(std::string_view S, std::string_view Word, TCharSet Separators, bool CaseSensitive);

// The list routines take the item first and the list second. Each trimmed
// field of List is compared with Item (which is not trimmed); without
// CaseSensitive both are folded to upper case after splitting.

// The number of fields of List equal to Item.
int32_t StrListCount(std::string_view Item, std::string_view List, TCharSet Separators, bool CaseSensitive);
// The number of the first field of List equal to Item; 0 if none.
int32_t StrListIndex(std::string_view Item, std::string_view List, TCharSet Separators, bool CaseSensitive);
// The trimmed fields of List not equal to Item, in their order, joined by
// the lowest byte 1..255 in Separators (a blank when there is none).
std::string StrListDelete(std::string_view Item, std::string_view List, TCharSet Separators, bool CaseSensitive);
// The field of ToList at the place of Item in FromList; Item itself when
// FromList has no such field, empty when ToList is too short.
std::string StrListChange(std::string_view Item, std::string_view FromList, std::string_view ToList,
                          TCharSet Separators, bool TrimResult, bool CaseSensitive);
