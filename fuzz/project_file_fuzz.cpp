// Feeds arbitrary bytes to the project file reader as a file. Whatever it
// reads (never no entry) writes out and reads back as the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "editor/model/project_file.h"
#include "tools/file_io.h"

namespace {

// A folder of our own, in memory where the system has one, so that writing
// does not wait for a disk.
const std::string &folder()
{
    static const std::string name = [] {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (tmp && *tmp ? tmp : "/tmp");
        pattern += "/project_fuzz.XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string in = folder() + "/in.SkinProject", out = folder() + "/out.SkinProject";
    FWriteAtomic(in, std::string_view(reinterpret_cast<const char *>(data), size));
    const TStringList entries = ReadProjectFile(in);
    if (entries.Count() == 0)
        __builtin_trap();
    WriteProjectFile(entries, out);
    if (ReadProjectFile(out).Text() != entries.Text())
        __builtin_trap();
    return 0;
}
