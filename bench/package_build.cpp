// package_build PACKAGE MAINSKIN [PART...]: builds the package of a project
// the way the editor's command does once its dialog is confirmed, for the
// package benchmark. Exit status 0 when built, 2 when project files are
// missing, 3 when file names clash, 1 on an error (printed).

#include <cstdio>
#include <stdexcept>

#include "editor/model/package.h"
#include "platform/zip_writer.h"
#include "tools/strings_list.h"

int main(int argc, char **argv)
{
    if (argc < 3)
        return 1;
    TStringList project;
    for (int i = 2; i < argc; ++i)
        project.Add(argv[i]);
    try {
        const TPackageFiles files = PackageFiles(project);
        if (!files.Missing.empty())
            return 2;
        TZipWriter zip;
        zip.Comment = "(c) 2026 Benchmark";
        for (const std::string &path : files.Project)
            if (!zip.AddFile(path))
                return 3;
        for (const std::string &path : files.Controls)
            zip.AddFile(path);
        for (int i = 0; i < zip.Count(); ++i)
            zip.Rename(i, PackageEntryName(project, i, zip.EntryName(i)));
        zip.Save(argv[1]);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
