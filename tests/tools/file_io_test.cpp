/*
 * Tests for whole-file reading and atomic writing. FWriteAtomic and TStringList::SaveToFile write
 * to a side file and replace the target only once all content is in. Two local helpers report the
 * folder's entries and an exception's text, so each test can check that only the expected names
 * remain and which error was raised. The tests cover a full disk, kept permissions and links, an
 * abandoned writer, targets the user may not write, non-UTF-8 names, and refusing FIFOs, folders,
 * missing files and oversized reads.
 */
#include "tools/file_io.h"
#include "tools/strings_list.h"

#include "tests/common/ordinary_user.h"
#include "tests/common/small_disk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <set>

namespace {

// Returns every entry except "." and "..". A folder that cannot be opened gives an empty set.
std::set<std::string> namesIn(const std::string &folder)
{
    std::set<std::string> names;
    if (DIR *dir = ::opendir(folder.c_str())) {
        while (const dirent *e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..")
                names.insert(name);
        }
        ::closedir(dir);
    }
    return names;
}

// Returns the what() text of a thrown std::exception, or "" when the action returns normally, so
// "" means success. Exceptions of other types are not caught.
std::string messageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &e) {
        return e.what();
    }
    return {};
}

} // namespace

// Every writer that goes through the atomic file: on a full disk the old
// file stays byte for byte, no temporary file is left, and the error names
// the file and the system's reason.
TEST(AtomicFile, FullDiskKeepsTheOldFile)
{
    const std::string old = "; Pellix Skin file\n8 4 0 0 50 50 30 30 255 65280\n";
    // Each writer is named so that SCOPED_TRACE shows which one failed.
    const std::vector<std::pair<const char *, std::function<void(const std::string &)>>> writers = {
        {"FWriteAtomic", [](const std::string &path) { FWriteAtomic(path, std::string(100, 'n')); }},
        {"SaveToFile",
         [](const std::string &path) {
             TStringList list;
             list.Add("; Pellix Skin file");
             list.Add("1 1 0 0 0 0 0 0 0 0");
             list.SaveToFile(path);
         }},
    };
    for (const auto &[name, write] : writers) {
        SCOPED_TRACE(name);
        // A fresh small disk for each writer, so one writer's leftovers cannot affect the next.
        SmallDisk disk;
        REQUIRE_SMALL_DISK(disk);
        disk.writeThenFill("X.Skin", old);
        const std::string message = messageOf([&] { write(disk.file("X.Skin")); });
        // The message must quote the full path of the target and carry the system's ENOSPC text.
        EXPECT_NE(message.find("\"" + disk.file("X.Skin") + "\""), std::string::npos) << message;
        EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
        EXPECT_EQ(FReadAll(disk.file("X.Skin")), old);
        // Only the filler and the target remain, so the side file was removed after the failed
        // write.
        EXPECT_EQ(namesIn(disk.path()), (std::set<std::string>{".filler", "X.Skin"}));
    }
}

TEST(AtomicFile, ReplacesKeepingPermissionsAndLinks)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string file = folder + "/A.Skin";
    FWriteAtomic(file, "one");
    ::chmod(file.c_str(), 0640);
    // The second write replaces a file that already has mode 0640. The check below shows that the
    // new file takes that mode rather than a default one.
    FWriteAtomic(file, "two");
    struct stat st{};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(FReadAll(file), "two");

    // Through a link, the named file gets the content and the link stays.
    const std::string link = folder + "/L.Skin";
    ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
    // Writing through the link must replace the link's target and leave L.Skin a symbolic link; no
    // third name may appear.
    FWriteAtomic(link, "three");
    struct stat lst{};
    ASSERT_EQ(::lstat(link.c_str(), &lst), 0);
    EXPECT_TRUE(S_ISLNK(lst.st_mode));
    EXPECT_EQ(FReadAll(file), "three");
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"A.Skin", "L.Skin"}));
}

TEST(AtomicFile, UnfinishedWriterLeavesNothing)
{
    QTemporaryDir dir;
    const std::string file = dir.path().toStdString() + "/B.Part";
    FWriteAtomic(file, "old");
    {
        // The writer is destroyed after Write without being finished, so the old content must
        // survive and its side file must be gone.
        TAtomicFile writer(file);
        writer.Write("half");
    }
    EXPECT_EQ(FReadAll(file), "old");
    EXPECT_EQ(namesIn(dir.path().toStdString()), std::set<std::string>{"B.Part"});
}

// A file the user may not write is refused before anything is made, and a
// folder that refuses new files is named: the old files stay byte for byte
// and nothing is left beside them. Written as an ordinary user, since root
// may write anything.
TEST(AtomicFile, RefusesWhatTheUserMayNotWrite)
{
    QTemporaryDir dir;
    // Opens the temporary folder to other users so that the ordinary user can reach the skins
    // folder inside it.
    ASSERT_EQ(::chmod(dir.path().toStdString().c_str(), 0755), 0);
    const std::string folder = dir.path().toStdString() + "/skins";
    const auto file = [&](const char *name) { return folder + "/" + name; };
    const auto refused = [&](const char *name, const std::string &reason) {
        return "Unable to create file \"" + file(name) + "\": " + reason;
    };
    const std::string folderRefuses = "the folder \"" + folder + "\" cannot be written (Permission denied)";
    // L.Skin links to the read-only R.Skin and is refused with its own name. A read-only folder
    // refuses even the writable RW.Skin, because the replacement needs a new file in that folder.
    const struct {
        const char *target;
        mode_t folderMode;
        std::string message; // empty: written
    } cases[] = {
        {"RW.Skin", 0755, ""},
        {"R.Skin", 0755, refused("R.Skin", "Permission denied")},
        {"L.Skin", 0755, refused("L.Skin", "Permission denied")},
        {"RW.Skin", 0555, refused("RW.Skin", folderRefuses)},
        {"New.Skin", 0555, refused("New.Skin", folderRefuses)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.target) + (c.folderMode == 0555 ? " in a read-only folder" : ""));
        // Each case rebuilds the folder from scratch; the end of the loop restores its mode and
        // removes it so that this mkdir can succeed again.
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        FWriteAtomic(file("R.Skin"), "read-only");
        FWriteAtomic(file("RW.Skin"), "writable");
        ASSERT_EQ(::symlink("R.Skin", file("L.Skin").c_str()), 0);
        for (const char *name : {"R.Skin", "RW.Skin", "L.Skin"})
            ASSERT_TRUE(OrdinaryUser::Own(file(name))) << name;
        ASSERT_TRUE(OrdinaryUser::Own(folder));
        ASSERT_EQ(::chmod(file("R.Skin").c_str(), 0444), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);

        std::string message;
        {
            // The ordinary user is confined to this block, so the checks and the cleanup below run
            // with the original rights.
            OrdinaryUser user;
            REQUIRE_ORDINARY_USER(user);
            message = messageOf([&] { FWriteAtomic(file(c.target), "new"); });
        }
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(FReadAll(file("R.Skin")), "read-only");
        // RW.Skin holds "new" only in the one case that is expected to succeed.
        EXPECT_EQ(FReadAll(file("RW.Skin")), c.message.empty() ? "new" : "writable");
        EXPECT_EQ(namesIn(folder), (std::set<std::string>{"L.Skin", "R.Skin", "RW.Skin"}));

        ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
        ASSERT_TRUE(QDir(QString::fromStdString(folder)).removeRecursively());
    }
}

// Names are bytes: a folder and a file whose names are not UTF-8.
TEST(FileIo, ByteNamesRoundTrip)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/caf\xe9";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string file = folder + "/\xe9t\xe9.Skin";
    // The three-byte content holds byte 0, which must survive the round trip.
    FWriteAtomic(file, std::string("a\0b", 3));
    EXPECT_EQ(FReadAll(file), std::string("a\0b", 3));
    EXPECT_EQ(FKind(file), TFileKind::Regular);
    EXPECT_EQ(FKind(folder), TFileKind::Folder);
}

// What cannot be read is refused at once with the name and why; a FIFO is
// never waited on and never written to.
TEST(FileIo, RefusesWhatIsNotARegularFile)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string fifo = folder + "/P.Skin";
    // A FIFO that nobody writes to; a read that waited on it would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        TFileKind kind;
        const char *reason;
    } cases[] = {
        {fifo, TFileKind::Other, "it is not a regular file"},
        {folder, TFileKind::Folder, "it is a folder"},
        {folder + "/missing.Skin", TFileKind::None, "No such file or directory"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FKind(c.path), c.kind);
        const std::string message = messageOf([&] { FReadAll(c.path); });
        EXPECT_NE(message.find("\"" + c.path + "\""), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        // A missing name is not tried for writing, because writing would simply create it.
        if (c.kind != TFileKind::None) {
            EXPECT_NE(messageOf([&] { FWriteAtomic(c.path, "x"); }), "");
        }
    }
    EXPECT_EQ(FKind(fifo), TFileKind::Other);
    // The second argument is a size limit, yet even a limit of 0 does not make the FIFO readable.
    EXPECT_NE(messageOf([&] { FReadAll(fifo, 0); }), "");
    const std::string big = folder + "/big";
    FWriteAtomic(big, std::string(100, 'b'));
    // A 100-byte file read with a limit of 99 is refused with "too large".
    EXPECT_NE(messageOf([&] { FReadAll(big, 99); }).find("too large"), std::string::npos);
}
