/*
 * Google Test cases for FList, FIsInFilter and FErase. Each case builds its own tree with TempTree
 * and checks the lines, records and totals that a call produces. Helpers set file times, read a
 * folder's raw entry order, and switch the current folder for one scope. BracketedList checks that
 * lines are only added between BeginUpdate and EndUpdate. The cases cover semicolon path lists,
 * depth limits, letter-case and line-text options, tar entries, symbolic links, long paths,
 * erasing and the home folder.
 */
#include <gtest/gtest.h>

#include "tests/tools/flist_support.h"
#include "tools/archives.h"
#include "tools/masks.h"

#include <QDir>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// 2024-01-02 03:04:05 UTC as seconds since 1970 and as a date-time value.
constexpr time_t sampleTime = 1704164645;
// The fractional part is 3 * 3600 + 4 * 60 + 5 = 11045 seconds over 86400, about 0.12784 of a day,
// added to the whole-day count.
constexpr double sampleDate = 45293.0 + (3 * 3600 + 4 * 60 + 5) / 86400.0;

void setTime(const std::string &path, time_t t)
{
    // Access and modification times both become t. AT_SYMLINK_NOFOLLOW stamps a symbolic link
    // itself rather than its target.
    const timespec times[2] = {{t, 0}, {t, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// The names of a folder in the order the file system gives them.
std::vector<std::string> folderOrder(const std::string &folder)
{
    std::vector<std::string> names;
    // readdir also reports the . and .. entries, so callers pick out only the names they need.
    DIR *d = ::opendir(folder.c_str());
    while (const dirent *e = ::readdir(d))
        names.emplace_back(e->d_name);
    ::closedir(d);
    return names;
}

std::vector<std::string> sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// Makes the current folder Folder until the end of the scope.
class CurrentFolder
{
public:
    // saved_ is set before the switch so that the destructor can restore the earlier folder, also
    // when a failed assertion leaves the scope early.
    explicit CurrentFolder(const std::string &folder) : saved_(QDir::currentPath())
    {
        QDir::setCurrent(QString::fromStdString(folder));
    }
    ~CurrentFolder() { QDir::setCurrent(saved_); }

private:
    QString saved_;
};

// A list that records its update brackets and insists that lines are added
// inside one.
class BracketedList : public TStringList
{
public:
    void BeginUpdate() override
    {
        ++begins;
        TStringList::BeginUpdate();
    }
    void EndUpdate() override
    {
        ++ends;
        TStringList::EndUpdate();
    }
    // While watching is set, an insertion made outside an open BeginUpdate/EndUpdate bracket is
    // reported together with the offending line.
    void InsertObject(int index, const std::string &s, void *object) override
    {
        if (watching) {
            EXPECT_GT(UpdateCount(), 0) << s;
        }
        TStringList::InsertObject(index, s, object);
    }
    // Off by default, so that a test's own setup calls to Add are not checked.
    bool watching = false;
    int begins = 0;
    int ends = 0;
};

} // namespace

TEST(FList, TheEditorsCallListsSkinAndPartFilesInFolderOrder)
{
    TempTree t;
    for (const char *name : {"a.skin", "B.PART", "c.jpg", "notes", "x.Skin.bak"})
        t.file(name, "x");
    t.folder("old.Skin");
    t.folder("sub");
    t.file("sub/deep.Skin");

    BracketedList list;
    list.Add("left over");
    // A raw block hung on the leftover line lets the test see that foClear drops both the line and
    // its object.
    list.PutObject(0, ::operator new(sizeof(TFInfo)));
    list.watching = true;
    TFListInfo info;
    // The masks ignore letter case, so a.skin, B.PART and the folder old.Skin pass. x.Skin.bak
    // ends in .bak, and sub/deep.Skin is not reached because foSubFolders is absent.
    FList(info, t.root(), "*.Skin;*.Part", -1, list, {foClear}, 0);

    // The expected order follows readdir rather than sorting, so the test holds on any file
    // system's ordering.
    std::vector<std::string> expected;
    for (const std::string &name : folderOrder(t.root()))
        if (name == "a.skin" || name == "B.PART" || name == "old.Skin")
            expected.push_back(name);
    ASSERT_EQ(list.Count(), 3);
    for (int i = 0; i < list.Count(); ++i) {
        EXPECT_EQ(list[i], expected[i]);
        EXPECT_EQ(list.GetObject(i), nullptr);
    }
    EXPECT_EQ(info.Count, 3);
    EXPECT_EQ(list.begins, 1);
    EXPECT_EQ(list.ends, 1);
}

TEST(FList, FolderSearchFindsOnlyNamesWithADot)
{
    TempTree t;
    t.file("notes", "x");
    t.file("x.Skin.bak", "x");
    t.folder("nodot");
    t.file("nodot/in.skin");
    // Neither top-level file matches, and in.skin inside nodot is not reported either, so both the
    // list and Count stay empty.
    const Listing l = listWith(t.root(), "*.Skin;*.Part", {foSubFolders});
    EXPECT_TRUE(l.lines.empty());
    EXPECT_EQ(l.info.Count, 0);
}

TEST(FList, PathListPiecesInOrderAndEmptyPieceIsCurrentFolder)
{
    TempTree t;
    t.folder("p1");
    t.folder("p2");
    t.file("p1/1.a");
    t.file("p2/2.a");
    EXPECT_EQ(listWith(t.path("p1") + ";" + t.path("p2"), "*", {}).lines,
              (std::vector<std::string>{"1.a", "2.a"}));
    CurrentFolder cwd(t.path("p2"));
    // With the current folder at p2, the empty piece after the semicolon lists p2 itself, after
    // the p1 piece.
    EXPECT_EQ(listWith(t.path("p1") + ";", "*", {}).lines, (std::vector<std::string>{"1.a", "2.a"}));
    // Relative pieces resolve against the current folder, and a trailing ./ or / does not change
    // the result.
    EXPECT_EQ(listWith("../p1/./", "*", {}).lines, std::vector<std::string>{"1.a"});
    // A backslash is accepted as a path separator as well.
    EXPECT_EQ(listWith("..\\p1", "*", {}).lines, std::vector<std::string>{"1.a"});
    EXPECT_TRUE(listWith("", "*", {}).lines.empty()) << "an empty path list has no pieces";
}

TEST(FList, RootFolderNamesNothing)
{
    for (TFListOptionSet options : {TFListOptionSet{}, TFListOptionSet{foAddSelf}}) {
        const Listing l = listWith("/", "*", options);
        EXPECT_TRUE(l.lines.empty());
        EXPECT_EQ(l.info.Count, 0);
    }
}

TEST(FList, FileAndMaskPathsNeedAddSelf)
{
    TempTree t;
    const std::string x = t.file("x.txt", "x");
    t.file("y.txt", "y");
    t.file("z.doc", "z");
    // A path naming a file lists that file only when foAddSelf is set and the file also passes the
    // filter's mask.
    EXPECT_EQ(listWith(x, "*.txt", {foAddSelf}).lines, std::vector<std::string>{"x.txt"});
    EXPECT_TRUE(listWith(x, "*.doc", {foAddSelf}).lines.empty());
    EXPECT_TRUE(listWith(x, "*.txt", {}).lines.empty());

    // A path ending in a mask lists the matching entries of its folder. Their order is not fixed,
    // so the lines are sorted before comparing.
    const Listing masked = listWith(t.path("*.txt"), "*", {foAddSelf, foAddInfo});
    EXPECT_EQ(sorted(masked.lines), (std::vector<std::string>{"x.txt", "y.txt"}));
    for (const TFInfo &r : masked.records)
        EXPECT_EQ(r.Folder, t.root() + "/") << "entries under a mask path carry the folder that holds them";
    // The folder search's own masks compare letter case.
    EXPECT_TRUE(listWith(t.path("*.TXT"), "*", {foAddSelf}).lines.empty());
}

TEST(FList, FolderPathWithAddSelfListsItselfFirst)
{
    TempTree t;
    const std::string sub = t.folder("sub");
    t.folder("sub/in.d");
    t.file("sub/in.d/f.txt");
    // The self entry's record has its parent as Folder, with a trailing slash. Deeper entries at
    // every depth carry the listed folder sub, without one.
    const Listing l = listWith(sub, "*", {foAddSelf, foAddPath, foSubFolders, foAddInfo});
    EXPECT_EQ(l.lines, (std::vector<std::string>{sub, sub + "/in.d", sub + "/in.d/f.txt"}));
    ASSERT_EQ(l.records.size(), 3u);
    EXPECT_EQ(l.records[0].Folder, t.root() + "/");
    EXPECT_EQ(l.records[1].Folder, sub);
    EXPECT_EQ(l.records[2].Folder, sub) << "the listed folder at any depth";
}

TEST(FList, DepthLimit)
{
    TempTree t;
    t.folder("a.x");
    t.folder("a.x/b.x");
    t.folder("a.x/b.x/c.x");
    t.file("a.x/b.x/c.x/f.txt");
    // From the table: 0 sets no limit, -1 lists only the top level, 1 lists the three folder
    // levels but not f.txt below them, and 2 already reaches f.txt.
    const std::pair<int, std::vector<std::string>> cases[] = {
        {1, {"a.x", "b.x", "c.x"}},
        {0, {"a.x", "b.x", "c.x", "f.txt"}},
        {-1, {"a.x"}},
        {2, {"a.x", "b.x", "c.x", "f.txt"}},
    };
    for (const auto &[maxLevel, lines] : cases)
        EXPECT_EQ(listWith(t.root(), "*", {foSubFolders}, maxLevel).lines, lines) << maxLevel;
    // Without foSubFolders, a maxLevel of 0 does not make the search descend.
    EXPECT_EQ(listWith(t.root(), "*", {}, 0).lines, std::vector<std::string>{"a.x"});
}

TEST(FList, OnlyFoldersStillCountsFilesInTotals)
{
    TempTree t;
    t.folder("d.d");
    t.file("a.txt", std::string(10, 'a'));
    t.file("d.d/b.txt", std::string(20, 'b'));
    // Only d.d becomes a line and Count follows the lines. TotalSize still adds both text files
    // (10 + 20 bytes) and the folder's own size.
    const Listing l = listWith(t.root(), "*.txt;*.d", {foOnlyFolders, foSubFolders});
    EXPECT_EQ(l.lines, std::vector<std::string>{"d.d"});
    EXPECT_EQ(l.info.Count, 1);
    struct stat st;
    ::stat(t.path("d.d").c_str(), &st);
    EXPECT_EQ(l.info.TotalSize, 30 + st.st_size);
}

TEST(FList, CaseOptionsChangeEveryLineAsciiOnly)
{
    TempTree t;
    t.file("Mixed\xc3\x89.Txt");
    // Upper case wins when both options are set, and only ASCII letters change, so the two UTF-8
    // bytes after Mixed stay as they are. The line already in the list changes as well, because
    // foClear is absent.
    const std::pair<TFListOptionSet, std::vector<std::string>> cases[] = {
        {{foUpperCase, foLowerCase}, {"OLD LINE", "MIXED\xc3\x89.TXT"}},
        {{foLowerCase}, {"old line", "mixed\xc3\x89.txt"}},
        {{}, {"Old Line", "Mixed\xc3\x89.Txt"}},
    };
    for (const auto &[options, lines] : cases) {
        TStringList list{"Old Line"};
        TFListInfo info;
        FList(info, t.root(), "*", -1, list, options, 0);
        ASSERT_EQ(list.Count(), 2);
        EXPECT_EQ(list[0], lines[0]);
        EXPECT_EQ(list[1], lines[1]);
        EXPECT_EQ(info.Count, 2) << "Count is the number of lines of the list";
    }
}

TEST(FList, LineTextOptions)
{
    TempTree t;
    t.folder("d.d");
    const std::string f = t.file("d.d/f.b.c");
    // foNoExtention drops only the last extension and has no effect once foAddPath gives the full
    // path. foAddPath with foNoFileName leaves the folder with no trailing slash.
    const std::pair<TFListOptionSet, std::string> cases[] = {
        {{}, "f.b.c"},
        {{foAddPath}, f},
        {{foAddPath, foNoFileName}, t.path("d.d")},
        {{foNoExtention}, "f.b"},
        {{foAddPath, foNoExtention}, f},
    };
    for (const auto &[options, line] : cases)
        EXPECT_EQ(listWith(t.path("d.d"), "*", options).lines, std::vector<std::string>{line});
    // Archive entries: a short FullName loses only a trailing delimiter, and
    // a FullName without a delimiter has an empty folder part.
    const std::string tar = t.path("x.tar");
    // Three 512-byte blocks: a header at 0, a header at 512, and zeros after them.
    std::string bytes(1536, '\0');
    // Writes the name at the start of the header, an eleven-digit octal size of zero at offset
    // 124, the type byte at 156 and the magic text at 257. The other bytes stay zero.
    const auto header = [&](std::size_t at, const char *name, char type) {
        std::copy_n(name, std::strlen(name), bytes.begin() + at);
        std::copy_n("00000000000", 11, bytes.begin() + at + 124);
        bytes[at + 156] = type;
        std::copy_n("ustar  ", 8, bytes.begin() + at + 257);
    };
    // In the tar format, type '5' marks a directory and '0' a regular file.
    header(0, "ab/", '5');
    header(512, "top", '0');
    t.file("x.tar", bytes);
    EXPECT_EQ(listWith(tar, "*", {foArchiveFolders}).lines, (std::vector<std::string>{"ab", "top"}));
    EXPECT_EQ(listWith(tar, "*", {foArchiveFolders, foAddPath, foNoFileName}).lines,
              (std::vector<std::string>{"ab", ""}));
}

TEST(FList, RecordOfAFolderSearchEntry)
{
    TempTree t;
    t.file("f.txt", "12345");
    t.file("ro.txt", "r");
    ::chmod(t.path("ro.txt").c_str(), 0444);
    t.file(".hidden", "h");
    t.file("..x", "x");
    t.folder("dir.d");
    ::symlink(t.path("dir.d").c_str(), t.path("ldir.l").c_str());
    ::symlink(t.path("f.txt").c_str(), t.path("lfile.l").c_str());
    ::symlink(t.path("missing").c_str(), t.path("broken.l").c_str());
    ::mkfifo(t.path("fifo.p").c_str(), 0644);
    // Times are set on links themselves, not on their targets, so every record can be checked
    // against sampleDate.
    for (const char *name : {"f.txt", "ro.txt", ".hidden", "..x", "dir.d", "ldir.l", "lfile.l", "broken.l", "fifo.p"})
        setTime(t.path(name), sampleTime);

    const Listing l = listWith(t.root(), "*", {foAddInfo});
    // Bit 0x10 marks folders, which the Kind check below relies on. ldir.l carries it because its
    // target is a folder, while lfile.l and broken.l do not. .hidden and ..x differ even though
    // both start with a dot.
    const std::map<std::string, int> attrs = {
        {"f.txt", 0x20},   {"ro.txt", 0x21},  {".hidden", 0x22},  {"..x", 0x20},    {"dir.d", 0x30},
        {"ldir.l", 0x430}, {"lfile.l", 0x420}, {"broken.l", 0x420}, {"fifo.p", 0x24},
    };
    ASSERT_EQ(l.records.size(), attrs.size());
    for (const TFInfo &r : l.records) {
        const std::string name = r.Name.str();
        SCOPED_TRACE(name);
        EXPECT_EQ(r.Attr, attrs.at(name));
        EXPECT_EQ(r.Kind, (r.Attr & 0x10) ? fkFolder : fkFile);
        EXPECT_EQ(r.FullName, t.path(name));
        EXPECT_EQ(r.Folder, t.root());
        EXPECT_NEAR(r.Date1, sampleDate, 1e-9);
        EXPECT_EQ(r.Date2, r.Date1);
        EXPECT_EQ(r.Date3, r.Date1);
        EXPECT_EQ(r.Spare1, 0);
        EXPECT_EQ(r.Spare2, 0);
        EXPECT_EQ(r.Spare3, 0);
        // Spare4 and PackedSize hold -1 for a folder-search entry, unlike the other spares, which
        // hold 0.
        EXPECT_EQ(r.Spare4, -1);
        EXPECT_EQ(r.Archive.PackedSize, -1);
        if (name == "f.txt") {
            EXPECT_EQ(r.Size, 5);
        } else if (name == "lfile.l") {
            EXPECT_EQ(r.Size, static_cast<std::int64_t>(t.path("f.txt").size())) << "the link's own size";
        }
    }
}

TEST(FList, FilterSides)
{
    TempTree t;
    t.file("a.txt", "");
    t.file("b.txt", "bb");
    t.file("c.doc", "c");
    setTime(t.path("a.txt"), sampleTime);
    const Listing all = listWith(t.root(), "*", {foAddInfo});
    const auto find = [&](const char *name) {
        return *std::find_if(all.records.begin(), all.records.end(),
                             [&](const TFInfo &r) { return r.Name == name; });
    };
    const TFInfo a = find("a.txt"), b = find("b.txt"), c = find("c.doc");

    // -1 switches off the attribute limits on both sides, and the resets below show that -1 also
    // switches off the date and size bounds.
    TFFilter f = FFilter("*.txt", -1, "", -1);
    EXPECT_TRUE(FIsInFilter(a, f));
    EXPECT_FALSE(FIsInFilter(c, f));
    f.Include.MinDate1 = a.Date1 + 1;
    EXPECT_FALSE(FIsInFilter(a, f));
    f.Include.MinDate1 = -1;
    f.Include.MaxDate3 = a.Date3 - 1;
    EXPECT_FALSE(FIsInFilter(a, f));
    f.Include.MaxDate3 = -1;
    // MaxSize 0 admits the empty a.txt and rejects the two-byte b.txt, and MinSize 1 does the
    // reverse.
    f.Include.MaxSize = 0;
    EXPECT_TRUE(FIsInFilter(a, f));
    EXPECT_FALSE(FIsInFilter(b, f));
    f.Include.MaxSize = -1;
    f.Include.MinSize = 1;
    EXPECT_FALSE(FIsInFilter(a, f));
    EXPECT_TRUE(FIsInFilter(b, f));

    EXPECT_FALSE(FIsInFilter(b, FFilter("*", -1, "B.*", -1))) << "exclude masks ignore letter case";
    EXPECT_TRUE(FIsInFilter(b, FFilter("*", 0x21, "", -1))) << "entry bits a subset of the side's";
    EXPECT_FALSE(FIsInFilter(b, FFilter("*", 0x10, "", -1))) << "without $20 nothing passes";
    EXPECT_FALSE(FIsInFilter(b, FFilter("*", -1, "*", 0x21)));
    EXPECT_FALSE(FIsInFilter(b, FFilter("", -1, "", -1))) << "an empty include mask matches nothing";
    // An include mask longer than 255 bytes is cut to 255.
    EXPECT_EQ(FFilter(std::string(300, 'm'), -1, "", -1).Include.Mask.Length, 255);
}

TEST(FList, MalformedMaskRaisesAndEarlierLinesStay)
{
    TempTree t;
    t.file("a.txt");
    BracketedList list;
    list.Add("before");
    list.watching = true;
    TFListInfo info;
    // A lone [ is an unclosed set and raises EMaskError. The line added before the call stays, and
    // every BeginUpdate still met its EndUpdate.
    EXPECT_THROW(FList(info, t.root(), "[", -1, list, {}, 0), EMaskError);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.begins, list.ends);
}

TEST(FList, Totals)
{
    TempTree t;
    t.file("a.bin", std::string(20, 'a'));
    t.file("b.bin", std::string(10, 'b'));
    setTime(t.path("a.bin"), sampleTime);
    setTime(t.path("b.bin"), sampleTime + 86400);
    const TFListInfo info = listWith(t.root(), "*", {}).info;
    EXPECT_EQ(info.Count, 2);
    EXPECT_EQ(info.TotalSize, 30);
    EXPECT_EQ(info.MinSize, 10);
    EXPECT_EQ(info.MaxSize, 20);
    EXPECT_NEAR(info.MinDate1, sampleDate, 1e-9);
    EXPECT_NEAR(info.MaxDate2, sampleDate + 1, 1e-9);
    EXPECT_EQ(info.Attr, 0x20);

    // When nothing matches, every total stays zero, the minimums included, rather than holding
    // some other starting value.
    const TFListInfo none = listWith(t.root(), "*.none", {}).info;
    EXPECT_EQ(none.Count + none.TotalSize + none.MinSize + none.MaxSize + none.Attr, 0);
    EXPECT_EQ(none.MinDate1 + none.MaxDate1 + none.MinDate3 + none.MaxDate3, 0.0);
}

TEST(FList, AddInfoHangsOwnedCopiesThatClearReleases)
{
    TempTree t;
    t.file("a.txt");
    TStringList list;
    TFListInfo info;
    FList(info, t.root(), "*", -1, list, {foAddInfo}, 0);
    ASSERT_EQ(list.Count(), 1);
    const auto *rec = static_cast<const TFInfo *>(list.GetObject(0));
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->Name, "a.txt");
    // A second call with foClear frees the record the first call hung on the line, so the new line
    // has no object.
    FList(info, t.root(), "*", -1, list, {foClear}, 0);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetObject(0), nullptr);
}

TEST(FList, SymbolicLinkBackToAWalkedFolderIsNotEntered)
{
    TempTree t;
    t.folder("a.x");
    ::symlink(t.root().c_str(), t.path("a.x/loop.l").c_str());
    // loop.l leads back to the root. It is listed as a line but not entered, so the walk ends
    // instead of going round.
    const Listing l = listWith(t.root(), "*", {foSubFolders});
    EXPECT_EQ(l.lines, (std::vector<std::string>{"a.x", "loop.l"}));
}

// A path longer than the record's 255 bytes keeps its whole name in the
// line, and the erase removes that file rather than one named by the cut.
TEST(FList, LongPathsKeepTheirWholeNameInLines)
{
    TempTree t;
    std::string rel;
    // Nested 42-byte folder names grow the path to at least 190 bytes, and the check below keeps
    // it under 240.
    while (t.path(rel).size() < 190) {
        rel += (rel.empty() ? "" : "/") + std::string(40, 'f') + ".d";
        t.folder(rel);
    }
    const std::string folder = t.path(rel);
    ASSERT_LT(folder.size(), 240u);
    // The stem makes folder + "/" + stem exactly 255 bytes. For a 200-byte folder, the stem is 54
    // bytes, so the target's 255-byte FullName equals the decoy's path.
    const std::string stem(255 - folder.size() - 1, 's');
    const std::string target = folder + "/" + stem + "-tail.txt";
    const std::string decoy = folder + "/" + stem;
    std::ofstream(target) << "t";
    std::ofstream(decoy) << "d";

    const Listing l = listWith(target, "*.txt", {foAddSelf, foAddPath, foAddInfo});
    ASSERT_EQ(l.lines, std::vector<std::string>{target});
    EXPECT_EQ(l.records[0].FullName, target.substr(0, 255));

    // Erasing by name must remove the target, not the decoy whose path equals the cut record name.
    EXPECT_TRUE(FErase(target, FFilter("*", -1, "", -1), {}));
    EXPECT_NE(::access(target.c_str(), F_OK), 0);
    EXPECT_EQ(::access(decoy.c_str(), F_OK), 0);
}

TEST(FErase, DeletesFilesThenEmptyFoldersDeepestFirst)
{
    TempTree t;
    t.folder("e");
    t.file("e/a.txt");
    t.folder("e/s.d");
    t.file("e/s.d/b.txt");
    t.folder("e/s.d/t.d");
    const TFFilter all = FFilter("*", -1, "", -1);
    // With both options set, the files go and then every emptied folder goes, e included.
    EXPECT_TRUE(FErase(t.path("e"), all, {coIncludeSubFolders, coEraseEmptyFolders}));
    EXPECT_NE(::access(t.path("e").c_str(), F_OK), 0);

    t.folder("k");
    t.file("k/a.txt");
    // Without coEraseEmptyFolders the folder k stays, and the call reports false.
    EXPECT_FALSE(FErase(t.path("k"), all, {coIncludeSubFolders}));
    EXPECT_NE(::access(t.path("k/a.txt").c_str(), F_OK), 0) << "the files go all the same";
    EXPECT_EQ(::access(t.path("k").c_str(), F_OK), 0);

    // An empty path erases nothing and returns false.
    EXPECT_FALSE(FErase("", all, {coIncludeSubFolders, coEraseEmptyFolders}));
}

// A link inside the erased tree to a folder outside it goes; the folder it
// leads to keeps its files.
TEST(FErase, DeletesALinkToAFolderButNotWhatItLeadsTo)
{
    TempTree t;
    t.folder("keep.d");
    t.file("keep.d/precious.txt");
    t.folder("e");
    t.file("e/a.txt");
    ASSERT_EQ(::symlink(t.path("keep.d").c_str(), t.path("e/link.d").c_str()), 0);
    EXPECT_TRUE(FErase(t.path("e"), FFilter("*", -1, "", -1), {coIncludeSubFolders, coEraseEmptyFolders}));
    EXPECT_NE(::access(t.path("e").c_str(), F_OK), 0);
    EXPECT_EQ(::access(t.path("keep.d/precious.txt").c_str(), F_OK), 0);

    // The listing itself still enters such a link.
    t.folder("w");
    ASSERT_EQ(::symlink(t.path("keep.d").c_str(), t.path("w/link.d").c_str()), 0);
    // The walk goes through link.d into keep.d, so precious.txt is listed after it.
    EXPECT_EQ(listWith(t.path("w"), "*", {foSubFolders}).lines, (std::vector<std::string>{"link.d", "precious.txt"}));
}

// "~" stands for HOME with its bytes as they are, also when they are not
// UTF-8.
TEST(FList, TildeIsTheHomeFolderByItsBytes)
{
    TempTree t;
    const std::string home = t.folder("h\xe9");
    t.file("h\xe9/a.Skin");
    // HOME is saved here and restored after the call, so later tests see the value it had before.
    const char *saved = std::getenv("HOME");
    const std::string before = saved ? saved : "";
    setenv("HOME", home.c_str(), 1);
    TStringList list;
    TFListInfo info;
    FList(info, "~", "*.Skin", -1, list, {foClear}, 0);
    if (saved)
        setenv("HOME", before.c_str(), 1);
    else
        unsetenv("HOME");
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0], "a.Skin");
}
