/*
 * Checks TZipWriter, which gathers files by path and writes them as one ZIP archive on Save; each
 * result is read back with the unzip tool. Entry names are the file names without folders, kept in
 * the order of adding and unique without regard to letter case. This program defines zlib's
 * deflateInit2_ itself and forwards every call, so it can count how many deflate streams a Save
 * starts. The failure cases check that a failed Save throws with the path and the system's error
 * text, and leaves any older archive and no temporary file behind.
 */
#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/zip_writer.h"
#include "tests/common/small_disk.h"

namespace {
// Atomic, since streams may be started on more than one thread while a Save runs.
std::atomic<int> deflateStarts{0};
}

// Every deflate stream this program starts, libzip's own included, begins
// here: counting them shows how often each file is compressed.
extern "C" int deflateInit2_(z_streamp stream, int level, int method, int windowBits, int memLevel, int strategy,
                             const char *version, int size)
{
    using Init = int (*)(z_streamp, int, int, int, int, int, const char *, int);
    // The next definition in the lookup order is zlib's own; it is looked up once and kept, and
    // each call is counted and then passed on unchanged.
    static const auto next = reinterpret_cast<Init>(dlsym(RTLD_NEXT, "deflateInit2_"));
    ++deflateStarts;
    return next(stream, level, method, windowBits, memLevel, strategy, version, size);
}

namespace {

struct Run
{
    int code = -1;
    std::string out;
};

// Runs an archive tool directly (no shell) and gathers its output.
Run run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    Run r;
    // A tool that does not finish within 30 seconds leaves code -1 and no output; only standard
    // output is kept.
    if (!p.waitForFinished(30000))
        return r;
    r.code = p.exitCode();
    r.out = p.readAllStandardOutput().toStdString();
    return r;
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The entry names of an archive in their stored order, as unzip lists them.
std::vector<std::string> names(const std::string &archive)
{
    // -Z1 prints just the entry names, one per line.
    const Run r = run(QStringLiteral("unzip"), {QStringLiteral("-Z1"), QString::fromStdString(archive)});
    std::vector<std::string> list;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        list.push_back(line);
    return list;
}

std::string entry(const std::string &archive, const std::string &name)
{
    return run(QStringLiteral("unzip"),
               {QStringLiteral("-p"), QString::fromStdString(archive), QString::fromStdString(name)})
        .out;
}

// "Stored" or "Defl:X" for each entry, from unzip's verbose listing.
std::vector<std::string> methods(const std::string &archive)
{
    const Run r = run(QStringLiteral("unzip"), {QStringLiteral("-v"), QString::fromStdString(archive)});
    std::vector<std::string> list;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string size, method;
        // Header and total lines have no such method field, so only entry lines are kept, in
        // archive order.
        if (fields >> size >> method && (method == "Stored" || method.rfind("Defl:", 0) == 0))
            list.push_back(method);
    }
    return list;
}

std::string comment(const std::string &archive)
{
    return run(QStringLiteral("unzip"), {QStringLiteral("-zq"), QString::fromStdString(archive)}).out;
}

class ZipWriterTest : public ::testing::Test
{
protected:
    std::string path(const std::string &name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }
    std::string file(const std::string &name, const std::string &bytes)
    {
        writeFile(path(name), bytes);
        return path(name);
    }
    // Bytes that deflate cannot shrink.
    static std::string noise(size_t size)
    {
        // The fixed seed 7 makes the bytes the same on every run, and each char keeps the low byte
        // of a 32-bit draw.
        std::mt19937 random(7);
        std::string bytes(size, '\0');
        for (char &c : bytes)
            c = char(random());
        return bytes;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(ZipWriterTest, EntriesKeepTheOrderOfAddingAndTheirContents)
{
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    const std::string text(5000, 'a');
    const std::string random = noise(3000);
    TZipWriter zip;
    EXPECT_TRUE(zip.AddFile(file("b.txt", text)));
    EXPECT_TRUE(zip.AddFile(file("sub/a.bin", random)));
    EXPECT_TRUE(zip.AddFile(file("empty", "")));
    // A second file of a name already present, in any letter case, is not added.
    EXPECT_FALSE(zip.AddFile(file("sub/B.TXT", "other")));
    // Adding the same path again is refused as well.
    EXPECT_FALSE(zip.AddFile(path("b.txt")));
    ASSERT_EQ(zip.Count(), 3);
    EXPECT_EQ(zip.EntryName(0), "b.txt");
    // The folder is dropped from the entry name.
    EXPECT_EQ(zip.EntryName(1), "a.bin");
    EXPECT_EQ(zip.EntryName(2), "empty");

    const std::string archive = path("out.zip");
    zip.Save(archive);
    EXPECT_EQ(names(archive), (std::vector<std::string>{"b.txt", "a.bin", "empty"}));
    EXPECT_EQ(entry(archive, "b.txt"), text);
    EXPECT_EQ(entry(archive, "a.bin"), random);
    EXPECT_EQ(entry(archive, "empty"), "");
    // Deflate where it shrinks the entry, stored where it would not.
    const std::vector<std::string> m = methods(archive);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0], "Defl:X");
    EXPECT_EQ(m[1], "Stored");
    EXPECT_EQ(m[2], "Stored");
    // unzip -tq checks every entry and exits with 0 when all pass.
    EXPECT_EQ(run(QStringLiteral("unzip"), {QStringLiteral("-tq"), QString::fromStdString(archive)}).code, 0);
}

TEST_F(ZipWriterTest, RenamingKeepsThePlaceAndRefusesAnotherEntrysName)
{
    TZipWriter zip;
    zip.AddFile(file("one.txt", "1"));
    zip.AddFile(file("two.txt", "2"));
    zip.AddFile(file("three.txt", "3"));
    EXPECT_TRUE(zip.Rename(1, "2.Part"));
    // A name held by another entry is refused, compared without letter case; index 3 is past the
    // three entries and throws.
    EXPECT_FALSE(zip.Rename(2, "2.part"));
    EXPECT_FALSE(zip.Rename(0, "THREE.TXT"));
    EXPECT_TRUE(zip.Rename(2, "Three.Txt"));  // its own name in other letters
    EXPECT_THROW(zip.Rename(3, "x"), std::out_of_range);
    // A renamed entry frees its old name for files added later.
    EXPECT_TRUE(zip.AddFile(path("two.txt")));

    const std::string archive = path("out.zip");
    zip.Save(archive);
    // The added two.txt goes at the end, and the renamed entries keep their places.
    EXPECT_EQ(names(archive), (std::vector<std::string>{"one.txt", "2.Part", "Three.Txt", "two.txt"}));
    EXPECT_EQ(entry(archive, "2.Part"), "2");
    // Saving again writes the current names.
    zip.Rename(0, "1.Skin");
    zip.Save(archive);
    EXPECT_EQ(names(archive).front(), "1.Skin");
}

TEST_F(ZipWriterTest, TheCommentIsStoredByteForByteAndOnlyWhenGiven)
{
    TZipWriter zip;
    zip.AddFile(file("a.txt", "a"));
    const std::string archive = path("out.zip");
    zip.Save(archive);
    EXPECT_EQ(comment(archive), "");
    // Without a comment the archive ends with the end record's two-byte comment length, both bytes
    // zero.
    EXPECT_EQ(readFile(archive).substr(readFile(archive).size() - 2), std::string(2, '\0'));

    // Any bytes, line breaks and bytes that are not UTF-8 included.
    zip.Comment = "(c) 2022 Quandrel\nAll rights reserved \xC2\xAE\r\nline 3 \xE9";
    zip.Save(archive);
    const std::string bytes = readFile(archive);
    // The comment is the last bytes of the file, copied without any change of encoding.
    EXPECT_EQ(bytes.substr(bytes.size() - zip.Comment.size()), zip.Comment);
    EXPECT_EQ(comment(archive).substr(0, 17), "(c) 2022 Quandrel");

    // An archive without entries is still a valid, commented archive.
    TZipWriter empty;
    empty.Comment = "just a comment";
    empty.Save(path("empty.zip"));
    // Worked: an archive with no entries is only the 22-byte end record plus the 14 bytes of "just
    // a comment".
    EXPECT_EQ(readFile(path("empty.zip")).size(), 22u + 14u);
    // unzip prints the comment followed by a line end.
    EXPECT_EQ(comment(path("empty.zip")), "just a comment\n");
}

TEST_F(ZipWriterTest, NothingIsWrittenWithoutSaveAndAFailedSaveKeepsTheOldFile)
{
    const std::string archive = path("out.zip");
    {
        TZipWriter zip;
        zip.AddFile(file("a.txt", "a"));
    }
    // Destroying a writer that was never saved leaves no archive.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(archive)));

    TZipWriter zip;
    EXPECT_THROW(zip.AddFile(path("missing.txt")), std::runtime_error);
    // A folder is refused like a missing file, and neither failure adds an entry.
    EXPECT_THROW(zip.AddFile(dir.path().toStdString()), std::runtime_error);
    EXPECT_EQ(zip.Count(), 0);
    zip.AddFile(path("a.txt"));
    zip.Save(archive);
    const std::string before = readFile(archive);

    zip.AddFile(file("b.txt", "b"));
    // 70000 bytes exceed the ZIP format's 16-bit comment length, so Save must throw and leave the
    // old archive untouched.
    zip.Comment = std::string(70000, 'c');
    EXPECT_THROW(zip.Save(archive), std::runtime_error);
    EXPECT_EQ(readFile(archive), before);
    zip.Comment.clear();
    try {
        zip.Save(path("no/such/folder/out.zip"));
        FAIL() << "saved into a missing folder";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(std::string(e.what()),
                  "Unable to create file \"" + path("no/such/folder/out.zip") + "\": No such file or directory");
    }
    // Only the two inputs and the first archive remain; neither failed Save left a file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);  // a.txt, b.txt, out.zip: no leftovers
}

TEST_F(ZipWriterTest, EachFileIsDeflatedOnceAndLibzipCopiesTheResult)
{
    // More files than processors, some larger than the pieces a file is
    // deflated into, some that deflate cannot shrink.
    std::vector<std::string> contents;
    for (int i = 0; i < 40; ++i) {
        std::string text;
        // Worked: file 0 and every tenth file are 700000 bytes, file 1 is empty, and any other
        // file i is i * 997 bytes; files with i % 7 == 3, such as 3, 10 and 24, are replaced by
        // noise of i * 1500 + 300000 bytes.
        const size_t length = i % 10 == 0 ? 700000 : i == 1 ? 0 : size_t(i) * 997;
        for (size_t n = 0; text.size() < length; ++n)
            text += "line " + std::to_string(n * (i + 1)) + " of file " + std::to_string(i) + "\n";
        contents.push_back(i % 7 == 3 ? noise(size_t(i) * 1500 + 300000) : text.substr(0, length));
    }
    TZipWriter zip;
    for (size_t i = 0; i < contents.size(); ++i)
        zip.AddFile(file("f" + std::to_string(i), contents[i]));
    const std::string archive = path("out.zip");
    const int before = deflateStarts;
    zip.Save(archive);
    // Exactly one deflate stream per file, the empty and incompressible ones included, so no file
    // is compressed twice.
    EXPECT_EQ(deflateStarts - before, int(contents.size()));

    EXPECT_EQ(run(QStringLiteral("unzip"), {QStringLiteral("-tq"), QString::fromStdString(archive)}).code, 0);
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_EQ(run(QStringLiteral("unzip"), {QStringLiteral("-q"), QString::fromStdString(archive), QStringLiteral("-d"), out})
                  .code,
              0);
    const std::vector<std::string> m = methods(archive);
    ASSERT_EQ(m.size(), contents.size());
    for (size_t i = 0; i < contents.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(readFile(out.toStdString() + "/f" + std::to_string(i)), contents[i]);
        // The empty file and the noise do not shrink and are stored; all others are deflated.
        EXPECT_EQ(m[i], i == 1 || i % 7 == 3 ? "Stored" : "Defl:X");
    }
}

TEST_F(ZipWriterTest, AFailedSaveLeavesTheOldArchiveAndNoTemporaryFile)
{
    // The files present besides the archive, hidden ones included.
    const auto names = [](const std::string &folder) {
        // Hidden files are listed too, so a leftover whose name begins with a dot would show.
        return QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    };
    const std::string old = "the old package";

    // A file that went away after it was added is named.
    TZipWriter gone;
    gone.AddFile(file("a.txt", "a"));
    gone.AddFile(file("b.txt", "b"));
    writeFile(path("X.Zuzez"), old);
    // b.txt goes away after it was added, so the failure appears only when Save opens it.
    QFile::remove(QString::fromStdString(path("b.txt")));
    try {
        gone.Save(path("X.Zuzez"));
        ADD_FAILURE() << "saved without b.txt";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + path("b.txt") + "\": No such file or directory");
    }
    EXPECT_EQ(readFile(path("X.Zuzez")), old);
    // The old archive keeps its bytes, and no partial or temporary file is left beside it.
    EXPECT_EQ(names(dir.path().toStdString()), (QStringList{QStringLiteral("X.Zuzez"), QStringLiteral("a.txt")}));

    // A full disk, for an archive smaller than any write buffer and for one
    // larger than the disk.
    for (const size_t size : {size_t(2000), size_t(400000)}) {
        SCOPED_TRACE(size);
        SmallDisk disk;
        REQUIRE_SMALL_DISK(disk);
        disk.writeThenFill("X.Zuzez", old);
        TZipWriter zip;
        zip.AddFile(file("c.txt", noise(size)));
        zip.Comment = "(c)";
        try {
            zip.Save(disk.file("X.Zuzez"));
            ADD_FAILURE() << "saved on a full disk";
        } catch (const std::runtime_error &e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("\"" + disk.file("X.Zuzez") + "\""), std::string::npos) << message;
            EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
        }
        EXPECT_EQ(readFile(disk.file("X.Zuzez")), old);
        // Only the filler and the old archive remain on the full disk.
        EXPECT_EQ(names(disk.path()), (QStringList{QStringLiteral(".filler"), QStringLiteral("X.Zuzez")}));
    }
}
