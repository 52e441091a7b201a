#pragma once

#include "tools/archives.h"
#include "tools/file_names.h"
#include "tools/flist.h"
#include "tools/strings_list.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// Feeds one input to a directory reader: the bytes become a temporary file
// with the reader's extension, which AddArchiveFiles lists once with every
// subfolder and once as a path into a folder inside it.
inline int fuzzArchive(const std::uint8_t *data, std::size_t size, const char *extension)
{
    static const std::string path = [&] {
        const char *tmp = std::getenv("TMPDIR");
        std::string p = std::string(tmp && *tmp ? tmp : "/tmp") + "/pellix-fuzz-" + std::to_string(::getpid())
                        + extension;
        static std::string removeAtExit;
        removeAtExit = p;
        std::atexit([] { std::remove(removeAtExit.c_str()); });
        return p;
    }();
    if (std::FILE *f = std::fopen(path.c_str(), "wb")) {
        if (size)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }

    const TFFilter filter = FFilter("*", -1, "", -1);
    TStringList list;
    TFListInfo info;
    FileListing listing(info, list, {foAddInfo, foSubFolders, foArchiveFolders}, 0, filter);
    try {
        listing.AddArchiveFiles(path, true);
        listing.AddArchiveFiles(path + "/Docs/sub", false);
    } catch (const EConvertError &) {
        // A tar size field that is no decimal number: the reader's answer.
    }
    StrsFreeObject(list);
    return 0;
}
