/*
 * Tests how archive files are opened and listed as folders. Each test builds a small archive byte
 * by byte with the chained little-endian Bytes writer and a per-format builder, writes it into a
 * TempTree, lists it through listArchive or listWith, and compares the resulting records.
 * entries() reduces each record to an Entry of name, kind, size and attribute, so one EXPECT_EQ
 * checks both the order and the content of a listing. The tests cover extension detection, the
 * record reset, and each reader on well-formed, malformed, looping and cut-off input. The last
 * tests cover the folder walk, where archives become kind fkArchive and their entries follow them.
 */
#include <gtest/gtest.h>

#include "tests/common/test_support.h"
#include "tests/tools/flist_support.h"
#include "tools/archives.h"

#include <QFile>

#include <cstdint>
#include <ostream>
#include <string_view>
#include <sys/stat.h>
#include <tuple>

namespace {

// Little-endian byte builder for archive headers.
struct Bytes
{
    // Holds the bytes written so far. Every writer appends to it and returns *this, so a whole
    // header can be built in one chained expression.
    std::string s;
    Bytes &u8(unsigned v)
    {
        // Only the low 8 bits are kept, so the higher bits of v are dropped here rather than in
        // the callers.
        s += static_cast<char>(v & 0xFF);
        return *this;
    }
    // Writes the low byte first. For example, u16(0x0103) appends 0x03 and then 0x01, and any bits
    // above 16 are lost.
    Bytes &u16(unsigned v) { return u8(v).u8(v >> 8); }
    // Writes the low half first, so u32(0x12345678) appends the bytes 78 56 34 12.
    Bytes &u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes &text(std::string_view t)
    {
        s += t;
        return *this;
    }
    Bytes &zeros(std::size_t n)
    {
        s.append(n, '\0');
        return *this;
    }
    // Pads with zeros up to offset Pos.
    Bytes &to(std::size_t pos)
    {
        // Only grows the string. A header already past pos keeps its length, so an over-long name
        // shifts every later field instead of being cut.
        if (s.size() < pos)
            s.resize(pos, '\0');
        return *this;
    }
    // Lets a builder chain be returned or concatenated wherever a std::string is expected.
    operator std::string() const { return s; }
};

// The part of a record that the tests compare. Dates, Name and Folder are left out and are checked
// separately where they matter.
struct Entry
{
    std::string fullName;
    int kind;
    std::int64_t size;
    int attr;
    bool operator==(const Entry &o) const
    {
        return std::tie(fullName, kind, size, attr) == std::tie(o.fullName, o.kind, o.size, o.attr);
    }
    // gtest calls this to print an Entry when a comparison fails.
    friend void PrintTo(const Entry &e, std::ostream *os)
    {
        *os << "{" << e.fullName << ", kind " << e.kind << ", size " << e.size << ", attr " << e.attr << "}";
    }
};

// 2048 is 0x800, the archive bit that the attribute-filter test below requires, and it is what
// readers report for a file with no attribute bits of its own.
Entry file(const std::string &name, std::int64_t size)
{
    return {name, fkFile, size, 2048};
}
// 2064 is 2048 + 0x10, the same archive bit plus the folder bit that ARJ and ACE folders get in
// the tests below.
Entry folder(const std::string &name, std::int64_t size = 0)
{
    return {name, fkFolder, size, 2064};
}

// Keeps the record order, so an expected vector also asserts the order in which a reader walks the
// archive.
std::vector<Entry> entries(const Listing &l)
{
    std::vector<Entry> out;
    for (const TFInfo &r : l.records)
        out.push_back({r.FullName.str(), r.Kind, r.Size, r.Attr});
    return out;
}

// Archive folders and record info are always on. Passing subFolders = false lists only the level
// named by the inner path.
Listing listArchive(const std::string &path, bool subFolders = true, const std::string &mask = "*")
{
    TFListOptionSet options{foArchiveFolders, foAddInfo};
    if (subFolders)
        options = options + foSubFolders;
    return listWith(path, mask, options);
}

// ---- header-table builders ----

std::string zipEntry(const std::string &name, std::uint32_t size, const std::string &data,
                     std::uint16_t flags = 0, std::uint32_t packed = UINT32_MAX)
{
    // Writes, in order: the local header signature, version 20, flags, method 8, two zero words,
    // CRC 0x12345678, the packed size, the size, the name length, an extra length of 3 matching
    // "ext", and then the name, the extra bytes and the data. The test at
    // ZipRecordCarriesTheLocalHeaderFields reads these fields back. A packed value of UINT32_MAX
    // means the packed size is taken as data.size(), so "packed" gives 6.
    return Bytes()
        .u32(0x04034B50)
        .u16(20)
        .u16(flags)
        .u16(8)
        .u16(0)
        .u16(0)
        .u32(0x12345678)
        .u32(packed == UINT32_MAX ? static_cast<std::uint32_t>(data.size()) : packed)
        .u32(size)
        .u16(name.size())
        .u16(3)
        .text(name)
        .text("ext")
        .text(data);
}
// A central directory record placed after the local entries. No test lists it as an entry, for
// example the three-entry archive below yields three records.
const std::string zipCentral = Bytes().u32(0x02014B50).zeros(42).text("a.txt");

// Header layout: "MSCF" at 0, the value 44 at 16, 0x0103 at 24, 1 at 26, and the file count at 28,
// padded to 36. The eight folder bytes that follow bring the first file entry to offset 44. A
// negative count writes files.size(); any other count overrides it, so the tests can make the
// count disagree with the entries.
std::string cabArchive(const std::vector<std::pair<std::string, std::uint32_t>> &files, int count = -1)
{
    Bytes b;
    b.text("MSCF").zeros(12).u32(44).zeros(4).u16(0x0103).u16(1).u16(count < 0 ? files.size() : count).to(36);
    b.zeros(8); // one folder entry
    for (const auto &[name, size] : files)
        b.u32(size).zeros(12).text(name).u8(0);
    return b;
}

// Written both at offset 20 of the header and at the start of every directory entry.
constexpr std::uint32_t zooTag = 0xFDC4A7DC;
// A directory entry of a ZOO archive at its own position, pointing to Next.
std::string zooEntry(std::uint32_t next, std::uint32_t size, const std::string &name, char end = '\0')
{
    // Layout: the tag at 0, the bytes 2 and 0, next at 6, size at 20, and the name from 38,
    // followed by the end byte. "one.txt" therefore takes 38 + 7 + 1 = 46 bytes.
    return Bytes().u32(zooTag).u8(2).u8(0).u32(next).zeros(10).u32(size).to(38).text(name).u8(end);
}
std::string zooHeader(std::uint32_t first)
{
    // The signature text is 18 bytes, the tag sits at 20 and the first-entry offset at 24, and the
    // whole header is padded to 34. That is why the tests start their first entry at 34. A 5-byte
    // name then ends that entry at 34 + 44 = 78, the next offset used in the cut-off test.
    return Bytes().text("ZOO 2.10 Archive.\x1a").to(20).u32(zooTag).u32(first).to(34);
}

std::string arjMain()
{
    Bytes basic;
    // The first byte, 30, is the length of the fixed part before the name: 4 bytes plus 26 zeros.
    // arjLocal keeps the same rule.
    basic.u8(30).u8(11).u8(1).u8(0).zeros(26).text("x.arj").u8(0).u8(0);
    // Each block is the 0xEA60 id (bytes 60 EA), the basic-header length, the basic header, then a
    // 4-byte and a 2-byte zero field.
    return Bytes().u16(0xEA60).u16(basic.s.size()).text(basic.s).u32(0).u16(0);
}
std::string arjLocal(const std::string &name, std::uint32_t size, const std::string &data, unsigned attr = 0x20,
                     unsigned host = 0, unsigned flags = 0, unsigned fileType = 0)
{
    Bytes basic;
    // The fixed part has 30 bytes: host at 3, flags at 4, file type at 6, packed size at 12, size
    // at 16 and attribute at 26. Flag 0x08 adds four more bytes and raises the first byte to 34,
    // so the name is found after the longer part.
    basic.u8((flags & 0x08) ? 34 : 30).u8(11).u8(1).u8(host).u8(flags).u8(0).u8(fileType).u8(0).u32(0);
    basic.u32(data.size()).u32(size).u32(0).u16(0).u16(attr).u8(0).u8(0);
    if (flags & 0x08)
        basic.u32(0);
    basic.text(name).u8(0).u8(0);
    // The data follows the block directly, so a reader reaches the next block by skipping the
    // packed size it read at offset 12.
    return Bytes().u16(0xEA60).u16(basic.s.size()).text(basic.s).u32(0).u16(0).text(data);
}
// A basic-header length of 0 ends the archive. The test named "empty" shows that blocks after it
// are not listed.
const std::string arjEnd = Bytes().u16(0xEA60).u16(0);

std::string arcEntry(const std::string &name13, std::uint32_t size, const std::string &data, unsigned method = 2)
{
    Bytes b;
    // Layout: marker 0x1A, method, a 13-byte name field (to(15) pads shorter names), packed size
    // at 15, 6 zero bytes, and size at 25. A name longer than 13 bytes would shift these fields.
    b.u8(0x1A).u8(method).text(name13).to(15).u32(data.size()).zeros(6).u32(size).text(data);
    return b;
}
// A marker byte with nothing after it ends the walk. In ArcWalksUntilTheEndMark a marker followed
// by method 0 ends it as well.
const std::string arcEnd = "\x1a";

// The length is given because the signature ends in a NUL, which the const char* constructor would
// stop at, leaving 6 bytes.
const std::string rarSignature("Rar!\x1a\x07\x00", 7);
// The header-size field, 13, equals this block's own length: 2+1+2+2+6.
const std::string rarMain = Bytes().u16(0).u8(0x73).u16(0).u16(13).zeros(6);
std::string rarFile(const std::string &name, std::uint32_t size, const std::string &data, unsigned flags = 0)
{
    // The header size 32 + name length counts the 32 fixed bytes and the name: the name length
    // sits at 26 and the attribute 0x20 at 28. The data follows the header.
    return Bytes()
        .u16(0)
        .u8(0x74)
        .u16(flags)
        .u16(32 + name.size())
        .u32(data.size())
        .u32(size)
        .zeros(11)
        .u16(name.size())
        .u32(0x20)
        .text(name)
        .text(data);
}
// Header size 7 equals this block's 7 bytes.
const std::string rarEnd = Bytes().u16(0).u8(0x7B).u16(0).u16(7);

std::string tarEntry(const std::string &name, const std::string &sizeField, const std::string &data,
                     char type = '0', const std::string &magic = std::string("ustar  \0", 8))
{
    Bytes b;
    // Layout: name at 0, size field at 124, type byte at 156, magic at 257, and the header padded
    // to 512 bytes.
    b.text(name).to(124).text(sizeField).to(156).u8(type).to(257).text(magic).to(512).text(data);
    // Pads the data to the next 512-byte boundary. For example, 3 data bytes give 515, which
    // rounds to 1024.
    b.to((b.s.size() + 511) / 512 * 512);
    return b;
}
std::string octal(std::uint32_t v)
{
    char buf[16];
    // 11 zero-padded octal digits. octal(1000) is "00000001750", the literal used in
    // TarSizesFoldersAndMagic.
    std::snprintf(buf, sizeof buf, "%011o", v);
    return buf;
}
// Two all-zero 512-byte blocks close the archive.
const std::string tarEnd(1024, '\0');

std::string aceHeader()
{
    // "**ACE**" starts at offset 7, after 2+2+1+2 bytes. The size field, 20, counts the bytes
    // after the first four, up to the padded length of 24.
    return Bytes().u16(0).u16(20).u8(0).u16(0).text("**ACE**").to(24);
}
std::string aceBlock(const std::string &name, std::uint32_t size, const std::string &data, unsigned attr = 0x20,
                     int nameSize = -1)
{
    // 31 + name length counts the bytes after the first four, up to the end of the name. The
    // name-length field can be forced to another value through nameSize, while the name itself is
    // still written.
    return Bytes()
        .u16(0)
        .u16(31 + name.size())
        .u8(1)
        .u16(0)
        .u32(data.size())
        .u32(size)
        .u32(0)
        .u32(attr)
        .zeros(10)
        .u16(nameSize < 0 ? name.size() : nameSize)
        .text(name)
        .text(data);
}

std::string lzhEntry(const std::string &name, std::uint32_t size, const std::string &data,
                     const std::string &method = "-lh0-", unsigned level = 0)
{
    // The first byte, 22 + name length, counts the bytes after the first two, up to the end of the
    // 2-byte field after the name. The method text is 5 bytes, and level sits just before the name
    // length.
    return Bytes()
        .u8(22 + name.size())
        .u8(0)
        .text(method)
        .u32(data.size())
        .u32(size)
        .u32(0)
        .u8(0x20)
        .u8(level)
        .u8(name.size())
        .text(name)
        .u16(0)
        .text(data);
}

} // namespace

TEST(ArchiveType, GoesByTheExtensionAlone)
{
    // Only the last extension of the last path component counts, and its case does not matter.
    // "/a.zip/b" and "x.tar.gz" give 0, "zip" with no dot gives 0, and both separators split the
    // components.
    const std::pair<const char *, int> cases[] = {
        {"Backup.ZIP", 1}, {"x.cab", 2}, {"x.zoo", 3},       {"x.arj", 4},         {"x.arc", 5},
        {"x.rar", 6},      {"x.tar", 7}, {"x.ace", 8},       {"x.lzh", 9},         {"x.gz", 0},
        {"zip", 0},        {"", 0},      {"/a.zip/b", 0},    {"c:\\a.zip\\b.Tar", 7}, {"x.tar.gz", 0},
    };
    for (const auto &[name, type] : cases)
        EXPECT_EQ(ArchiveType(name), type) << name;
}

TEST(ClearFInfo, ResetsEveryField)
{
    // Every field is first set to a non-default value, so each check below shows a reset rather
    // than a value that was already there.
    TFInfo r;
    r.Kind = 8;
    r.Spare1 = 3;
    r.FullName = "x";
    r.Name = "y";
    r.Folder = "z";
    r.Size = r.Spare2 = r.Spare4 = 5;
    r.Date1 = r.Date2 = r.Date3 = 7.5;
    r.Attr = r.Spare3 = 9;
    r.Archive = {1, 2, 3, 4, 5, 6};
    ClearFInfo(r);
    EXPECT_EQ(r.Kind, 0);
    EXPECT_EQ(r.Spare1, 0);
    EXPECT_TRUE(r.FullName.empty() && r.Name.empty() && r.Folder.empty());
    EXPECT_EQ(r.Size, -1);
    EXPECT_EQ(r.Spare2, -1);
    EXPECT_EQ(r.Spare4, -1);
    EXPECT_EQ(r.Date1, -1.0);
    EXPECT_EQ(r.Date2, -1.0);
    EXPECT_EQ(r.Date3, -1.0);
    EXPECT_EQ(r.Attr, -1);
    EXPECT_EQ(r.Spare3, -1);
    EXPECT_EQ(r.Archive.Method + r.Archive.Version + r.Archive.Flags, 0);
    EXPECT_EQ(r.Archive.PackedSize, -1);
    EXPECT_EQ(r.Archive.CRC, -1);
    EXPECT_EQ(r.Archive.Spare, -1);

    // Each '/' becomes '\\', a doubled slash gives two backslashes, and backslashes that are
    // already there are kept.
    std::string s = "a/b\\c//";
    ConvertUnixPathToDosPath(s);
    EXPECT_EQ(s, "a\\b\\c\\\\");
}

// Archives written by the Debian archivers (see make_fixtures.sh there).
TEST(ArchiveReaders, ListArchivesMadeByOtherPrograms)
{
    TempTree t;
    struct Case
    {
        const char *file;
        std::vector<Entry> expected;
    };
    // Zip records prefix the archive path and "/" to the inner name, so the expectations need the
    // copy's real path. The other formats give bare inner names.
    const std::string zip = t.path("set.zip");
    const Case cases[] = {
        {"set.zip",
         {file(zip + "/a.txt", 6), folder(zip + "/docs"), file(zip + "/docs\\b.txt", 1000),
          folder(zip + "/docs\\sub"), file(zip + "/docs\\sub\\c.txt", 2), file(zip + "/inner.zip", 110)}},
        {"set.tar",
         {file("a.txt", 6), folder("docs\\"), file("docs\\b.txt", 1000), folder("docs\\sub\\"),
          file("docs\\sub\\c.txt", 2)}},
        // Made on a Unix host: its file mode (group-writable g.txt has bit
        // $10) is no DOS attribute byte.
        {"set.arj",
         {file("docs\\sub\\c.txt", 2), file("docs\\b.txt", 1000), file("inner.zip", 110), file("g.txt", 2),
          file("a.txt", 6)}},
        {"set.cab", {file("a.txt", 6), file("docs\\b.txt", 1000), file("docs\\sub\\c.txt", 2)}},
        {"set.arc", {file("a.txt", 6), file("b.txt", 1000)}},
        {"set0.lzh", {file("a.txt", 6), file("docs\\b.txt", 1000)}},
        // Level 1 keeps the folder in an extended header, which is not read.
        {"set1.lzh", {file("a.txt", 6), file("b.txt", 1000)}},
        // Level 2 headers are not understood: nothing rather than garbage.
        {"set2.lzh", {}},
    };
    for (const Case &c : cases) {
        const std::string path = t.path(c.file);
        // The fixture is copied into the temporary tree so that each record's Folder can be
        // compared with a known path.
        ASSERT_TRUE(QFile::copy(QString::fromStdString(testDataPath(std::string("archives/") + c.file)),
                                QString::fromStdString(path)))
            << c.file;
        const Listing l = listArchive(path);
        EXPECT_EQ(entries(l), c.expected) << c.file;
        for (const TFInfo &r : l.records) {
            EXPECT_EQ(r.Folder, path);
            EXPECT_EQ(r.Date1, -1.0);
            EXPECT_TRUE(r.Name.empty());
        }
    }
}

TEST(ArchiveReaders, ZipListsOneFolderUnlessSubFoldersAreAsked)
{
    TempTree t;
    const std::string zip = t.path("set.zip");
    QFile::copy(QString::fromStdString(testDataPath("archives/set.zip")), QString::fromStdString(zip));

    // Without subfolders only the root level is listed. docs appears as a folder without a
    // trailing separator.
    EXPECT_EQ(entries(listArchive(zip, false)),
              (std::vector<Entry>{file(zip + "/a.txt", 6), folder(zip + "/docs"), file(zip + "/inner.zip", 110)}));
    // The folder inside the archive is found whatever the case of its letters.
    EXPECT_EQ(entries(listArchive(zip + "/Docs", false)),
              (std::vector<Entry>{file(zip + "/docs\\b.txt", 1000), folder(zip + "/docs\\sub")}));
    EXPECT_EQ(entries(listArchive(zip + "/DOCS/sub/", false)),
              (std::vector<Entry>{file(zip + "/docs\\sub\\c.txt", 2)}));
    // An inner path that matches no folder lists nothing rather than the root.
    EXPECT_TRUE(listArchive(zip + "/nothing", false).records.empty());
    // With subfolders the whole archive is listed, whatever the inner path.
    EXPECT_EQ(listArchive(zip + "/docs", true).records.size(), 6u);
}

TEST(ArchiveReaders, ZipRecordCarriesTheLocalHeaderFields)
{
    TempTree t;
    // Flags 0x0800 are carried over unchanged. The trailing central record must not add a fourth
    // entry.
    const std::string zip = t.file("x.zip", zipEntry("a/b.txt", 1000, "packed", 0x0800) + zipEntry("", 0, "")
                                                + zipEntry("docs/", 0, "") + zipCentral);
    const Listing l = listArchive(zip);
    ASSERT_EQ(l.records.size(), 3u);
    const TFInfo &r = l.records[0];
    // The inner '/' becomes '\\' after the "/" that joins the archive path, while the line shows
    // only the last component.
    EXPECT_EQ(r.FullName, zip + "/a\\b.txt");
    EXPECT_EQ(l.lines[0], "b.txt");
    EXPECT_EQ(r.Folder, zip);
    EXPECT_EQ(r.Size, 1000);
    EXPECT_EQ(r.Archive.Version, 20);
    EXPECT_EQ(r.Archive.Flags, 0x0800);
    EXPECT_EQ(r.Archive.Method, 8);
    EXPECT_EQ(r.Archive.PackedSize, 6);
    EXPECT_EQ(r.Archive.CRC, 0x12345678);
    EXPECT_EQ(r.Archive.Spare, -1);
    // An empty name is a file entry; a name ending in "/" a folder.
    EXPECT_EQ(entries(l)[1], file(zip + "/", 0));
    EXPECT_EQ(entries(l)[2], folder(zip + "/docs"));
}

TEST(ArchiveReaders, ZipWithDataDescriptorsListsItsFirstEntryOnly)
{
    TempTree t;
    // Sizes deferred to a descriptor: the data is taken for the next header.
    const std::string zip =
        t.file("d.zip", zipEntry("a.txt", 0, "", 0x0008) + "data" + Bytes().u32(0x08074B50).zeros(12).s
                            + zipEntry("b.txt", 0, "", 0x0008) + "data");
    EXPECT_EQ(entries(listArchive(zip)), std::vector<Entry>{file(zip + "/a.txt", 0)});
}

TEST(ArchiveReaders, TarFullNameAndFolderAgainstZip)
{
    TempTree t;
    const std::string tar = t.file("set.tar", tarEntry("a/b.txt", octal(3), "abc") + tarEnd);
    const Listing l = listArchive(tar);
    ASSERT_EQ(l.records.size(), 1u);
    // Unlike zip, the tar FullName has no archive-path prefix, while Folder is still the archive.
    EXPECT_EQ(l.records[0].FullName, "a\\b.txt");
    EXPECT_EQ(l.records[0].Folder, tar);
    EXPECT_EQ(l.lines[0], "b.txt");
}

TEST(ArchiveReaders, TarSizesFoldersAndMagic)
{
    TempTree t;
    const std::string gnu = t.file(
        "g.tar", tarEntry("docs/", octal(0), "", '5') + tarEntry("docs/n.txt", "00000001750", std::string(1000, 'n'))
                     + tarEntry("././@LongLink", octal(5), "long\n", 'L') + tarEnd);
    EXPECT_EQ(entries(listArchive(gnu)),
              (std::vector<Entry>{folder("docs\\"), file("docs\\n.txt", 1000), file(".\\.\\@LongLink", 5)}));

    // The 8-byte magic "ustar\0" "00" differs from the default, and nothing is listed for it.
    const std::string posix = t.file("p.tar", tarEntry("a.txt", octal(1), "a", '0', std::string("ustar\0" "00", 8)));
    EXPECT_TRUE(listArchive(posix).records.empty());
}

TEST(ArchiveReaders, TarSizeThatIsNoDecimalNumberRaises)
{
    TempTree t;
    const std::string first = tarEntry("a.txt", octal(1), "a");
    // Entries of about 282 MiB and up: the octal digits read as a decimal
    // number exceed 32 bits.
    const std::string cases[] = {"20000000000", "", "12a"};
    for (const std::string &size : cases) {
        // The valid first entry comes before the bad one, so the test can check what is kept when
        // the second entry raises.
        const std::string tar = t.file("bad.tar", first + tarEntry("b.txt", size, "") + tarEnd);
        TStringList list;
        TFListInfo info;
        // FList is called directly so that the list and its update bracket can still be inspected
        // after the throw.
        EXPECT_THROW(FList(info, tar, "*", -1, list, {foArchiveFolders}, 0), EConvertError) << size;
        EXPECT_EQ(list.Count(), 1) << "the entry before stays";
        EXPECT_EQ(list.UpdateCount(), 0) << "the update bracket is closed";
    }
}

TEST(ArchiveReaders, CabListsExactlyItsFileCount)
{
    TempTree t;
    // Both entries come out in header order, and the name keeps its backslash.
    const std::string two = t.file("two.cab", cabArchive({{"a.txt", 5}, {"d\\b.txt", 7}}));
    EXPECT_EQ(entries(listArchive(two)), (std::vector<Entry>{file("a.txt", 5), file("d\\b.txt", 7)}));
    // With the count field 0, the file entry that follows is not listed.
    const std::string none = t.file("none.cab", cabArchive({{"a.txt", 5}}, 0));
    EXPECT_TRUE(listArchive(none).records.empty());
    // Only the first four bytes change, and the wrong signature lists nothing.
    const std::string bad = t.file("bad.cab", "MSCX" + cabArchive({{"a.txt", 5}}).substr(4));
    EXPECT_TRUE(listArchive(bad).records.empty());
}

TEST(ArchiveReaders, ZooFollowsItsChainAndEndsWhenItLoops)
{
    TempTree t;
    // The second entry has no name; the third points back to the first.
    const std::uint32_t e1 = 34, e2 = 98, e3 = 162;
    const std::string path = t.file("x.zoo", Bytes()
                                                 .text(zooHeader(e1))
                                                 .text(zooEntry(e2, 11, "one.txt"))
                                                 .to(e2)
                                                 .text(zooEntry(e3, 0, ""))
                                                 .to(e3)
                                                 .text(zooEntry(e1, 33, "d/three", '\x1f'))
                                                 .text("tail")
                                                 .s);
    // The nameless entry is skipped, the walk stops when it gets back to 34, and the trailing
    // "tail" is never read.
    EXPECT_EQ(entries(listArchive(path)), (std::vector<Entry>{file("one.txt", 11), file("d\\three", 33)}));

    // An entry that names itself as the next one.
    const std::string self = t.file("self.zoo", zooHeader(34) + zooEntry(34, 1, "a"));
    EXPECT_EQ(entries(listArchive(self)), std::vector<Entry>{file("a", 1)});
    // The end of a chain: an entry whose next is 0 leads to the header.
    const std::string ends = t.file("end.zoo", zooHeader(34) + zooEntry(0, 1, "a"));
    EXPECT_EQ(entries(listArchive(ends)), std::vector<Entry>{file("a", 1)});
}

TEST(ArchiveReaders, ArjTakesAttributesFromTheFileAttributeField)
{
    TempTree t;
    const std::string arj = t.file(
        "x.arj", arjMain() + arjLocal("a.txt", 6, "abcdef", 0x21) + arjLocal("dir", 0, "", 0x10)
                     + arjLocal("far.txt", 9, "xyz", 0x20, 0, 0x08)
                     // Unix host: the field holds the file mode (0664 here).
                     + arjLocal("u/g.txt", 2, "g", 0xB4, 2) + arjLocal("u/dir", 0, "", 0xFD, 2, 0, 3) + arjEnd);
    const Listing l = listArchive(arj);
    EXPECT_EQ(entries(l), (std::vector<Entry>{{"a.txt", fkFile, 6, 2048 + 0x21},
                                               {"dir", fkFolder, 0, 2048 + 0x10},
                                               {"far.txt", fkFile, 9, 2048 + 0x20},
                                               {"u\\g.txt", fkFile, 2, 2048},
                                               {"u\\dir", fkFolder, 0, 2048 + 0x10}}));
    ASSERT_EQ(l.records.size(), 5u);
    // The packed size comes from offset 12, and the zero CRC field still reads as -1.
    EXPECT_EQ(l.records[0].Archive.PackedSize, 6);
    EXPECT_EQ(l.records[0].Archive.CRC, -1);

    // A local block after the end block is not listed.
    const std::string empty = t.file("e.arj", arjMain() + arjEnd + arjLocal("a.txt", 1, "a"));
    EXPECT_TRUE(listArchive(empty).records.empty());
    // The id bytes 60 EB do not match, so nothing is listed.
    const std::string wrong = t.file("w.arj", "\x60\xEB" + arjMain().substr(2) + arjLocal("a.txt", 1, "a"));
    EXPECT_TRUE(listArchive(wrong).records.empty());
}

TEST(ArchiveReaders, ArcWalksUntilTheEndMark)
{
    TempTree t;
    // The name ends at its NUL inside the 13-byte field, and a name of exactly 13 characters fills
    // the field. The "\x1a\0" marker ends the walk before late.txt.
    const std::string arc = t.file("x.arc", arcEntry(std::string("a.txt\0zzzzzzz", 13), 6, "abc")
                                                + arcEntry("thirteen.char", 2, "b") + std::string("\x1a\0", 2)
                                                + arcEntry("late.txt", 1, "c"));
    EXPECT_EQ(entries(listArchive(arc)), (std::vector<Entry>{file("a.txt", 6), file("thirteen.char", 2)}));
    for (const char *mark : {"HP", "ST"}) {
        // Here the byte after the marker, the method, is 'H' or 'S', and nothing is listed for
        // either.
        const std::string other = t.file("o.arc", std::string("\x1a") + mark + arcEntry("a.txt", 1, "a"));
        EXPECT_TRUE(listArchive(other).records.empty()) << mark;
    }
}

TEST(ArchiveReaders, RarBlocks)
{
    TempTree t;
    const std::string rar = t.file(
        "x.rar", rarSignature + rarMain + rarFile("d", 0, "", 0xE0) + rarFile("d/big.bin", 100, "12345", 0xC0)
                     + rarFile("", 7, "nameless") + Bytes().u16(0).u8(0x77).u16(0).u16(11).u32(4).text("skip").s
                     + rarFile("last", 3, "abc") + rarEnd);
    EXPECT_EQ(entries(listArchive(rar)),
              (std::vector<Entry>{folder("d"), file("d\\big.bin", 100), file("last", 3)}));

    // A block of header size 0 would be read again and again.
    const std::string stuck =
        t.file("s.rar", rarSignature + rarFile("a", 1, "a") + Bytes().u16(0).u8(0x7A).u16(0).u16(0).s
                            + rarFile("b", 1, "b"));
    EXPECT_EQ(entries(listArchive(stuck)), std::vector<Entry>{file("a", 1)});
    // A changed last signature byte makes the whole archive unlisted.
    const std::string bad = t.file("b.rar", "Rar!\x1a\x07\x01" + rarFile("a", 1, "a"));
    EXPECT_TRUE(listArchive(bad).records.empty());
}

TEST(ArchiveReaders, AceBlocks)
{
    TempTree t;
    const std::string ace =
        t.file("x.ace", aceHeader() + aceBlock("a.txt", 6, "abc", 0x21) + aceBlock("dir", 0, "", 0x10)
                            + aceBlock("", 4, "data", 0x20, 0x8000) + aceBlock("stop", 1, "s", 0x20, 0xFFFF)
                            + aceBlock("late", 1, "l"));
    EXPECT_EQ(entries(listArchive(ace)), (std::vector<Entry>{{"a.txt", fkFile, 6, 2048 + 0x21},
                                                              {"dir", fkFolder, 0, 2048 + 0x10},
                                                              {"", fkFile, 4, 2048 + 0x20}}));
    // A misspelled signature lists nothing.
    const std::string bad = t.file("b.ace", Bytes().u16(0).u16(20).u8(0).u16(0).text("**ACF**").to(24).s);
    EXPECT_TRUE(listArchive(bad).records.empty());
}

TEST(ArchiveReaders, LzhHeadersOfLevelsZeroAndOne)
{
    TempTree t;
    // The second entry uses method "-lz5-" at level 1. A single zero byte then ends the archive
    // before "late".
    const std::string lzh = t.file("x.lzh", lzhEntry("a.txt", 6, "abc") + lzhEntry("d\\b.txt", 9, "", "-lz5-", 1)
                                                + std::string(1, '\0') + lzhEntry("late", 1, "l"));
    EXPECT_EQ(entries(listArchive(lzh)), (std::vector<Entry>{file("a.txt", 6), file("d\\b.txt", 9)}));
    // Method "-pm0-" ends the walk at the second entry.
    const std::string other = t.file("o.lzh", lzhEntry("a.txt", 6, "abc") + lzhEntry("b", 1, "b", "-pm0-"));
    EXPECT_EQ(entries(listArchive(other)), std::vector<Entry>{file("a.txt", 6)});
    // An entry with an empty name ends the listing before any record is made.
    const std::string noName = t.file("n.lzh", lzhEntry("", 6, "abc"));
    EXPECT_TRUE(listArchive(noName).records.empty());
}

// Every prefix of an archive lists a prefix of its entries: a header cut
// off by the end of the file lists nothing and ends the walk.
TEST(ArchiveReaders, CutOffArchivesListAPrefixOfTheirEntries)
{
    TempTree t;
    const std::pair<std::string, std::string> archives[] = {
        {"z.zip", zipEntry("a.txt", 3, "abc") + zipEntry("dir/b.txt", 2, "xy") + zipCentral},
        {"c.cab", cabArchive({{"a.txt", 5}, {"b.txt", 7}})},
        {"o.zoo", zooHeader(34) + zooEntry(78, 1, "a.txt") + zooEntry(0, 2, "b.txt")},
        {"j.arj", arjMain() + arjLocal("a.txt", 3, "abc") + arjLocal("b.txt", 1, "b") + arjEnd},
        {"r.arc", arcEntry("a.txt", 3, "abc") + arcEntry("b.txt", 1, "b") + arcEnd},
        {"r.rar", rarSignature + rarMain + rarFile("a.txt", 3, "abc") + rarFile("b.txt", 1, "b") + rarEnd},
        {"t.tar", tarEntry("a.txt", octal(3), "abc") + tarEntry("b.txt", octal(1), "b") + tarEnd},
        {"e.ace", aceHeader() + aceBlock("a.txt", 3, "abc") + aceBlock("b.txt", 1, "b")},
        {"h.lzh", lzhEntry("a.txt", 3, "abc") + lzhEntry("b.txt", 1, "b") + std::string(1, '\0')},
    };
    for (const auto &[name, bytes] : archives) {
        const std::vector<Entry> whole = entries(listArchive(t.file(name, bytes)));
        ASSERT_EQ(whole.size(), 2u) << name;
        // Tries every length from 0 to one byte short of the whole file. Each cut must give at
        // most the full entries, in the same order.
        for (std::size_t len = 0; len < bytes.size(); ++len) {
            const std::vector<Entry> part = entries(listArchive(t.file(name, bytes.substr(0, len))));
            ASSERT_LE(part.size(), whole.size()) << name << " cut at " << len;
            EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin())) << name << " cut at " << len;
        }
    }
}

TEST(AddArchiveFiles, FindsTheArchiveInAPathAndNothingElse)
{
    TempTree t;
    t.file("set.zip", zipEntry("docs/old/a.txt", 1, "a") + zipEntry("docs/b.txt", 1, "b"));
    // The listed path runs on into the archive.
    EXPECT_EQ(listArchive(t.path("set.zip/docs/old"), false).lines, std::vector<std::string>{"a.txt"});
    EXPECT_EQ(listArchive(t.path("set.zip\\docs"), false).lines, std::vector<std::string>{"b.txt"});

    // A real folder named like an archive is walked as a folder: its in.zip opens, and a missing
    // name in it lists nothing.
    t.folder("dir.zip");
    t.file("dir.zip/in.zip", zipEntry("x", 1, "x"));
    EXPECT_EQ(listArchive(t.path("dir.zip/in.zip"), false).lines, std::vector<std::string>{"x"});
    EXPECT_TRUE(listArchive(t.path("dir.zip/nothing"), false).lines.empty()) << "a folder with an archive's name";
    // Zip content under a .txt name is not read as an archive.
    t.file("plain.txt", zipEntry("x", 1, "x"));
    EXPECT_TRUE(listArchive(t.path("plain.txt")).lines.empty()) << "an extension outside the list";
    EXPECT_TRUE(listArchive(t.path("missing.zip/x")).lines.empty());
    EXPECT_TRUE(listArchive(t.path("set.zip.zip")).lines.empty());

    // A named pipe is not opened: reading it would wait for a writer.
    ASSERT_EQ(::mkfifo(t.path("pipe.tar").c_str(), 0644), 0);
    EXPECT_TRUE(listArchive(t.path("pipe.tar")).lines.empty());
}

TEST(FListArchives, ArchiveFilesInAFolderWalk)
{
    TempTree t;
    t.file("a.zip", zipEntry("inner.tar", 1, "x") + zipEntry("n.txt", 1, "n"));
    t.file("b.txt", "b");
    t.folder("sub.d");
    t.file("sub.d/c.TAR", tarEntry("t.txt", octal(1), "t") + tarEnd);

    // Archive files get kind 7; with subfolders their entries follow them.
    Listing flat = listWith(t.root(), "*", {foArchiveFolders, foAddInfo});
    std::sort(flat.lines.begin(), flat.lines.end());
    EXPECT_EQ(flat.lines, (std::vector<std::string>{"a.zip", "b.txt", "sub.d"}));
    for (const TFInfo &r : flat.records)
        EXPECT_EQ(r.Kind, r.Name == "a.zip" ? fkArchive : r.Name == "b.txt" ? fkFile : fkFolder);

    // The seven lines are a.zip, inner.tar, n.txt, b.txt, sub.d, c.TAR and t.txt.
    const Listing deep = listWith(t.root(), "*", {foArchiveFolders, foSubFolders});
    auto after = [&](const std::string &owner, const std::string &entry) {
        const auto o = std::find(deep.lines.begin(), deep.lines.end(), owner);
        // True only if the owner's line is directly followed by the entry's line.
        return o != deep.lines.end() && o + 1 != deep.lines.end() && *(o + 1) == entry;
    };
    EXPECT_TRUE(after("a.zip", "inner.tar"));
    EXPECT_TRUE(after("c.TAR", "t.txt"));
    EXPECT_EQ(deep.lines.size(), 7u) << "an archive inside an archive is not opened";

    // Without archive folders an archive is a plain file.
    const Listing plain = listWith(t.root(), "*", {foAddInfo});
    for (const TFInfo &r : plain.records)
        EXPECT_NE(r.Kind, fkArchive);
}

TEST(FListArchives, AListedArchiveIsReadOnce)
{
    TempTree t;
    const std::string zip = t.file("a.zip", zipEntry("x.txt", 1, "x"));
    // With foAddSelf the archive line comes first and its entry follows once.
    const Listing l = listWith(zip, "*", {foArchiveFolders, foAddSelf, foSubFolders});
    EXPECT_EQ(l.lines, (std::vector<std::string>{"a.zip", "x.txt"}));
    // A mask path reads each archive it finds once too.
    const Listing m = listWith(t.path("*.zip"), "*", {foArchiveFolders, foAddSelf, foSubFolders});
    EXPECT_EQ(m.lines, (std::vector<std::string>{"a.zip", "x.txt"}));
}

TEST(FListArchives, FilterAndTotalsCoverArchiveEntries)
{
    TempTree t;
    const std::string tar = t.file(
        "x.tar", tarEntry("d/", octal(0), "", '5') + tarEntry("d/a.txt", octal(10), std::string(10, 'a'))
                     + tarEntry("d/b.bin", octal(20), std::string(20, 'b')) + tarEnd);
    // The mask applies to the inner names, and foAddPath puts the inner path into each line.
    const Listing l = listWith(tar, "*.txt", {foArchiveFolders, foAddPath});
    EXPECT_EQ(l.lines, std::vector<std::string>{"d\\a.txt"});
    // Only the matched 10-byte entry counts, not the 20-byte one.
    EXPECT_EQ(l.info.TotalSize, 10);
    EXPECT_EQ(l.info.MinDate1, -1.0) << "archive entries count with their -1 dates";
    EXPECT_EQ(l.info.Attr, 2048);
    // An attribute filter must allow the archive bit.
    EXPECT_TRUE(listWith(tar, FFilter("*", 0x3F, "", -1), {foArchiveFolders}).lines.empty());
    // 0x800 | 0x10 lets through the folder d and both files, which makes 3.
    EXPECT_EQ(listWith(tar, FFilter("*", 0x800 | 0x10, "", -1), {foArchiveFolders}).lines.size(), 3u);
}
