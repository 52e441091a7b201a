/*
 * Reads a project file into entries, making each relative path full against the project file's
 * folder, and writes entries back one per line. Reading never resolves against the working folder.
 */
#include "editor/model/project_file.h"

#include <filesystem>

namespace {

// ENTRY made full against FOLDER. On POSIX systems std::filesystem keeps a
// path's bytes as they are.
std::string resolved(const std::filesystem::path &folder, const std::string &entry)
{
    // Empty entries, the placeholder and absolute paths are returned unchanged.
    if (entry.empty() || entry == kProjectNoMainSkin || entry.front() == '/')
        return entry;
    return (folder / entry).lexically_normal().string();
}

} // namespace

TStringList ReadProjectFile(const std::string &path)
{
    TStringList entries;
    entries.LoadFromFile(path);
    if (entries.Count() == 0)
        entries.Add(kProjectNoMainSkin);
    // Made absolute first, so a bare file name still has a parent folder to resolve against.
    const std::filesystem::path folder = std::filesystem::absolute(path).parent_path();
    for (int i = 0; i < entries.Count(); ++i)
        entries.Put(i, resolved(folder, entries[i]));
    return entries;
}

void WriteProjectFile(const TStrings &entries, const std::string &path)
{
    TStringList lines;
    lines.Assign(entries);
    lines.SaveToFile(path);
}
