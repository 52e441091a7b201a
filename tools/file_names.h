#pragma once

#include "tools/charset.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TStrings;

// File-name and path routines. Paths are byte strings; when a path is read,
// both "/" and "\" are folder delimiters; a delimiter that a routine adds is
// "/". The name part of a path is the text after its last delimiter. The
// extension is the text from the last "." of the name part on, unless that
// dot is the name part's first byte ('.profile' has none). Lists of masks
// or extensions are split into fields at a separator set, each field
// trimmed. Masks follow MatchesMask (letter case ignored); a malformed set
// in a mask throws EMaskError.

// Folder, then "/" unless Folder ends with "/" or "\", then Name unchanged.
// An empty folder gives "/" + Name.
std::string AddFolder(std::string_view Folder, std::string_view Name);

// Name joined (by AddFolder) to the folder of the program's start path: the
// first command-line argument as the system passed it (see SetStartPath),
// up to its last delimiter. An empty Name gives the folder with its
// trailing "/".
std::string SelfFolder(std::string_view Name);

// Records the program's start path, main's argv[0] with its bytes as they
// are, for SelfFolder. Until it is called, the application object's first
// argument stands in (exact only for names that are UTF-8).
void SetStartPath(std::string_view StartPath);

// The full path of the running program's file, as the system names it.
std::string SelfExecutable();

// FileName with its extension replaced by Extension, or with Extension
// appended when it has none; a "." is put before an Extension that lacks
// one, and an empty Extension removes the extension.
std::string ChangeFileExt(std::string_view FileName, std::string_view Extension);

// The name part of FileName placed in Folder (by AddFolder).
std::string ChangeFileDir(std::string_view FileName, std::string_view Folder);

// Name in the folder of the file FileName: FileName up to and with its last
// folder delimiter, then Name; Name alone when FileName has no folder.
std::string FileBeside(std::string_view FileName, std::string_view Name);

// The name part of FileName: what follows its last folder delimiter.
std::string ExtractFileName(std::string_view FileName);

// The name part of FileName without its extension.
std::string ExtractFileNameExcludeExt(std::string_view FileName);

// Whether the name part of FileName matches one of the masks of the list
// (split at Separators). An empty list gives False.
bool FIsInMask(std::string_view FileName, std::string_view Masks, TCharSet Separators);

// As FIsInMask, each field being an extension with or without its dot
// ("jpg" and ".jpg" both stand for "*.jpg"; an empty field for "*.").
bool FIsInType(std::string_view FileName, std::string_view Types, TCharSet Separators);

// The index of the first extension list (separated by "," or ";") that
// FileName is in by FIsInType; -1 when none is.
int32_t FTypeIndex(std::string_view FileName, const std::vector<std::string> &Types);

// Size as a short text: "512 b", or divided by the largest unit not above
// it (k, m, g, t, p: powers of 1024) with Decimals decimals and "." as the
// decimal point ("1.5 kb"); a size below 1 gives "-". A value exactly
// halfway between two texts rounds to the even last digit.
std::string FSizeToStr(int64_t Size, uint8_t Decimals);

// A path in Folder (when empty, the folder that TMPDIR names, or /tmp when
// TMPDIR is unset or names no folder): Prefix, Count
// random characters out of "A".."Y", "a".."y" and "0".."8" (each class drawn
// first, with equal chance), Suffix, then Extension joined with one ".".
// Draws from the shared random generator; neither checks nor creates the
// file.
std::string FRandom(std::string_view Extension, std::string_view Folder, std::string_view Prefix,
                    std::string_view Suffix, int32_t Count);

// The length in bytes of the file. Throws std::runtime_error naming the file
// when it cannot be opened for reading.
int64_t FSize(std::string_view FileName);

// Releases the block hung on every line of List that carries one (blocks
// allocated with ::operator new) and clears those objects; the lines stay.
// BlockSize, the size of the blocks (0 when unknown), is not needed to
// release them.
void StrsFreeObject(TStrings &List, int32_t BlockSize = 0);
