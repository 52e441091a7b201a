/*
 * Fuzzes the directory reader with each input saved as a .zoo file.
 */
#include "fuzz/archive_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return fuzzArchive(data, size, ".zoo");
}
