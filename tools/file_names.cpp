/*
 * Provides path text routines that work on bytes and treat both "/" and "\" as delimiters, plus a
 * few that query the system. The start path comes from SetStartPath when it was called, otherwise
 * from the Qt application's first argument. SelfExecutable takes its place when that path has no
 * folder. Mask and type tests split a list into fields and match each against the name part
 * through MatchesMask. FRandom draws from the shared generator, and FSize and SelfExecutable ask
 * the system directly.
 */
#include "tools/file_names.h"

#include "tools/fields.h"
#include "tools/masks.h"
#include "tools/strings.h"
#include "tools/strings_list.h"

#include "tools/file_io.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <random>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Set only by SetStartPath; the separate flag lets a recorded empty path still win over Qt's
// arguments.
std::string recordedStartPath;
bool startPathRecorded = false;

bool isDelimiter(char c)
{
    return c == '/' || c == '\\';
}

// Position after the last delimiter of Path (0 when there is none).
size_t namePartStart(std::string_view path)
{
    const size_t last = path.find_last_of("/\\");
    return last == std::string_view::npos ? 0 : last + 1;
}

std::string_view namePart(std::string_view path)
{
    return path.substr(namePartStart(path));
}

std::string fromQPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// The program's start path: the first command-line argument. When it has no
// folder part (the program was found through the search path), the
// executable's full path stands in, so that files beside the program are
// still found.
std::string startPath()
{
    std::string path = recordedStartPath;
    // Qt's first argument is used only when nothing was recorded and an application object exists.
    if (!startPathRecorded && QCoreApplication::instance()) {
        const QStringList args = QCoreApplication::arguments();
        if (!args.isEmpty())
            path = fromQPath(args.first());
    }
    // For example, "myprog" found through the search path has no delimiter and gives way to the
    // executable's path; this holds for a recorded path too.
    if (namePartStart(path) == 0)
        path = SelfExecutable();
    return path;
}

// The folder for temporary files: TMPDIR as the environment holds it, when
// it names a folder.
std::string tempFolder()
{
    const char *env = std::getenv("TMPDIR");
    if (env && *env && FKind(env) == TFileKind::Folder)
        return env;
    return "/tmp";
}

// Whether some trimmed field of List, made into a mask by MakeMask, matches
// the name part of FileName.
template <class MakeMask>
bool nameMatchesAnyField(std::string_view fileName, std::string_view list, TCharSet separators, MakeMask makeMask)
{
    const std::string_view name = namePart(fileName);
    // Fields are numbered from 1.
    const int32_t count = StrWordCount(list, separators);
    for (int32_t k = 1; k <= count; ++k)
        if (MatchesMask(name, makeMask(StrWordExtract(list, k, separators, true))))
            return true;
    return false;
}

} // namespace

std::string AddFolder(std::string_view Folder, std::string_view Name)
{
    std::string path(Folder);
    // "" and "a" give "/a", "x\" and "a" give "x\a", and "x" and "a" give "x/a".
    if (path.empty() || !isDelimiter(path.back()))
        path += '/';
    path += Name;
    return path;
}

std::string SelfFolder(std::string_view Name)
{
    const std::string path = startPath();
    // "/opt/p/bin" keeps "/opt/p/" with its delimiter, so the join adds no second "/".
    return AddFolder(std::string_view(path).substr(0, namePartStart(path)), Name);
}

void SetStartPath(std::string_view StartPath)
{
    recordedStartPath = StartPath;
    startPathRecorded = true;
}

std::string SelfExecutable()
{
    // The link's target holds the name's bytes exactly; Qt's file path of
    // the application passes through a conversion that replaces bytes that
    // are not UTF-8.
    std::string path(4096, '\0');
    for (;;) {
        // readlink writes no closing NUL and silently cuts a long target, so a result that fills
        // the buffer may be cut; the buffer is then doubled and the link read again.
        const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0)
            break;
        if (static_cast<size_t>(n) < path.size()) {
            path.resize(static_cast<size_t>(n));
            return path;
        }
        path.resize(path.size() * 2);
    }
    // When the link cannot be read, the result is Qt's path, or the empty text without an
    // application object.
    return QCoreApplication::instance() ? fromQPath(QCoreApplication::applicationFilePath()) : std::string();
}

std::string ChangeFileExt(std::string_view FileName, std::string_view Extension)
{
    std::string ext(Extension);
    if (!ext.empty() && ext.front() != '.')
        ext.insert(ext.begin(), '.');
    // The last of "/", "\" and "." decides. A dot counts only when it follows every delimiter and
    // is not the name part's first byte. "a.b/c" ends in "/", so "txt" gives "a.b/c.txt". In
    // "dir/.profile" the dot follows "/", so "txt" gives "dir/.profile.txt". "x.tar.gz" with ""
    // gives "x.tar".
    const size_t at = FileName.find_last_of("/\\.");
    const bool hasExtension = at != std::string_view::npos && FileName[at] == '.' && at > 0
                              && !isDelimiter(FileName[at - 1]);
    std::string result(hasExtension ? FileName.substr(0, at) : FileName);
    result += ext;
    return result;
}

std::string ChangeFileDir(std::string_view FileName, std::string_view Folder)
{
    return AddFolder(Folder, namePart(FileName));
}

std::string FileBeside(std::string_view FileName, std::string_view Name)
{
    // "a/b.txt" and "c" give "a/c".
    return std::string(FileName.substr(0, namePartStart(FileName))) + std::string(Name);
}

std::string ExtractFileName(std::string_view FileName)
{
    return std::string(namePart(FileName));
}

std::string ExtractFileNameExcludeExt(std::string_view FileName)
{
    return ChangeFileExt(namePart(FileName), "");
}

bool FIsInMask(std::string_view FileName, std::string_view Masks, TCharSet Separators)
{
    return nameMatchesAnyField(FileName, Masks, Separators, [](std::string mask) { return mask; });
}

bool FIsInType(std::string_view FileName, std::string_view Types, TCharSet Separators)
{
    return nameMatchesAnyField(FileName, Types, Separators, [](const std::string &ext) {
        return (!ext.empty() && ext.front() == '.' ? "*" : "*.") + ext;
    });
}

int32_t FTypeIndex(std::string_view FileName, const std::vector<std::string> &Types)
{
    // The first list that matches wins, so an earlier list takes a name that later lists also
    // cover.
    for (size_t i = 0; i < Types.size(); ++i)
        if (FIsInType(FileName, Types[i], TCharSet(",;")))
            return static_cast<int32_t>(i);
    return -1;
}

std::string FSizeToStr(int64_t Size, uint8_t Decimals)
{
    static const struct
    {
        int shift;
        char letter;
    } units[] = {{50, 'p'}, {40, 't'}, {30, 'g'}, {20, 'm'}, {10, 'k'}};
    // Units are tried from the largest down, so the first that fits is the largest not above Size:
    // 1536 with one decimal skips p to m, fits k as 1.5, and gives "1.5 kb".
    for (const auto &unit : units) {
        const int64_t bytes = int64_t(1) << unit.shift;
        if (Size >= bytes) {
            // Room for the integer digits of 2^63 / 1024 and 255 decimals.
            char buffer[300];
            const auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(Size) / bytes,
                                         std::chars_format::fixed, Decimals);
            return std::string(buffer, r.ptr) + ' ' + unit.letter + 'b';
        }
    }
    if (Size >= 1)
        return std::to_string(Size) + " b";
    return "-";
}

std::string FRandom(std::string_view Extension, std::string_view Folder, std::string_view Prefix,
                    std::string_view Suffix, int32_t Count)
{
    std::string name(Prefix);
    // Each character first draws one of the three classes, then one of 25 letters or 9 digits.
    // Each digit therefore comes with chance 1/27 and each letter with 1/75. A Count of 0 or less
    // adds no character.
    std::uniform_int_distribution<int> kind(0, 2);
    std::uniform_int_distribution<int> letter(0, 24);
    std::uniform_int_distribution<int> digit(0, 8);
    for (int32_t i = 0; i < Count; ++i) {
        switch (kind(SharedRandom())) {
        case 0:
            name += static_cast<char>('A' + letter(SharedRandom()));
            break;
        case 1:
            name += static_cast<char>('a' + letter(SharedRandom()));
            break;
        default:
            name += static_cast<char>('0' + digit(SharedRandom()));
            break;
        }
    }
    name += Suffix;
    const std::string folder = Folder.empty() ? tempFolder() : std::string(Folder);
    std::string path = AddFolder(folder, name);
    if (!Extension.empty())
        path = StrCharSeparate(path, Extension, '.');
    return path;
}

int64_t FSize(std::string_view FileName)
{
    const std::string name(FileName);
    auto fail = [&name](const char *reason) {
        return std::runtime_error("Cannot open file \"" + name + "\" for reading: " + reason);
    };
    // A NUL byte would cut the name short on its way to the system.
    if (name.empty() || name.find('\0') != std::string::npos)
        throw fail("invalid file name");
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        throw fail(std::strerror(errno));
    struct stat st{};
    const int result = ::fstat(fd, &st);
    // errno is saved before close can change it.
    const int error = errno;
    ::close(fd);
    if (result != 0)
        throw fail(std::strerror(error));
    // Only folders are refused; a FIFO or device passes and gives whatever size fstat reports for
    // it.
    if (S_ISDIR(st.st_mode))
        throw fail("it is a folder");
    return st.st_size;
}

void StrsFreeObject(TStrings &List, int32_t /*BlockSize*/)
{
    const int count = List.Count();
    for (int i = 0; i < count; ++i) {
        // Each object is taken to be a block from ::operator new; setting it to null keeps a later
        // call from releasing it twice.
        if (void *block = List.GetObject(i)) {
            ::operator delete(block);
            List.PutObject(i, nullptr);
        }
    }
}
