#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

// Whole-file reading and writing by byte path. Names reach the system exactly
// as given, so a name that is not UTF-8 works like any other. Errors are
// std::runtime_error texts that name the file and give the system's reason.

// What stands at a path (symbolic links followed).
enum class TFileKind { None, Regular, Folder, Other };
TFileKind FKind(const std::string &FileName);

// The content of the regular file FileName. Opening never waits on a FIFO or
// a device: anything but a regular file is refused. Throws when the file
// cannot be read or is larger than Limit bytes.
std::string FReadAll(const std::string &FileName, uint64_t Limit = std::numeric_limits<uint64_t>::max());

// A new content for FileName, written to a temporary file in the same folder
// and put in place by Commit() only after every write, the flush to disk and
// the close succeeded. Until then the old file stays as it was; a writer
// destroyed without Commit() removes its temporary file. A symbolic link is
// followed, so the file it names is replaced; anything that is not a regular
// file is refused, and so is a file the user may not write. The new file
// keeps the old file's permissions. When the folder refuses new files, the
// error names the folder too.
class TAtomicFile
{
public:
    explicit TAtomicFile(const std::string &FileName);
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile &) = delete;
    TAtomicFile &operator=(const TAtomicFile &) = delete;

    void Write(std::string_view Data);
    void Commit();
    // The temporary file, for writers that fill it by name (libraries that
    // open files themselves); Commit() then syncs and places what is there.
    const std::string &TempName() const { return temp_; }

private:
    [[noreturn]] void fail(int error);
    void discard();

    std::string fileName_; // as the caller named it, for messages
    std::string target_;   // the file that is replaced
    std::string temp_;
    int fd_ = -1;
    bool committed_ = false;
};

// Replaces FileName by Data through a TAtomicFile.
void FWriteAtomic(const std::string &FileName, std::string_view Data);
