/*
 * Lists the entries of folders into a TStrings, and erases files through the same listing. FList
 * resets the totals, optionally frees and clears the list, and lets a FileListing walk each path
 * of the ";" list. AddFiles reads a folder or one named entry and builds a TFInfo for each entry.
 * AddItem applies the include and exclude sides, updates the totals and appends a line, with a
 * copy of the record as its object under foAddInfo. A stack of the folders being walked stops
 * symbolic-link cycles, and archive files can be entered like folders.
 */
#include "tools/flist.h"

#include "tools/archives.h"
#include "tools/fields.h"
#include "tools/file_names.h"
#include "tools/strings.h"
#include "tools/strings_list.h"

#include <QDir>

#include <algorithm>
#include <cstdlib>
#include <new>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::int32_t faReadOnly = 0x01;
constexpr std::int32_t faHidden = 0x02;
constexpr std::int32_t faSysFile = 0x04;
constexpr std::int32_t faDirectory = 0x10;
constexpr std::int32_t faArchive = 0x20;
constexpr std::int32_t faSymLink = 0x400;

// Days from 1899-12-30 to 1970-01-01.
constexpr double unixEpochDays = 25569.0;

bool isDelimiter(char c)
{
    return c == '/' || c == '\\';
}

std::string currentFolder()
{
    std::string buf(4096, '\0');
    // getcwd fails with ERANGE when the buffer is short, so the buffer grows; any other failure
    // falls back to "/".
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE)
            return "/";
        buf.resize(buf.size() * 2);
    }
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return buf;
}

// The home folder: HOME with its bytes as they are (Qt's copy replaces bytes
// that are not UTF-8), else what Qt finds.
std::string homeFolder()
{
    const char *home = std::getenv("HOME");
    return home && *home ? std::string(home) : QDir::homePath().toStdString();
}

// The path made absolute: "\" read as "/", a relative path (an empty one
// included) taken against the current folder, a leading "~" standing for
// the home folder, "." and ".." resolved. No trailing "/" remains, so the
// root folder gives the empty text.
std::string expandPath(std::string_view piece)
{
    std::string p(piece);
    std::replace(p.begin(), p.end(), '\\', '/');
    // Only "~" alone or "~/..." means the home folder; "~user" stays a relative name.
    if (!p.empty() && p[0] == '~' && (p.size() == 1 || p[1] == '/'))
        p = homeFolder() + p.substr(1);
    if (p.empty() || p[0] != '/')
        p = currentFolder() + "/" + p;

    std::string out;
    out.reserve(p.size());
    std::size_t i = 0;
    // Each turn skips a run of "/" and takes one segment. ".." removes the last "/seg" of out and
    // stays at the root when out is empty. With HOME "/h", "~/a/./b/../c" gives "/h/a/c", and "/"
    // gives "".
    while (i < p.size()) {
        while (i < p.size() && p[i] == '/')
            ++i;
        std::size_t j = p.find('/', i);
        if (j == std::string::npos)
            j = p.size();
        const std::string_view seg(p.data() + i, j - i);
        if (seg == "..") {
            const std::size_t cut = out.rfind('/');
            out.resize(cut == std::string::npos ? 0 : cut);
        } else if (!seg.empty() && seg != ".") {
            out += '/';
            out += seg;
        }
        i = j;
    }
    return out;
}

// The text up to and including the last delimiter, and the text after it.
std::string folderPart(const std::string &path)
{
    const std::size_t d = path.find_last_of("/\\");
    return d == std::string::npos ? std::string() : path.substr(0, d + 1);
}

std::string namePart(std::string_view path)
{
    const std::size_t d = path.find_last_of("/\\");
    return std::string(d == std::string::npos ? path : path.substr(d + 1));
}

// The folder search's own matching: "*" any run, "?" one byte, every other
// byte itself with its letter case.
bool searchMatches(std::string_view name, std::string_view mask)
{
    // After a mismatch that follows a "*", the star takes one more byte of name and the rest of
    // the mask is tried again; trailing stars match the empty rest. For "abxc" against "a*c", the
    // star grows from "" to "bx" before "c" matches.
    std::size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || (mask[m] != '*' && mask[m] == name[n]))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starM = m++;
            starN = n;
        } else if (starM != std::string_view::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

// The text of a line for an entry of that FullName, as the options ask.
std::string lineText(std::string_view fullName, TFListOptionSet options)
{
    const std::string full(fullName);
    // With foAddPath the line is the full name, or under foNoFileName only its folder: "/a/b"
    // gives "/a" and "/b" gives "/".
    if (options.Contains(foAddPath)) {
        if (!options.Contains(foNoFileName))
            return full;
        const std::size_t d = full.find_last_of("/\\");
        if (d == std::string::npos)
            return std::string();
        return full.substr(0, d == 0 ? 1 : d);
    }
    if (options.Contains(foNoExtention))
        return ExtractFileNameExcludeExt(full);
    if (full.size() <= 3) {
        if (!full.empty() && isDelimiter(full.back()))
            return full.substr(0, full.size() - 1);
        return full;
    }
    // Otherwise the line is the name part after one trailing delimiter is dropped: "/home/" gives
    // "home".
    std::string_view v(full);
    if (isDelimiter(v.back()))
        v.remove_suffix(1);
    return namePart(v);
}

bool passesSide(const TFInfo &info, std::string_view fullName, const TFilter &side)
{
    // An empty mask list matches nothing, so an empty Include side admits no entry and an empty
    // Exclude side removes none.
    if (!FIsInMask(fullName, side.Mask.view(), TCharSet(",;")))
        return false;
    if (side.MinSize != -1 && info.Size < side.MinSize)
        return false;
    if (side.MaxSize != -1 && info.Size > side.MaxSize)
        return false;
    const auto within = [](double value, double min, double max) {
        return (min == -1.0 || value >= min) && (max == -1.0 || value <= max);
    };
    if (!within(info.Date1, side.MinDate1, side.MaxDate1) || !within(info.Date2, side.MinDate2, side.MaxDate2)
        || !within(info.Date3, side.MinDate3, side.MaxDate3))
        return false;
    // Passes when the entry has no bit outside side.Attr: with Attr faDirectory|faArchive, an
    // entry that also has faReadOnly fails.
    return side.Attr == -1 || (info.Attr & ~side.Attr) == 0;
}

// Closes the list's update bracket also when an error passes.
class UpdateBracket
{
public:
    explicit UpdateBracket(TStrings &list) : list_(list) { list_.BeginUpdate(); }
    ~UpdateBracket() { list_.EndUpdate(); }
    UpdateBracket(const UpdateBracket &) = delete;
    UpdateBracket &operator=(const UpdateBracket &) = delete;

private:
    TStrings &list_;
};

} // namespace

TFFilter FFilter(std::string_view IncludeMask, std::int32_t IncludeAttr, std::string_view ExcludeMask,
                 std::int32_t ExcludeAttr)
{
    // Only masks and attributes are set; the size and date bounds stay as TFFilter starts them.
    TFFilter f;
    f.Include.Mask = IncludeMask;
    f.Include.Attr = IncludeAttr;
    f.Exclude.Mask = ExcludeMask;
    f.Exclude.Attr = ExcludeAttr;
    return f;
}

bool FIsInFilter(const TFInfo &Info, const TFFilter &Filter)
{
    return passesSide(Info, Info.FullName.view(), Filter.Include)
           && !passesSide(Info, Info.FullName.view(), Filter.Exclude);
}

void FList(TFListInfo &Info, const std::string &PathList, const std::string &MaskList, std::int32_t Attr,
           TStrings &List, TFListOptionSet Options, std::int32_t MaxLevel)
{
    // The exclude side gets an empty mask, which matches nothing, so only the include side
    // decides.
    FList(Info, PathList, FFilter(MaskList, Attr, std::string_view(), -1), List, Options, MaxLevel);
}

void FList(TFListInfo &Info, const std::string &PathList, const TFFilter &Filter, TStrings &List,
           TFListOptionSet Options, std::int32_t MaxLevel)
{
    // Totals start afresh on each call; without foClear the new lines are appended to what List
    // already holds.
    Info = TFListInfo{};
    if (Options.Contains(foClear)) {
        // Frees the TFInfo blocks hung on the old lines before Clear drops the lines.
        StrsFreeObject(List, static_cast<std::int32_t>(sizeof(TFInfo)));
        List.Clear();
    }
    {
        UpdateBracket bracket(List);
        FileListing listing(Info, List, Options, MaxLevel, Filter);
        listing.listPaths(PathList);
        // Runs over every line of List, including lines that were there before this call.
        if (Options.Contains(foUpperCase) || Options.Contains(foLowerCase)) {
            const bool upper = Options.Contains(foUpperCase);
            for (int i = 0; i < List.Count(); ++i)
                List.Put(i, upper ? toAsciiUpper(List.Get(i)) : toAsciiLower(List.Get(i)));
        }
    }
    Info.Count = List.Count();
}

bool FErase(const std::string &PathList, const TFFilter &Filter, TCopyMoveEraseOptionSet Options)
{
    if (PathList.empty())
        return false;
    TStringList lines;
    // Frees the records hung on the lines on every exit, throws included.
    struct Release
    {
        TStringList &list;
        ~Release() { StrsFreeObject(list, 0); }
    } release{lines};

    // The records mark which lines are folders, foAddSelf puts each listed path itself on the
    // list, and foAddPath makes every line a full path for unlink.
    TFListOptionSet listOptions{foAddInfo, foAddSelf, foAddPath};
    if (Options.Contains(coIncludeSubFolders))
        listOptions = listOptions + foSubFolders;
    TFListInfo info;
    FileListing listing(info, lines, listOptions, 0, Filter);
    // Folders reached through a symbolic link are not entered, so only the link is listed and
    // unlink removes the link rather than what it points to.
    listing.setEnterFolderLinks(false);
    listing.listPaths(PathList);

    int done = 0;
    // unlink fails on folders, so only non-folder lines count here.
    for (int i = 0; i < lines.Count(); ++i)
        if (::unlink(lines[i].c_str()) == 0)
            ++done;
    if (Options.Contains(coEraseEmptyFolders)) {
        // Runs backward because a folder's contents are listed after it, so rmdir meets inner
        // folders first and finds each one empty.
        for (int i = lines.Count() - 1; i >= 0; --i) {
            const auto *rec = static_cast<const TFInfo *>(lines.GetObject(i));
            if (rec && (rec->Attr & faDirectory) && ::rmdir(lines[i].c_str()) == 0)
                ++done;
        }
    }
    // True only when every line was removed; a listed folder can be removed only under
    // coEraseEmptyFolders.
    return done == lines.Count();
}

FileListing::FileListing(TFListInfo &info, TStrings &list, TFListOptionSet options, std::int32_t maxLevel,
                         const TFFilter &filter)
    : info_(info), list_(list), options_(options), maxLevel_(maxLevel), filter_(filter)
{
}

void FileListing::listPaths(const std::string &PathList)
{
    const TCharSet semicolon(";");
    const std::int32_t pieces = StrWordCount(PathList, semicolon);
    const bool descend = options_.Contains(foSubFolders);
    for (std::int32_t n = 1; n <= pieces; ++n) {
        // Each piece is made absolute in turn and sets the state that AddFiles reads: the listed
        // path, whether it holds a mask, and whether its archive was read.
        listedPath_ = expandPath(StrWordExtract(PathList, n, semicolon, false));
        listedPathHasMask_ = StrSetExists(listedPath_, TCharSet("*?"));
        listedArchiveRead_ = false;
        struct stat st;
        // A folder is listed by searching its parent for its exact name (under foAddSelf), then
        // searching its own entries with "*.*".
        if (!listedPath_.empty() && ::stat(listedPath_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            if (options_.Contains(foAddSelf))
                AddFiles(folderPart(listedPath_), namePart(listedPath_), false, 0);
            AddFiles(listedPath_, "*.*", descend, 0);
        } else {
            if (options_.Contains(foAddSelf))
                AddFiles(folderPart(listedPath_), namePart(listedPath_), descend, 0);
            // The folder search above has already read the archive when it
            // found the listed file itself.
            if (options_.Contains(foArchiveFolders) && !listedArchiveRead_)
                AddArchiveFiles(listedPath_, descend);
        }
    }
}

void FileListing::AddFiles(const std::string &Folder, const std::string &SearchMask, bool Descend,
                           std::int32_t Level)
{
    std::string searched = Folder;
    if (searched.empty() || !isDelimiter(searched.back()))
        searched += '/';

    struct Found
    {
        std::string name;
        struct stat st;
    };
    std::vector<Found> found;
    // A folder that is already being walked is reached again only through
    // a symbolic link; entering it would repeat the walk without end.
    bool pushed = false;
    // A name without wildcards is looked up alone; an empty name, "." and ".." give nothing.
    if (SearchMask.find_first_of("*?") == std::string::npos) {
        if (SearchMask.empty() || SearchMask == "." || SearchMask == "..")
            return;
        Found f{SearchMask, {}};
        if (::lstat((searched + SearchMask).c_str(), &f.st) != 0)
            return;
        found.push_back(std::move(f));
    } else {
        DIR *dir = ::opendir(searched.c_str());
        if (!dir)
            return;
        struct stat self;
        // A folder is known by its device and inode, which are the same through any path or link
        // that reaches it.
        if (::fstat(::dirfd(dir), &self) == 0) {
            const FolderId id{static_cast<unsigned long long>(self.st_dev),
                              static_cast<unsigned long long>(self.st_ino)};
            if (std::find(walk_.begin(), walk_.end(), id) != walk_.end()) {
                ::closedir(dir);
                return;
            }
            walk_.push_back(id);
            pushed = true;
        }
        // The entries are collected first, so that no folder stays open
        // while the walk goes deeper.
        while (const dirent *e = ::readdir(dir)) {
            const std::string_view name(e->d_name);
            if (name.empty() || name == "." || name == ".." || !searchMatches(name, SearchMask))
                continue;
            Found f{std::string(name), {}};
            // AT_SYMLINK_NOFOLLOW keeps links as links; whether a link points at a folder is
            // checked below.
            if (::fstatat(::dirfd(dir), e->d_name, &f.st, AT_SYMLINK_NOFOLLOW) == 0)
                found.push_back(std::move(f));
        }
        ::closedir(dir);
    }
    // Pops this folder from walk_ on every exit after the push, so walk_ holds only the chain of
    // folders currently being walked.
    struct Pop
    {
        std::vector<FolderId> &walk;
        bool pushed;
        ~Pop()
        {
            if (pushed)
                walk.pop_back();
        }
    } pop{walk_, pushed};

    // Joining a name to a folder that is already absolute and plain gives
    // an absolute path at once; only other folders need expanding.
    const bool plainFolder = searched == "/" || expandPath(searched) + "/" == searched;
    for (const Found &f : found) {
        TFInfo rec;
        ClearFInfo(rec);
        const std::string fullName = plainFolder && f.name.find('\\') == std::string::npos
                                         ? searched + f.name
                                         : expandPath(searched + f.name);
        std::int32_t attr = faArchive;
        const mode_t mode = f.st.st_mode;
        if (S_ISDIR(mode))
            attr |= faDirectory;
        if (S_ISLNK(mode)) {
            attr |= faSymLink;
            struct stat target;
            // The link is followed here, so a link to a folder counts as a folder and may be
            // descended.
            if (::stat((searched + f.name).c_str(), &target) == 0 && S_ISDIR(target.st_mode))
                attr |= faDirectory;
        }
        if (!(mode & S_IWUSR))
            attr |= faReadOnly;
        if (f.name.size() >= 2 && f.name[0] == '.' && f.name[1] != '.')
            attr |= faHidden;
        if (S_ISSOCK(mode) || S_ISBLK(mode) || S_ISCHR(mode) || S_ISFIFO(mode))
            attr |= faSysFile;

        rec.FullName = fullName;
        if (attr & faDirectory)
            rec.Kind = fkFolder;
        else if (options_.Contains(foArchiveFolders) && ArchiveType(fullName) != 0)
            rec.Kind = fkArchive;
        else
            rec.Kind = fkFile;
        // Folder is the searched folder for the listed path itself or when the listed path has a
        // mask; otherwise entries keep the listed folder, including entries found deeper.
        rec.Folder = (fullName == listedPath_ || listedPathHasMask_) ? searched : listedPath_;
        rec.Name = f.name;
        rec.Size = f.st.st_size;
        rec.Spare2 = 0;
        rec.Spare3 = 0;
        // Seconds become days since 1899-12-30 with the time of day as the fraction: mtime 0 gives
        // 25569.0, and 43200 gives 25569.5; all three dates take this value.
        const double date = static_cast<double>(f.st.st_mtime) / 86400.0 + unixEpochDays;
        rec.Date1 = rec.Date2 = rec.Date3 = date;
        rec.Attr = attr;
        AddItem(rec, fullName);

        if (!Descend)
            continue;
        if (attr & faDirectory) {
            // maxLevel_ 0 means no limit. Otherwise a call at Level L enters subfolders while L <=
            // maxLevel_: with 1, the calls at levels 0 and 1 descend, and the level-2 call lists
            // its folder without going deeper. Subfolders are found by the same mask, so a folder
            // whose name does not match it is not entered.
            if ((maxLevel_ == 0 || Level <= maxLevel_) && (enterFolderLinks_ || !(attr & faSymLink)))
                AddFiles(fullName, SearchMask, Descend, Level + 1);
        } else if (options_.Contains(foArchiveFolders) && rec.Kind == fkArchive) {
            if (fullName == listedPath_)
                listedArchiveRead_ = true;
            AddArchiveFiles(fullName, Descend);
        }
    }
}

void FileListing::AddItem(TFInfo Info)
{
    AddItem(Info, Info.FullName.view());
}

void FileListing::AddItem(TFInfo Info, std::string_view FullName)
{
    if (!passesSide(Info, FullName, filter_.Include) || passesSide(Info, FullName, filter_.Exclude))
        return;

    // The totals count every entry that passes the filter, even one that foOnlyFolders keeps off
    // the list below.
    info_.TotalSize += Info.Size;
    info_.Attr |= Info.Attr;
    info_.MaxSize = std::max(info_.MaxSize, Info.Size);
    info_.MaxDate1 = std::max(info_.MaxDate1, Info.Date1);
    info_.MaxDate2 = std::max(info_.MaxDate2, Info.Date2);
    info_.MaxDate3 = std::max(info_.MaxDate3, Info.Date3);
    // The first entry seeds the minimums instead of being compared with the reset values.
    if (!counted_) {
        counted_ = true;
        info_.MinSize = Info.Size;
        info_.MinDate1 = Info.Date1;
        info_.MinDate2 = Info.Date2;
        info_.MinDate3 = Info.Date3;
    } else {
        info_.MinSize = std::min(info_.MinSize, Info.Size);
        info_.MinDate1 = std::min(info_.MinDate1, Info.Date1);
        info_.MinDate2 = std::min(info_.MinDate2, Info.Date2);
        info_.MinDate3 = std::min(info_.MinDate3, Info.Date3);
    }

    if (options_.Contains(foOnlyFolders) && !(Info.Attr & faDirectory))
        return;
    const std::string line = lineText(FullName, options_);
    if (!options_.Contains(foAddInfo)) {
        list_.Add(line);
        return;
    }
    // The record is copied into a raw block that StrsFreeObject later releases with ::operator
    // delete; if AddObject throws, the block is released here instead.
    void *block = ::operator new(sizeof(TFInfo));
    new (block) TFInfo(Info);
    try {
        list_.AddObject(line, block);
    } catch (...) {
        ::operator delete(block);
        throw;
    }
}
