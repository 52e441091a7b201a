/*
 * Tests for path-name helpers that treat names as bytes and accept both '/' and '\\' as folder
 * delimiters. They cover joining and splitting names, changing extensions, mask and extension
 * matching, size formatting, random file names, the TMPDIR fallback, FSize, the program's own
 * folder and freeing objects held by a string list. Two small case structs drive the table tests,
 * and TmpDirRestorer and latinFolder set up environment and non-UTF-8 folders for the tests that
 * need them.
 */
#include "tools/file_names.h"

#include "tools/masks.h"
#include "tools/strings_list.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include <sys/stat.h>

namespace {

struct TextCase
{
    // Two inputs and the expected text; tests with one input leave b empty.
    std::string a, b, expected;
};

// A file name, a list of masks or extensions, and whether the name is in it.
struct ListCase
{
    std::string file, list;
    bool in;
};

TEST(AddFolder, JoinsWithOneSlashUnlessTheFolderEndsInADelimiter)
{
    // A '/' is added unless the folder ends in '/' or '\\', even when the folder is empty or the
    // name already starts with '/', so "/a" and "/x" give "/a//x".
    const TextCase cases[] = {
        {"", "x", "/x"}, {"/a/", "x", "/a/x"}, {"/a\\", "x", "/a\\x"}, {"/a", "/x", "/a//x"},
        {"a", "", "a/"}, {"", "", "/"},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(AddFolder(c.a, c.b), c.expected) << "'" << c.a << "' + '" << c.b << "'";
}

TEST(ChangeFileExt, ReplacesOnlyAnExtensionOfTheNamePart)
{
    // The extension starts at the last dot of the name part only. A name that begins with its only
    // dot, such as ".profile" or ".h" after "d\\", has none, so the new extension is appended. A
    // missing leading dot is added, "" removes the extension, and "..x" already starts with a dot,
    // so it is used as it is.
    const TextCase cases[] = {
        {"a.b.c", "x", "a.b.x"},          {"a", ".x", "a.x"},           {"a.b", "", "a"},
        {".profile", "x", ".profile.x"},  {"dir.v/file", "x", "dir.v/file.x"}, {"file.", "x", "file.x"},
        {"dir.v\\file", "x", "dir.v\\file.x"}, {"/a/.hidden", "", "/a/.hidden"}, {"d\\.h", "x", "d\\.h.x"},
        {"", "x", ".x"},                  {"a.b", "..x", "a..x"},       {"/p/skin.Skin", "jpg", "/p/skin.jpg"},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(ChangeFileExt(c.a, c.b), c.expected) << "'" << c.a << "' with '" << c.b << "'";
}

TEST(ExtractFileNameExcludeExt, NamePartWithoutItsExtension)
{
    // "/a/" has an empty name part and therefore gives "".
    const TextCase cases[] = {
        {"/a/b.c.d", "", "b.c"}, {"/a/.hidden", "", ".hidden"}, {"/a/b", "", "b"},
        {"a\\b.txt", "", "b"},   {"dir.v/file", "", "file"},    {"/a/", "", ""},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(ExtractFileNameExcludeExt(c.a), c.expected) << c.a;
}

TEST(FileBeside, NameInTheFolderOfTheFile)
{
    // The name replaces everything after the last delimiter of the path; a path without a
    // delimiter gives the bare name.
    const TextCase cases[] = {
        {"/opt/bin/editor", "tarvik.lst", "/opt/bin/tarvik.lst"}, {"editor", "tarvik.lst", "tarvik.lst"},
        {"/editor", "a", "/a"}, {"c:\\x\\s.Skin", "Value.png", "c:\\x\\Value.png"},
        {"/caf\xe9/s.Skin", "s#1.Part", "/caf\xe9/s#1.Part"},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(FileBeside(c.a, c.b), c.expected) << c.a;
}

TEST(ChangeFileDir, PutsTheNamePartIntoTheFolder)
{
    EXPECT_EQ(ChangeFileDir("/a/b.txt", "/c"), "/c/b.txt");
    // An empty folder still gets the joining '/', as in AddFolder.
    EXPECT_EQ(ChangeFileDir("x\\y.z", ""), "/y.z");
    EXPECT_EQ(ChangeFileDir("name", "/c/"), "/c/name");
}

TEST(FIsInMask, TriesTheTrimmedMasksAgainstTheNamePart)
{
    // Masks split at ';', are trimmed and are compared without case against the name part only, so
    // a folder named "x.skin" does not match. An empty or blank list matches nothing, and an empty
    // entry does not stop the search from going on to the later masks.
    const ListCase cases[] = {
        {"/x/Test.SKIN", "*.Skin;*.Part", true},
        {"/x/Test.SKIN", " *.Part ; *.skin ", true},
        {"/x/Test.SKIN", "", false},
        {"/x/Test.SKIN", " ", false},
        {"/x.skin/Test", "*.skin", false},
        {"c:\\x\\a.part", "a.*", true},
        {"/x/Test.SKIN", "*.Part;;Test*", true},
    };
    for (const ListCase &c : cases)
        EXPECT_EQ(FIsInMask(c.file, c.list, TCharSet(";")), c.in) << c.file << " in '" << c.list << "'";
}

TEST(FIsInType, ExtensionsWithOrWithoutTheirDot)
{
    // Only the last extension counts, compared without case and with or without its dot. The empty
    // entry of "png," matches the empty extension of "x.", but an empty list has no entries at
    // all.
    const ListCase cases[] = {
        {"/p/x.JPG", "jpg", true}, {"/p/x.jpg", ".Jpg", true}, {"/p/x.jpeg", "jpg", false},
        {"/p/x.", "png,", true},   {"/p/x.b", "png,", false},  {"/p/x.", "", false},
        {"/p/x.tar.gz", "gz", true}, {"/p/x.tar.gz", "tar", false},
    };
    for (const ListCase &c : cases)
        EXPECT_EQ(FIsInType(c.file, c.list, TCharSet(",")), c.in) << c.file << " in '" << c.list << "'";
}

TEST(FTypeIndex, IndexOfTheFirstListTheNameIsIn)
{
    const std::vector<std::string> types{"Skin, Part", "jpg, jpeg"};
    struct Case
    {
        std::string file;
        int32_t index;
    } cases[] = {
        {"a.JPEG", 1}, {"a.Skin.bak", -1}, {"/p/x.part", 0}, {".jpg", 1}, {"/p/a.skin", 0},
        {"/p/a", -1},  {"a;jpg", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FTypeIndex(c.file, types), c.index) << c.file;
    EXPECT_EQ(FTypeIndex("a.jpg", {}), -1);
    // "x;b" counts as containing b, so list 0 wins over list 1.
    EXPECT_EQ(FTypeIndex("a.b", {"x;b", "b"}), 0);
}

TEST(FileMasks, MalformedMaskReachesTheCaller)
{
    // A malformed mask throws EMaskError to the caller instead of being treated as a non-match.
    EXPECT_THROW(FIsInMask("/x/a", "*.b;[a", TCharSet(";")), EMaskError);
    EXPECT_THROW(FIsInType("/x/a", "[]", TCharSet(",")), EMaskError);
    EXPECT_THROW(FTypeIndex("/x/a", {"[!]"}), EMaskError);
    // Stops at the first mask that matches, before the malformed one.
    EXPECT_TRUE(FIsInMask("/x/a", "a;[", TCharSet(";")));
}

TEST(FSizeToStr, LargestUnitNotAboveTheSize)
{
    struct Case
    {
        int64_t size;
        uint8_t decimals;
        // The unit steps by 1024 and is the largest not above the size. 0 and negative sizes give
        // "-", plain bytes ignore the decimals, and 1048575 is still in kb, so 1023.999 rounds to
        // "1024 kb". INT64_MAX is just under 2^63, and 2^63 / 2^50 = 8192, so it shows as "8192
        // pb".
        std::string text;
    } cases[] = {
        {0, 1, "-"},
        {-5, 1, "-"},
        {1, 2, "1 b"},
        {1023, 0, "1023 b"},
        {1023, 3, "1023 b"},
        {1024, 1, "1.0 kb"},
        {1536, 2, "1.50 kb"},
        {1536, 0, "2 kb"},
        {1048575, 0, "1024 kb"},
        {1048576, 0, "1 mb"},
        {int64_t(3) << 30, 1, "3.0 gb"},
        {int64_t(1) << 40, 0, "1 tb"},
        {int64_t(1) << 50, 1, "1.0 pb"},
        {INT64_MAX, 0, "8192 pb"},
        // Exact halves round to the even digit.
        {1280, 1, "1.2 kb"},
        {1792, 1, "1.8 kb"},
        {2560, 0, "2 kb"},
        {3584, 0, "4 kb"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FSizeToStr(c.size, c.decimals), c.text) << c.size << " with " << int(c.decimals);
    // Even 255 decimals are all written out.
    EXPECT_EQ(FSizeToStr(1024, 255), "1." + std::string(255, '0') + " kb");
}

TEST(FRandom, JoinsFolderPrefixRandomCharactersSuffixAndExtension)
{
    // The extension gains a dot unless it already has one, and an empty extension adds no dot.
    EXPECT_EQ(FRandom("tmp", "/w", "x", "", 0), "/w/x.tmp");
    EXPECT_EQ(FRandom(".tmp", "/w", "x", "", 0), "/w/x.tmp");
    // A folder ending in '/' gets no second slash, and a negative count draws no characters.
    EXPECT_EQ(FRandom("tmp", "/w/", "x", ".", -3), "/w/x.tmp");
    EXPECT_EQ(FRandom("", "/w", "p", "s", 0), "/w/ps");

    // 3000 draws make the range checks below, including the check that every end is reached,
    // practically certain to hold.
    const std::string path = FRandom("e", "/w", "pre-", "-suf", 3000);
    ASSERT_EQ(path.size(), std::string("/w/pre--suf.e").size() + 3000);
    ASSERT_EQ(path.substr(0, 7), "/w/pre-");
    ASSERT_EQ(path.substr(path.size() - 6), "-suf.e");
    const std::string drawn = path.substr(7, 3000);
    for (char ch : drawn)
        ASSERT_TRUE((ch >= 'A' && ch <= 'Y') || (ch >= 'a' && ch <= 'y') || (ch >= '0' && ch <= '8')) << ch;
    // Every end of each range is reached.
    for (char ch : {'A', 'Y', 'a', 'y', '0', '8'})
        EXPECT_NE(drawn.find(ch), std::string::npos) << ch;
    // Two draws of 16 characters are expected to differ.
    EXPECT_NE(FRandom("", "/w", "", "", 16), FRandom("", "/w", "", "", 16));
}

// Restores TMPDIR as it was when the test began.
class TmpDirRestorer
{
public:
    TmpDirRestorer()
    {
        if (const char *v = std::getenv("TMPDIR"))
            saved_ = v;
    }
    ~TmpDirRestorer()
    {
        if (saved_)
            setenv("TMPDIR", saved_->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

private:
    // The optional tells an unset TMPDIR apart from an empty one, so each is restored as it was.
    std::optional<std::string> saved_;
};

// A folder whose name holds the byte 0xE9, which is not UTF-8.
std::string latinFolder(const QTemporaryDir &dir, const std::string &name = "caf\xe9")
{
    // encodeName gives the path's bytes, so mkdir gets the same bytes the helpers work with.
    const std::string folder = AddFolder(QFile::encodeName(dir.path()).toStdString(), name);
    EXPECT_EQ(mkdir(folder.c_str(), 0700), 0) << folder;
    return folder;
}

TEST(FRandom, AnEmptyFolderIsTmpdirWhenItNamesAFolderElseTmp)
{
    TmpDirRestorer restore;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string latin = latinFolder(dir);
    const std::string file = AddFolder(latin, "file");
    std::ofstream(file) << "x";
    const struct
    {
        std::optional<std::string> tmpdir;  // none: unset
        std::string folder;
    } cases[] = {
        {latin, latin},
        {latin + "/", latin + "/"},
        {std::nullopt, "/tmp"},
        {"", "/tmp"},
        {"/no/such/folder", "/tmp"},
        {file, "/tmp"},
    };
    // TMPDIR is used as it is, trailing '/' included, only when it names an existing folder. An
    // unset or empty value, a missing folder or a plain file all fall back to "/tmp".
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tmpdir.value_or("(unset)"));
        if (c.tmpdir)
            setenv("TMPDIR", c.tmpdir->c_str(), 1);
        else
            unsetenv("TMPDIR");
        EXPECT_EQ(FRandom("tmp", "", "x", "", 0), AddFolder(c.folder, "x.tmp"));
    }
}

TEST(FSize, LengthOfAFileAndErrorsForWhatCannotBeRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    const std::string five = AddFolder(folder, "five.bin");
    const std::string empty = AddFolder(folder, "empty");
    {
        QFile f(QFile::decodeName(QByteArray::fromStdString(five)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("12\0" "45", 5);
        QFile e(QFile::decodeName(QByteArray::fromStdString(empty)));
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(FSize(five), 5);
    EXPECT_EQ(FSize(empty), 0);
    EXPECT_THROW(FSize(AddFolder(folder, "missing")), std::runtime_error);
    EXPECT_THROW(FSize(folder), std::runtime_error);
    // A name with byte 0 inside must throw rather than be cut at that byte to the real file's
    // name.
    EXPECT_THROW(FSize(five + std::string(1, '\0') + "x"), std::runtime_error);

    const std::string latin = AddFolder(latinFolder(dir), "\xe9t\xe9.bin");
    std::ofstream(latin, std::ios::binary) << "abc";
    EXPECT_EQ(FSize(latin), 3);
    // A FIFO is measured without waiting for a writer.
    const std::string fifo = AddFolder(folder, "fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(FSize(fifo), 0);
}

TEST(SelfFolder, NameInTheFolderOfTheStartPath)
{
    const std::string start = QFile::encodeName(QCoreApplication::arguments().first()).toStdString();
    // Everything up to and including the last delimiter of argv[0]; a start path with no delimiter
    // would leave this empty and the test would stop.
    const std::string folder = start.substr(0, start.find_last_of("/\\") + 1);
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(SelfFolder(""), folder);
    EXPECT_EQ(SelfFolder("tarvik.lst"), folder + "tarvik.lst");
}

// The start path's bytes reach the result as they are; a start path without
// a folder (found through the search path) gives the executable's folder.
TEST(SelfFolder, KeepsTheBytesOfTheRecordedStartPath)
{
    const std::string executable = SelfExecutable();
    ASSERT_FALSE(executable.empty());
    const std::string ownFolder = executable.substr(0, executable.rfind('/') + 1);
    const struct
    {
        std::string start, folder;
    } cases[] = {
        {"/opt/caf\xe9/pellix-skin-editor", "/opt/caf\xe9/"},
        {"caf\xe9\\bin\\editor", "caf\xe9\\bin\\"},
        {"pellix-skin-editor", ownFolder},
        {"", ownFolder},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start);
        // A recorded start path with a folder gives that folder byte for byte. Without a folder,
        // the executable's own folder is used.
        SetStartPath(c.start);
        EXPECT_EQ(SelfFolder(""), c.folder);
        EXPECT_EQ(SelfFolder("tarvik.lst"), c.folder + "tarvik.lst");
    }
    // Restores the real start path so that later tests see the normal SelfFolder.
    SetStartPath(QFile::encodeName(QCoreApplication::arguments().first()).toStdString());
}

TEST(StrsFreeObject, ReleasesTheBlocksAndKeepsTheLines)
{
    TStringList list{"a", "b", "c"};
    list.PutObject(0, ::operator new(16));
    list.PutObject(2, ::operator new(16));
    // The two blocks are released and every object slot ends up null, while the three lines stay
    // as they were.
    StrsFreeObject(list, 16);
    ASSERT_EQ(list.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.GetObject(i), nullptr) << i;
    EXPECT_EQ(list.Text(), "a\nb\nc\n");

    TStringList plain{"x", "y"};
    // With no objects stored, the call leaves the list unchanged.
    StrsFreeObject(plain);
    EXPECT_EQ(plain.Text(), "x\ny\n");
    EXPECT_EQ(plain.GetObject(0), nullptr);
}

} // namespace
