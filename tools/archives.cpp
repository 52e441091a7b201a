/*
 * Maps an archive name to its reader and gives readers buffered, positioned access to the
 * archive's bytes. AddArchiveFiles strips trailing components off a path until an existing file is
 * left. It classifies that file by extension with ArchiveType and passes the stripped remainder to
 * the matching FileListing reader as the inner path. ArchiveFile serves reads from one window
 * refilled by pread at the requested offset, so readers can seek freely and read byte by byte
 * without a system call per byte.
 */
#include "tools/archives.h"

#include "tools/archive_file.h"
#include "tools/fields.h"
#include "tools/strings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Only the part after the last slash or backslash is examined, so a dot in a folder name is
// ignored: "a.b/c" has no extension and gives 0, and "x/Foo.TAR" gives 7 because StrListIndex is
// asked to fold case.
std::int32_t ArchiveType(std::string_view FileName)
{
    const std::size_t d = FileName.find_last_of("/\\");
    const std::string_view name = d == std::string_view::npos ? FileName : FileName.substr(d + 1);
    const std::size_t dot = name.rfind('.');
    const std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
    return StrListIndex(ext, ".zip,.cab,.zoo,.arj,.arc,.rar,.tar,.ace,.lzh", TCharSet(","), false);
}

void ClearFInfo(TFInfo &Info)
{
    Info = TFInfo{};
}

void ConvertUnixPathToDosPath(std::string &S)
{
    S = StrSetReplace(S, TCharSet("/"), "\\");
}

void FileListing::AddArchiveFiles(std::string Path, bool SubFolders)
{
    std::string innerPath;
    struct stat st;
    bool exists = ::stat(Path.c_str(), &st) == 0;
    // Walks up while the path does not exist, moving each last component to the front of innerPath
    // with a backslash: for "/d/a.zip/sub/f" with only "/d/a.zip" existing, innerPath becomes
    // "sub\f". A path with no separator becomes empty, so the stat fails.
    while (Path.size() > 3 && !exists) {
        const std::size_t d = Path.find_last_of("/\\");
        const std::string component = d == std::string::npos ? Path : Path.substr(d + 1);
        innerPath = innerPath.empty() ? component : component + "\\" + innerPath;
        Path.resize(d == std::string::npos ? 0 : d);
        exists = ::stat(Path.c_str(), &st) == 0;
    }
    if (!exists || S_ISDIR(st.st_mode))
        return;
    using Reader = void (FileListing::*)(const std::string &, const std::string &, bool);
    // Indexed by ArchiveType minus one, so this order must match the extension list there.
    static constexpr Reader readers[] = {
        &FileListing::AddFilesInZIP, &FileListing::AddFilesInCAB, &FileListing::AddFilesInZOO,
        &FileListing::AddFilesInARJ, &FileListing::AddFilesInARC, &FileListing::AddFilesInRAR,
        &FileListing::AddFilesInTAR, &FileListing::AddFilesInACE, &FileListing::AddFilesInLZH,
    };
    const std::int32_t type = ArchiveType(Path);
    if (type >= 1 && type <= 9)
        (this->*readers[type - 1])(Path, innerPath, SubFolders);
}

namespace {
// Bytes held by one ArchiveFile window and asked for per fill.
constexpr std::size_t windowSize = 16384;
}

ArchiveFile::ArchiveFile(const std::string &path)
{
    // Not blocking keeps a named pipe that carries an archive's name from
    // stalling the open; only a regular file is read.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        return;
    struct stat st;
    // A folder, device or other non-regular file is closed and marked -1; pread then fails on -1,
    // so every read finds no bytes.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
    }
}

ArchiveFile::~ArchiveFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// Loops because pread may return fewer bytes than asked; an interrupted call is retried, and end
// of file or an error stops the loop. The result is 0 at or past the file end.
std::size_t ArchiveFile::fill(std::uint64_t pos)
{
    window_.resize(windowSize);
    windowPos_ = pos;
    windowLen_ = 0;
    while (windowLen_ < windowSize) {
        const ssize_t n = ::pread(fd_, window_.data() + windowLen_, windowSize - windowLen_,
                                  static_cast<off_t>(pos + windowLen_));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        windowLen_ += static_cast<std::size_t>(n);
    }
    return windowLen_;
}

// Copies from the window, refilling it at the first byte it lacks: with a window at 0 holding
// 16384 bytes, reading 10 bytes at 16380 copies 4, fills from 16384 and copies 6. The result falls
// short of count only when the file ends.
std::size_t ArchiveFile::read(std::uint64_t pos, void *out, std::size_t count)
{
    auto *dest = static_cast<unsigned char *>(out);
    std::size_t done = 0;
    while (done < count) {
        const std::uint64_t at = pos + done;
        if (at < windowPos_ || at >= windowPos_ + windowLen_) {
            // Positions beyond what off_t holds lie past any real file end.
            if (at > static_cast<std::uint64_t>(INT64_MAX) - windowSize || fill(at) == 0)
                break;
        }
        const std::size_t offset = static_cast<std::size_t>(at - windowPos_);
        const std::size_t n = std::min(count - done, windowLen_ - offset);
        std::memcpy(dest + done, window_.data() + offset, n);
        done += n;
    }
    return done;
}

bool ArchiveFile::readText(std::uint64_t pos, std::size_t count, std::string &out)
{
    out.resize(count);
    return read(pos, out.data(), count) == count;
}

// The stop byte is left out of out; false if the file ends first, with out holding what was read.
bool ArchiveFile::readTextUntil(std::uint64_t pos, unsigned char stop1, unsigned char stop2, std::string &out)
{
    out.clear();
    for (;;) {
        unsigned char c;
        if (read(pos + out.size(), &c, 1) != 1)
            return false;
        if (c == stop1 || c == stop2)
            return true;
        out += static_cast<char>(c);
    }
}

// Returns false, leaving found as it was, when the file ends before a non-zero byte.
bool ArchiveFile::skipZeros(std::uint64_t pos, std::uint64_t &found)
{
    for (;; ++pos) {
        unsigned char c;
        if (read(pos, &c, 1) != 1)
            return false;
        if (c != 0) {
            found = pos;
            return true;
        }
    }
}
