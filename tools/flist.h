#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "tools/set.h"

class TStrings;

// Folder listing and filters.
//
// FList lists the files and folders named by a ";"-separated path list into
// a string list, one line per entry, optionally into subfolders and archive
// files, through an include and an exclude filter, with a TFInfo record hung
// on each line and totals gathered in a TFListInfo. Date-time values count
// days since 1899-12-30 00:00 (UTC), the fraction being the time of day;
// -1 (-1.0 for dates) marks a value that is not given or a bound not set.

enum TFListOption {
    foAddInfo,
    foSubFolders,
    foArchiveFolders,
    foOnlyFolders,
    foAddSelf,
    foAddPath,
    foNoFileName,
    foNoExtention,
    foClear,
    foUpperCase,
    foLowerCase,
};
using TFListOptionSet = TSet<TFListOption, std::uint16_t>;

enum TCopyMoveEraseOption {
    coIncludeSubFolders,
    coCopyNewerFiles,
    coOverwrite,
    coDeleteAll,
    coFastCopy,
    coNoError,
    coCheckTargetSpace,
    coEraseEmptyFolders,
};
using TCopyMoveEraseOptionSet = TSet<TCopyMoveEraseOption, std::uint8_t>;

// A text of at most 255 bytes kept in place, so that a record holding it
// can be copied bytewise and released without a destructor. A longer text
// is cut to its first 255 bytes when stored.
struct TShortText
{
    TShortText() = default;
    TShortText(std::string_view s) { *this = s; }
    TShortText &operator=(std::string_view s)
    {
        Length = static_cast<std::uint8_t>(s.size() < sizeof Data ? s.size() : sizeof Data);
        // An empty view may have no data at all, and memcpy takes no null
        // pointer even for no bytes.
        if (Length != 0)
            std::memcpy(Data, s.data(), Length);
        return *this;
    }
    std::string_view view() const { return std::string_view(Data, Length); }
    std::string str() const { return std::string(Data, Length); }
    operator std::string() const { return str(); }
    bool empty() const { return Length == 0; }
    bool operator==(std::string_view s) const { return view() == s; }

    std::uint8_t Length = 0;
    char Data[255] = {};
};

// Details of an entry read from an archive.
struct TFArchiveInfo
{
    std::uint16_t Method = 0;
    std::uint16_t Version = 0;
    std::uint16_t Flags = 0;
    std::int64_t PackedSize = -1;
    std::int32_t CRC = -1;
    std::int64_t Spare = -1;
};

// Entry kinds of TFInfo.
constexpr std::int32_t fkFolder = 6;
constexpr std::int32_t fkArchive = 7;
constexpr std::int32_t fkFile = 8;

// One listed entry. A default-constructed record is the cleared record
// (see ClearFInfo). Attribute bits of entries from the folder search: $20
// always, $10 folder (or link to one), $01 owner may not write, $02 hidden
// dot name, $04 socket, device or pipe, $400 symbolic link.
struct TFInfo
{
    std::int32_t Kind = 0;
    std::int32_t Spare1 = 0;
    TShortText Folder;
    TShortText FullName;
    TShortText Name;
    std::int64_t Size = -1;
    std::int64_t Spare2 = -1;
    double Date1 = -1.0;
    double Date2 = -1.0;
    double Date3 = -1.0;
    std::int32_t Attr = -1;
    std::int32_t Spare3 = -1;
    TFArchiveInfo Archive;
    std::int64_t Spare4 = -1;
};
using PFInfo = TFInfo *;
static_assert(std::is_trivially_destructible_v<TFInfo> && std::is_trivially_copyable_v<TFInfo>);

// One side of a filter. Mask: masks separated by "," or ";" (an empty
// mask matches nothing). A bound of -1 (-1.0) and an Attr of -1 mean none.
struct TFilter
{
    TShortText Mask;
    std::int64_t MinSize = -1;
    std::int64_t MaxSize = -1;
    double MinDate1 = -1.0;
    double MaxDate1 = -1.0;
    double MinDate2 = -1.0;
    double MaxDate2 = -1.0;
    double MinDate3 = -1.0;
    double MaxDate3 = -1.0;
    std::int32_t Attr = -1;
};

struct TFFilter
{
    TFilter Include;
    TFilter Exclude;
};

// Totals of one FList call.
struct TFListInfo
{
    std::int32_t Count = 0;
    std::int64_t TotalSize = 0;
    std::int64_t MaxSize = 0;
    std::int64_t MinSize = 0;
    double MaxDate1 = 0;
    double MinDate1 = 0;
    double MaxDate2 = 0;
    double MinDate2 = 0;
    double MaxDate3 = 0;
    double MinDate3 = 0;
    std::int32_t Attr = 0;
};

// A filter whose sides hold the masks (cut to 255 bytes) and attribute
// sets, without size or date bounds.
TFFilter FFilter(std::string_view IncludeMask, std::int32_t IncludeAttr, std::string_view ExcludeMask,
                 std::int32_t ExcludeAttr);

// Whether Info passes the Include side and not the Exclude side. A side is
// passed when the name part of FullName matches one of its masks (letter
// case ignored), the size and dates lie within its bounds and the entry's
// attribute bits are a subset of the side's (unless that is -1). Throws
// EMaskError for a malformed mask.
bool FIsInFilter(const TFInfo &Info, const TFFilter &Filter);

// Lists PathList (pieces separated by ";") into List. MaskList and Attr form
// the include side of the filter, with no exclude side; MaxLevel limits the
// depth of subfolders (0: no limit; negative: none entered). Lines that were
// in List stay unless foClear is given; the list repaints once (one update
// bracket, closed also when an error passes). Under foAddInfo each line
// carries a heap copy of its TFInfo, which the caller owns (StrsFreeObject).
// Unreadable or missing paths list nothing; a malformed mask and the tar
// size error pass out, the lines added before staying.
void FList(TFListInfo &Info, const std::string &PathList, const std::string &MaskList, std::int32_t Attr,
           TStrings &List, TFListOptionSet Options, std::int32_t MaxLevel);
// The same with a full filter in place of the mask list and attributes.
void FList(TFListInfo &Info, const std::string &PathList, const TFFilter &Filter, TStrings &List,
           TFListOptionSet Options, std::int32_t MaxLevel);

// Deletes every file that FList (with foAddSelf, and foSubFolders under
// coIncludeSubFolders) finds for PathList and Filter, then under
// coEraseEmptyFolders removes the listed folders, deepest first. A symbolic
// link to a folder found inside a listed folder is deleted itself and not
// entered, so that nothing outside the listed folders is deleted. True when
// every listed entry was deleted or removed; False at once for an empty
// path list. Options other than those two are ignored.
bool FErase(const std::string &PathList, const TFFilter &Filter, TCopyMoveEraseOptionSet Options);

// The state of one FList call and its steps. The archive readers are members
// too, since they hand their entries to AddItem and so share the call's
// options, target list, filter and totals.
class FileListing
{
public:
    FileListing(TFListInfo &info, TStrings &list, TFListOptionSet options, std::int32_t maxLevel,
                const TFFilter &filter);

    // Steps 4 and 5 of the listing for every piece of PathList.
    void listPaths(const std::string &PathList);
    // Whether the walk enters a symbolic link to a folder found on the way
    // (it does unless this is turned off); the link's own entry is listed
    // either way.
    void setEnterFolderLinks(bool enter) { enterFolderLinks_ = enter; }

    // Runs the folder search on Folder + SearchMask and hands every entry
    // found to AddItem; with Descend, enters subfolders (within the depth
    // limit) and, under foArchiveFolders, archive files.
    void AddFiles(const std::string &Folder, const std::string &SearchMask, bool Descend, std::int32_t Level);
    // Applies the filter to Info; when it passes, counts it in the totals
    // and adds its line (not for a file under foOnlyFolders).
    void AddItem(TFInfo Info);
    // The same for a record whose FullName was cut to 255 bytes: the filter
    // and the line take the whole FullName, so that a long path still gives
    // its own name and never the name of another file.
    void AddItem(TFInfo Info, std::string_view FullName);

    // Lists the entries of the archive that Path names or leads into (the
    // archive file's path followed by folders inside it). Nothing is listed
    // when no archive file of a known kind is found, nor for one that cannot
    // be opened or whose signature is wrong.
    void AddArchiveFiles(std::string Path, bool SubFolders);

    // The directory readers. Each walks the headers of one archive file,
    // seeking over the data, and ends at the first header that fails its
    // format's test, is cut off by the end of the file, or would be read a
    // second time. Only the ZIP reader looks at InnerPath and SubFolders;
    // the others list every entry. The tar reader throws std::runtime_error
    // for a size field that is not a 32-bit decimal integer.
    void AddFilesInZIP(const std::string &ArchivePath, const std::string &InnerPath, bool SubFolders);
    void AddFilesInCAB(const std::string &ArchivePath, const std::string &InnerPath, bool SubFolders);
    void AddFilesInZOO(const std::string &ArchivePath, const std::string &InnerPath, bool SubFolders);
    void AddFilesInARJ(const std::string &ArchivePath, const std::string &InnerPath, bool SubFolders);
    void AddFilesInARC(const std::string &ArchivePath, const std::string &InnerPath, bool SubFolders);
    void AddFilesInRAR(const std::string &ArchivePath, const std::string &InnerPath, bool SubFolders);
    void AddFilesInTAR(const std::string &ArchivePath, const std::string &InnerPath, bool SubFolders);
    void AddFilesInACE(const std::string &ArchivePath, const std::string &InnerPath, bool SubFolders);
    void AddFilesInLZH(const std::string &ArchivePath, const std::string &InnerPath, bool SubFolders);

private:
    struct FolderId
    {
        unsigned long long dev, ino;
        bool operator==(const FolderId &) const = default;
    };

    TFListInfo &info_;
    TStrings &list_;
    TFListOptionSet options_;
    std::int32_t maxLevel_;
    const TFFilter &filter_;
    std::string listedPath_;
    bool listedPathHasMask_ = false;
    bool listedArchiveRead_ = false;
    bool counted_ = false;
    bool enterFolderLinks_ = true;
    // Folders being walked, to keep a symbolic link from leading the walk
    // back into one of them.
    std::vector<FolderId> walk_;
};
