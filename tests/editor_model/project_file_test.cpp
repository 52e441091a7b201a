/*
 * Checks how a project list is written and read back. Writing puts one entry per line, each ending
 * in \n. Reading accepts any line end, turns an empty file into the single entry *.Skin, and
 * resolves relative entries against the project's own folder. Failing to open or create the file
 * is a std::runtime_error.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include <sys/stat.h>

#include "editor/model/project_file.h"

TEST(ProjectFile, RoundTripEmptyFileAndEmptyLines)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("p.SkinProject")).toStdString();
    // The empty middle entry must survive both ways; it is written as a bare line end.
    const TStringList entries{"/a/X.Skin", "", "/a/X#1.Part"};
    WriteProjectFile(entries, path);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Every entry, the last included, ends in \n, so three entries give three line ends.
    EXPECT_EQ(file.readAll(), QByteArray("/a/X.Skin\n\n/a/X#1.Part\n"));
    file.close();
    EXPECT_EQ(ReadProjectFile(path).Text(), entries.Text());

    // Truncating leaves a zero-byte file, which reads back as the one entry *.Skin rather than as
    // no entries.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.close();
    EXPECT_EQ(ReadProjectFile(path).Text(), "*.Skin\n");

    // Any line end; a lone line end is one empty entry, not an empty project.
    struct Case { QByteArray bytes; std::string entries; };
    // \r\n and a lone \r each end a line, and a last line without an end is still an entry; in
    // \n\r\n the second line end makes an empty entry.
    const Case cases[] = {
        {"/a/X.Skin\r\n/a/X#1.Part\r\n", "/a/X.Skin\n/a/X#1.Part\n"},
        {"/a/X.Skin\r/a/X#1.Part", "/a/X.Skin\n/a/X#1.Part\n"},
        {"*.Skin\n\r\n/a/X#2.Part\n", "*.Skin\n\n/a/X#2.Part\n"},
        {"\n", "\n"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        EXPECT_EQ(ReadProjectFile(path).Text(), c.entries) << c.bytes.toStdString();
    }

    // Both a missing file and a folder that does not exist fail with std::runtime_error rather
    // than an empty result.
    EXPECT_THROW(ReadProjectFile(path + ".missing"), std::runtime_error);
    EXPECT_THROW(WriteProjectFile(entries, dir.path().toStdString() + "/no/such/p.SkinProject"), std::runtime_error);
}

// A hand-written project may list paths relative to its own folder; they
// never depend on the working folder. Bytes that are not UTF-8 stay.
TEST(ProjectFile, RelativeEntriesAreTakenFromTheProjectsFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string root = QFile::encodeName(dir.path()).toStdString();
    // The folder name ends in the byte 0xE9, which is not UTF-8, so paths must pass through as raw
    // bytes; encodeName gives the temporary folder in the local 8-bit encoding to match.
    const std::string folder = root + "/proj\xe9";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string path = folder + "/P.SkinProject";
    WriteProjectFile(TStringList{"../escape/M.Skin", "M#1.Part", "./sub/M#2.Part", "/abs/M#3.Part", "", "*.Skin",
                                 "caf\xe9.Part"},
                     path);
    // ../escape/M.Skin collapses to root/escape/M.Skin, and ./sub loses its dot. Absolute paths,
    // empty entries and *.Skin stay as written.
    EXPECT_EQ(ReadProjectFile(path).Text(), root + "/escape/M.Skin\n" + folder + "/M#1.Part\n" + folder +
                                                "/sub/M#2.Part\n/abs/M#3.Part\n\n*.Skin\n" + folder +
                                                "/caf\xe9.Part\n");
}
