// Prints the lines that FList gives for one path, one a line: a folder's
// entries, or with "-a" an archive's entries. flist_bench times this program
// against the system's own listers, process against process.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/flist.h"
#include "tools/strings_list.h"

int main(int argc, char **argv)
{
    const bool archive = argc == 3 && std::strcmp(argv[1], "-a") == 0;
    if (argc != 2 && !archive) {
        std::fprintf(stderr, "usage: flist_list [-a] PATH\n");
        return 2;
    }
    TStringList lines;
    TFListInfo info;
    const TFListOptionSet options = archive ? TFListOptionSet{foArchiveFolders, foSubFolders} : TFListOptionSet{};
    FList(info, argv[argc - 1], "*", -1, lines, options, 0);
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string &line = lines[i];
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    return lines.Count() > 0 ? 0 : 1;
}
