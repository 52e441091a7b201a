/*
 * Reads and writes whole files through POSIX calls, and turns every failure into a
 * std::runtime_error that quotes the file name and the system's reason. FReadAll opens without
 * blocking, uses fstat to check that the object is a regular file within the limit, and then reads
 * to end of file. TAtomicFile writes into a hidden temporary file beside the target; Commit syncs
 * it, closes it and renames it over the target. On every path that does not reach the rename, fail
 * or the destructor removes the temporary file. FWriteAtomic runs the constructor, Write and
 * Commit in that order.
 */
#include "tools/file_io.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string quoted(const std::string &name)
{
    return "\"" + name + "\"";
}

std::runtime_error systemError(const std::string &what, const std::string &name, int error)
{
    return std::runtime_error(what + " " + quoted(name) + ": " + std::strerror(error));
}

void checkName(const std::string &name, const char *what)
{
    // A NUL byte would cut the name short on its way to the system.
    if (name.empty() || name.find('\0') != std::string::npos)
        throw std::runtime_error(std::string(what) + " " + quoted(name) + ": invalid file name");
}

// Gives the folder used for the temporary file and for the folder sync: "a.txt" gives ".",
// "/a.txt" gives "/", and "x/y/a.txt" gives "x/y".
std::string folderOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string namePartOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// umask can only be read by setting it, so the mask is set to 022 for a moment, then the old value
// is put back and returned.
mode_t currentUmask()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// Writes all of Data to Fd; false with errno set when any part fails.
bool writeAll(int fd, std::string_view data)
{
    // A short write leaves the rest of Data for the next turn, and EINTR repeats the same call.
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write of zero bytes would loop forever, so it is reported as EIO.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

TFileKind FKind(const std::string &FileName)
{
    struct stat st{};
    // A name that is empty or holds a NUL gives None instead of throwing, like a name that stat
    // cannot reach.
    if (FileName.empty() || FileName.find('\0') != std::string::npos || ::stat(FileName.c_str(), &st) != 0)
        return TFileKind::None;
    if (S_ISREG(st.st_mode))
        return TFileKind::Regular;
    return S_ISDIR(st.st_mode) ? TFileKind::Folder : TFileKind::Other;
}

std::string FReadAll(const std::string &FileName, uint64_t Limit)
{
    checkName(FileName, "Unable to open file");
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        throw systemError("Unable to open file", FileName, errno);
    // Closes the descriptor on every return and throw below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st{};
    if (::fstat(fd, &st) != 0)
        throw systemError("Unable to open file", FileName, errno);
    if (!S_ISREG(st.st_mode))
        throw std::runtime_error("Unable to open file " + quoted(FileName) +
                                 (S_ISDIR(st.st_mode) ? ": it is a folder" : ": it is not a regular file"));
    // This check refuses a large file before any read: with Limit 100, a 120-byte file throws
    // here.
    if (static_cast<uint64_t>(st.st_size) > Limit)
        throw std::runtime_error("Unable to open file " + quoted(FileName) + ": the file is too large (" +
                                 std::to_string(st.st_size) + " bytes)");
    std::string data;
    data.reserve(static_cast<size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw systemError("Unable to read file", FileName, errno);
        }
        if (n == 0)
            break;
        // Checked again while reading, because the file can grow after fstat; each read takes up
        // to 64 KiB.
        if (data.size() + static_cast<size_t>(n) > Limit)
            throw std::runtime_error("Unable to open file " + quoted(FileName) + ": the file is too large");
        data.append(buffer, static_cast<size_t>(n));
    }
    return data;
}

TAtomicFile::TAtomicFile(const std::string &FileName) : fileName_(FileName), target_(FileName)
{
    checkName(FileName, "Unable to create file");
    struct stat st{};
    // stat follows links, so exists and the kind test refer to the file that a link names.
    bool exists = ::stat(FileName.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        throw std::runtime_error("Unable to create file " + quoted(FileName) +
                                 (S_ISDIR(st.st_mode) ? ": it is a folder" : ": it is not a regular file"));
    struct stat lst{};
    if (exists && ::lstat(FileName.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        // Replace the file the link names, and keep the link.
        char resolved[PATH_MAX];
        // realpath resolves every link in the path, so target_ is the final file and the rename
        // lands on it rather than on the link; fileName_ keeps the caller's name for messages.
        if (!::realpath(FileName.c_str(), resolved))
            throw systemError("Unable to create file", FileName, errno);
        target_ = resolved;
    }
    // A file the user may not write is not replaced, although the folder
    // would allow the rename.
    if (exists && ::access(target_.c_str(), W_OK) != 0)
        throw systemError("Unable to create file", FileName, errno);
    const std::string folder = folderOf(target_);
    // The hidden name sits in the target's folder so that the rename stays within one file system:
    // "/d/a.txt" gives "/d/.a.txt.XXXXXX", and mkostemp replaces the X's and creates the file.
    std::string pattern = folder + "/." + namePartOf(target_) + ".XXXXXX";
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) {
        const int error = errno;
        // The folder refuses new files: say so, the file may be writable.
        if (error == EACCES || error == EPERM || error == EROFS)
            throw std::runtime_error("Unable to create file " + quoted(FileName) + ": the folder " + quoted(folder) +
                                     " cannot be written (" + std::strerror(error) + ")");
        throw systemError("Unable to create file", FileName, error);
    }
    temp_ = pattern;
    // The new file takes all permission bits of the old one, or those of a fresh file: 0666
    // without the umask, e.g. 0644 under umask 022.
    const mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~currentUmask());
    // fail removes the temporary file here, because a throwing constructor leaves no object whose
    // destructor would do it.
    if (::fchmod(fd_, mode) != 0)
        fail(errno);
}

TAtomicFile::~TAtomicFile()
{
    if (!committed_)
        discard();
}

void TAtomicFile::discard()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temp_.empty())
        ::unlink(temp_.c_str());
    temp_.clear();
}

// Every error after the temporary file exists passes through here, so the file is gone before the
// exception leaves.
void TAtomicFile::fail(int error)
{
    discard();
    throw systemError("Unable to create file", fileName_, error);
}

void TAtomicFile::Write(std::string_view Data)
{
    // fd_ is -1 after Commit and after any fail.
    if (fd_ < 0)
        throw std::logic_error("TAtomicFile::Write after Commit");
    if (!writeAll(fd_, Data))
        fail(errno);
}

void TAtomicFile::Commit()
{
    if (committed_ || temp_.empty())
        throw std::logic_error("TAtomicFile::Commit twice");
    // A writer that filled the file by name may have replaced it: sync what
    // the name holds now.
    const int fd = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(errno);
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    ::close(fd);
    if (!synced)
        fail(syncError);
    // close() reports write errors that a file system defers until then.
    const int own = fd_;
    // fd_ is cleared first, so that if close fails, fail's discard unlinks the file without
    // closing it a second time.
    fd_ = -1;
    if (::close(own) != 0)
        fail(errno);
    // rename replaces target_ in one step, so readers see either the old content or the new.
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        fail(errno);
    // Marked committed and cleared before the folder sync, so the destructor leaves the renamed
    // file alone; a failing folder sync is ignored and changes nothing.
    committed_ = true;
    temp_.clear();
    // Make the rename itself durable; the data is in place either way.
    const int dir = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void FWriteAtomic(const std::string &FileName, std::string_view Data)
{
    // If Write or Commit throws, the destructor of file removes the temporary file and the old
    // file stays as it was.
    TAtomicFile file(FileName);
    file.Write(Data);
    file.Commit();
}
