#pragma once

#include "tools/flist.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// Archive directory readers: under foArchiveFolders the folder listing
// treats archive files (ZIP, Microsoft Cabinet, ZOO, ARJ, ARC, RAR, GNU tar,
// ACE, LZH) as folders. Only entry headers are read, stored data is passed
// over; nothing is extracted or checked. The readers themselves are members
// of FileListing (tools/flist.h), since they hand their entries to the
// listing's AddItem.

// Raised when a number field holds no valid number (the size of a tar
// entry).
class EConvertError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The archive kind of FileName by its extension alone, letter case
// ignored: 1 .zip, 2 .cab, 3 .zoo, 4 .arj, 5 .arc, 6 .rar, 7 .tar, 8 .ace,
// 9 .lzh; 0 for any other name. The extension runs from the last dot of the
// name part.
std::int32_t ArchiveType(std::string_view FileName);

// Resets every field of Info to its cleared value: empty texts, Kind and
// Spare1 0, the three archive words 0, every other number -1 (dates -1.0).
void ClearFInfo(TFInfo &Info);

// Replaces every "/" in S by "\".
void ConvertUnixPathToDosPath(std::string &S);
